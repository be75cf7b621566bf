#pragma once
// One character the user owns, or the placeholder of a type the user has none of: its DEDU row,
// its folder, series and type, and on demand its 3D model, its sound and its game picture.

#include "core/catalogue/GamePicture.h"
#include "core/catalogue/WubModel.h"
#include "core/events/EventTarget.h"
#include "core/math/Angle.h"
#include "core/math/Vec3d.h"
#include "core/tables/DbTable.h"

#include <memory>
#include <string>

namespace platform::audio {
class MediaPlayer;
}
class LoadWUBToSceneEv;
class Series;
class TypeOfWub;

class Wub : public EventTarget {
public:
    static constexpr char gamePictureName[] = "GamePic.bmp";
    // The spin that toggleSpin and startSpin give, in degrees per drawn frame.
    static constexpr double spinDegrees = 0.1;
    static constexpr double wheelStepValue = 4.0;

    // The folder gets a trailing backslash; the file path is folder + FILENAME.
    Wub(EventTarget* parent, std::string folder, const DbTable& wubRow);
    ~Wub() override;

    // LoadWUBToSceneEv loads the model.

    // Model of the type (none without an installed WubGraphics), then, for a character with a
    // file, the sound of the type.
    void load3D(int sceneReference);
    void deleteGraphic();
    WubModel* model() const { return m_model.get(); }

    // Only when the type has a sound file; a file that does not open stays silent.
    void createSoundWindow(const std::string& path);
    void playSound();
    void stopSound();
    // Volume := volume × factor; answers factor × the volume before (0 without a sound).
    double scaleVolume(double factor);
    void closeSound();
    platform::audio::MediaPlayer* soundPlayer() const { return m_sound.get(); }

    void rotate(const Vec3d& axis, const Angle& anglePerFrame);
    // At rest: spinDegrees; negative: the opposite; positive: rest. Then about (0, 1, 0).
    void toggleSpin();
    void startSpin();
    const Angle& spinSpeed() const { return m_spinSpeed; }
    double wheelStep() const { return wheelStepValue; }
    void startAnimation();
    // Animated: starts animation and sound, or stops both; otherwise plays the sound.
    void onDoubleClick();

    // The type's folder + "GamePic.bmp": loads it when the file exists.
    bool loadGamePicture();
    GamePicture* gamePicture() const { return m_gamePicture.get(); }
    const std::string& gamePicturePath() const { return m_gamePicturePath; }
    bool hasGamePicture() const { return m_hasGamePicture; }

    // Into [WubData] of the type's attribute file.
    void writePositionDimension(const std::string& text);
    void writeInitialView(const Vec3d& positionShift, const Vec3d& lookAt);

    bool hasFileName() const;
    // The placeholder of its type: no file, no ID; the type takes the missing look.
    void becomeMissing();

    std::string getId() const;
    void setId(const std::string& id);
    std::string getLocation() const;
    // Only the row kept in memory; the DEDU table is not written.
    void setLocation(const std::string& location);
    std::string getTypeId() const;
    // The name of the arena entity that carries this character in a running game (its pod).
    const std::string& gameEntityName() const { return m_gameEntityName; }
    void setGameEntityName(std::string name) { m_gameEntityName = std::move(name); }
    // Defined in Series.cpp, so that Wub does not depend on Series.
    std::string getSeriesId() const;
    // The type's DIRNAME.
    std::string getFolder() const;
    const std::string& folder() const { return m_folder; }
    const std::string& filePath() const { return m_filePath; }
    const DbTable& getRow() const { return m_row; }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    int sceneReference() const { return m_sceneReference; }
    // The view that loaded the model has gone.
    void clearSceneReference() { m_sceneReference = 0; }
    Series* series() const { return m_series; }
    void setSeries(Series* series) { m_series = series; }
    TypeOfWub* type() const { return m_type; }
    void setType(TypeOfWub* type) { m_type = type; }

    bool albumMark {false};

private:
    // LoadWUBToSceneEv loads the model.
    void onLoadWUBToSceneEv(LoadWUBToSceneEv& event);
    bool hasSound() const;

    std::string m_folder;
    int m_index {0};
    std::string m_filePath;
    std::unique_ptr<WubModel> m_model;
    int m_sceneReference {0};
    Angle m_spinSpeed;
    std::unique_ptr<GamePicture> m_gamePicture;
    std::string m_gamePicturePath;
    bool m_hasGamePicture {false};
    std::string m_gameEntityName;
    std::unique_ptr<platform::audio::MediaPlayer> m_sound;
    DbTable m_row;
    Series* m_series {nullptr};
    TypeOfWub* m_type {nullptr};
};
