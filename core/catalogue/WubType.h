#pragma once
// One character type of a series: its WUBTYPES row, the characters of that type the user owns
// (a placeholder when none), and the presentation settings of its attribute file ([WubData]).

#include "core/catalogue/TypeOfWub.h"
#include "core/catalogue/TypeTextures.h"
#include "core/events/EventTarget.h"
#include "core/math/Vec3d.h"
#include "core/tables/DbTable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CloseWubEv;
class OpenWubEv;
class Wub;

class WubType : public EventTarget, public TypeOfWub {
public:
    static constexpr char missingFolder[] = "MissingWub";
    static constexpr char missingExtension[] = "TYP";

    struct PagePlace {
        int x {0};
        int y {0};
        int width {0};
        int height {0};
    };

    // Reads the attributes of the type row; a character row without FILENAME gives the missing
    // look. Throws ErrorEv (logged) when DIRNAME, ATTRFNAME or a file name of [WubData] leaves
    // its folder.
    WubType(const DbTable& typeRow, const DbTable& wubRow, EventTarget* parent);
    // The arena's type: id, folder and row as given, no textures, no attribute file.
    WubType(std::string typeId, std::string folderName, EventTarget* parent, const DbTable& typeRow);
    ~WubType() override;

    // Called on creation and for every further character of the type: folder and attribute file
    // from the row's DIRNAME and ATTRFNAME, then every [WubData] key with its default.
    void readAttributes(const DbTable& typeRow);
    void useMissingWub() override;

    // Takes the character, putting a placeholder first in the list aside; sets its index.
    void addWub(std::unique_ptr<Wub> wub);
    // The only character becomes a placeholder; otherwise the character leaves the list.
    void removeWub(Wub* wub);
    void removeWubById(const std::string& id);
    // Throws std::out_of_range for an empty list.
    Wub& firstWub() const;
    // Sends OpenWubEv for a first character with a file; answers it when the type has a sound.
    Wub* openFirstWub();

    const std::string& getFolder() const override { return m_folder; }
    const std::string& getFolderName() const override { return m_folderName; }
    const std::string& getTypeId() const { return m_typeId; }
    const std::string& getAttributeFile() const override { return m_attributeFile; }
    const DbTable& getRow() const { return m_row; }
    std::string getField(const std::string& column) const { return m_row.getField(column); }
    int getWubCount() const { return static_cast<int>(m_wubs.size()); }
    Wub& getWub(int i) const { return *m_wubs.at(static_cast<std::size_t>(i)); }
    TypeTextures* textures() const override { return m_textures.get(); }

    const std::string& soundFile() const override { return m_soundFile; }
    double soundDuration() const { return m_soundDuration; }
    const std::string& modelFile() const override { return m_modelFile; }
    const Vec3d& positionShift() const { return m_positionShift; }
    const Vec3d& initialPositionShift() const { return m_initialPositionShift; }
    const Vec3d& initialLookAt() const { return m_initialLookAt; }
    const Vec3d& rotationAxis() const { return m_rotationAxis; }
    double rotationAngle() const { return m_rotationAngle; }
    double animationFactor() const { return m_animationFactor; }
    bool hasPagePlace() const { return m_hasPagePlace; }
    const PagePlace& pagePlace() const { return m_pagePlace; }
    bool hasBackgroundColor() const { return m_hasBackgroundColor; }
    const std::array<double, 3>& backgroundColor() const { return m_backgroundColor; }
    const std::array<std::uint8_t, 3>& transparencyColor() const { return m_transparencyColor; }
    bool animateOnOpen() const { return m_animateOnOpen; }
    bool restoreCameraOnFirstRotate() const { return m_restoreCameraOnFirstRotate; }
    bool openTransparent() const { return m_openTransparent; }
    int openCount() const { return m_openCount; }

private:
    // OpenWubEv and CloseWubEv of its own characters count the open views.
    void onOpenWubEv(OpenWubEv& event);
    void onCloseWubEv(CloseWubEv& event);
    void registerHandlers();
    void takeOut(std::size_t index);
    void renumber();

    std::unique_ptr<TypeTextures> m_textures;
    DbTable m_row;
    std::vector<std::unique_ptr<Wub>> m_wubs;
    // Characters that left the list: views may still point at them, so they live as long as the
    // type does.
    std::vector<std::unique_ptr<Wub>> m_leftWubs;
    std::string m_folder;
    std::string m_attributeFile;
    std::string m_soundFile;
    double m_soundDuration {-1.0};
    std::string m_modelFile;
    std::string m_folderName;
    std::string m_typeId;
    Vec3d m_positionShift;
    Vec3d m_initialPositionShift;
    Vec3d m_initialLookAt;
    Vec3d m_rotationAxis {0, 1, 0};
    double m_rotationAngle {0};
    double m_animationFactor {1.0};
    bool m_hasPagePlace {false};
    PagePlace m_pagePlace;
    std::array<double, 3> m_backgroundColor {0, 0, 0};
    std::array<std::uint8_t, 3> m_transparencyColor {255, 255, 255};
    bool m_hasBackgroundColor {false};
    bool m_animateOnOpen {true};
    bool m_restoreCameraOnFirstRotate {false};
    bool m_openTransparent {false};
    int m_openCount {0};
};
