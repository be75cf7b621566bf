/*
 * Keeps the characters of one type in a numbered list and holds the presentation settings they
 * share, read from the type row and the attribute file it names. When the last character is
 * removed it becomes a placeholder and the type turns to the missing folder. When a new one
 * arrives the placeholder is taken out, after which readAttributes must run again to restore the
 * folder and model. Characters taken out of the list are kept until the type is destroyed.
 */
#include "core/catalogue/WubType.h"

#include "core/catalogue/FolderName.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubGraphics.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/ErrorEv.h"
#include "core/runtime/GlobalControl.h"
#include "core/runtime/RootFolders.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "core/tables/TableNames.h"

#include <cstdio>
#include <cstdlib>

namespace {

void requireInFolder(const std::string& where, const std::string& key, const std::string& name) {
    if (!staysInFolder(name)) {
        const std::string message = where + ": " + key + " \"" + name +
                                    "\" leaves its folder (\"..\", an absolute path or a drive); refused";
        logError(message);
        throw ErrorEv(message, "", 1);
    }
}

// "r g b" as three integers; false (and nothing set) unless all three are there.
bool readColor(const std::string& text, std::array<int, 3>& color) {
    std::array<int, 3> read {};
    if (std::sscanf(text.c_str(), "%d %d %d", &read[0], &read[1], &read[2]) != 3) {
        return false;
    }
    color = read;
    return true;
}

} // namespace

WubType::WubType(const DbTable& typeRow, const DbTable& wubRow, EventTarget* parent)
    : EventTarget(parent, "WubType"), m_row(typeRow) {
    registerHandlers();
    if (WubGraphics* graphics = WubGraphics::installed()) {
        m_textures = graphics->makeTextures();
    }
    // The textures must be made before this, since readAttributes gives them their folder;
    // useMissingWub comes last because it overrides the folder and model just read.
    readAttributes(typeRow);
    if (wubRow.getField(db::DEDU::FILENAME).empty()) {
        useMissingWub();
    }
}

// Reads no attribute file and makes no textures, so load3D gives characters of such a type no
// model; m_folder holds the bare folder name until readAttributes builds the path.
WubType::WubType(std::string typeId, std::string folderName, EventTarget* parent, const DbTable& typeRow)
    : EventTarget(parent, "WubType"), m_row(typeRow), m_folder(folderName), m_soundDuration(0),
      m_folderName(std::move(folderName)), m_typeId(std::move(typeId)), m_rotationAxis(),
      m_animationFactor(0), m_transparencyColor {0, 0, 0}, m_animateOnOpen(false) {
    registerHandlers();
}

WubType::~WubType() {
    // Characters first: their models hold references on the textures.
    m_wubs.clear();
    m_leftWubs.clear();
}

void WubType::onOpenWubEv(OpenWubEv& event) {
    if (event.wub != nullptr && event.wub->getTypeId() == m_typeId) {
        ++m_openCount;
    }
}

void WubType::onCloseWubEv(CloseWubEv& event) {
    if (event.wub != nullptr && event.wub->getTypeId() == m_typeId) {
        --m_openCount;
    }
}

void WubType::registerHandlers() {
    on<&WubType::onOpenWubEv>();
    on<&WubType::onCloseWubEv>();
}

void WubType::readAttributes(const DbTable& typeRow) {
    const std::string attributeName = typeRow.getField(db::WUBTYPES::ATTRFNAME);
    const std::string dirName = typeRow.getField(db::WUBTYPES::DIRNAME);
    const std::string where = "Type " + m_row.getField(db::WUBTYPES::TYPEID);
    // Both names are checked before any member changes, so a refusal here leaves the type as it
    // was.
    requireInFolder(where, db::WUBTYPES::DIRNAME, dirName);
    requireInFolder(where, db::WUBTYPES::ATTRFNAME, attributeName);
    m_folderName = dirName;
    // Taken from the stored row rather than the argument, so reading another row cannot change the
    // type's identity.
    m_typeId = m_row.getField(db::WUBTYPES::TYPEID);
    m_folder = dataFolder() + dirName + "\\";
    m_attributeFile = m_folder + attributeName;
    if (m_textures) {
        m_textures->setFolder(m_folder);
    }

    const IniFile file(m_attributeFile);
    const std::string fileWhere = "Attribute file " + m_attributeFile + ": [WubData]";
    const std::string soundFile = file.readString(attributeSection, "SoundFileName", "");
    requireInFolder(fileWhere, "SoundFileName", soundFile);
    const std::string modelFile = file.readString(attributeSection, "XFileName", "");
    requireInFolder(fileWhere, "XFileName", modelFile);
    // Stored only after both names have passed, so a refusal keeps the former sound and model
    // names; the folder has already been set by then.
    m_soundFile = soundFile;
    m_soundDuration = file.readFloat(attributeSection, "soundTimeToLast", -1.0);
    m_modelFile = modelFile;
    m_positionShift = file.readVector(attributeSection, "PositionShift", Vec3d(0, 0, 0));
    m_rotationAxis = file.readVector(attributeSection, "rotationAxis", Vec3d(0, 1, 0));
    m_rotationAngle = file.readFloat(attributeSection, "rotationAngle", 0);
    m_animationFactor = file.readFloat(attributeSection, "AnimationFactor", 1.0);
    m_animateOnOpen = file.readFloat(attributeSection, "AnimateOnOpen", 1) != 0;
    // The value is cut to a whole number first: 0.5 counts as off here, but as on for
    // AnimateOnOpen above.
    m_openTransparent = static_cast<int>(file.readFloat(attributeSection, "OpenTransparent", 0)) != 0;
    // Colours that do not hold three integers count as not given.
    std::array<int, 3> color {};
    const std::string background = file.readString(attributeSection, "BackgroundColor", "");
    m_hasBackgroundColor = !background.empty() && readColor(background, color);
    m_backgroundColor = {0, 0, 0};
    if (m_hasBackgroundColor) {
        for (std::size_t i = 0; i < 3; ++i) {
            // Dividing by 256 maps 128 to 0.5 and 255 to about 0.996, so a component from 0 to 255
            // stays below 1.
            m_backgroundColor[i] = color[i] / 256.0;
        }
    }
    m_transparencyColor = {255, 255, 255};
    if (readColor(file.readString(attributeSection, "TransparencyColor", ""), color)) {
        for (std::size_t i = 0; i < 3; ++i) {
            m_transparencyColor[i] = static_cast<std::uint8_t>(color[i]);
        }
    }
    m_initialPositionShift = file.readVector(attributeSection, "InitPosShift", Vec3d(0, 0, 0));
    m_initialLookAt = file.readVector(attributeSection, "InitLookAtPt", Vec3d(0, 0, 0));
    m_restoreCameraOnFirstRotate = file.readFloat(attributeSection, "RestoreCameraOn1stRotate", 0) != 0;

    m_pagePlace.x = std::atoi(typeRow.getField(db::WUBTYPES::XPOS).c_str());
    m_pagePlace.y = std::atoi(typeRow.getField(db::WUBTYPES::YPOS).c_str());
    m_pagePlace.width = std::atoi(typeRow.getField(db::WUBTYPES::WPOS).c_str());
    m_pagePlace.height = std::atoi(typeRow.getField(db::WUBTYPES::HPOS).c_str());
    // atoi gives 0 for an empty or non-numeric field, so a type without an XPOS has no page place,
    // whatever the other three hold.
    m_hasPagePlace = m_pagePlace.x > 0;
}

// Changes only the folder, the attribute file, the model file name and the textures' folder; type
// id, folder name, sound and the other settings stay.
void WubType::useMissingWub() {
    m_folder = dataFolder() + missingFolder + "\\";
    m_attributeFile = m_folder + missingFolder + "." + missingExtension;
    const std::string modelFile = IniFile(m_attributeFile).readString(attributeSection, "XFileName", "");
    requireInFolder("Attribute file " + m_attributeFile + ": [WubData]", "XFileName", modelFile);
    m_modelFile = modelFile;
    // The placeholder's model finds its textures beside it.
    if (m_textures) {
        m_textures->setFolder(m_folder);
    }
}

void WubType::addWub(std::unique_ptr<Wub> wub) {
    if (!m_wubs.empty() && !m_wubs.front()->hasFileName()) {
        takeOut(0);
    }
    // The size is the next free index, also after takeOut: a lone placeholder leaves 0, two
    // characters give 2.
    wub->setIndex(static_cast<int>(m_wubs.size()));
    m_wubs.push_back(std::move(wub));
}

void WubType::removeWub(Wub* wub) {
    if (m_wubs.size() == 1) {
        m_wubs.front()->becomeMissing();
        // becomeMissing switches the look only through the character's type pointer; this call
        // also covers a character that has none.
        useMissingWub();
        return;
    }
    for (std::size_t i = 0; i < m_wubs.size(); ++i) {
        if (m_wubs[i].get() == wub) {
            takeOut(i);
            return;
        }
    }
}

void WubType::removeWubById(const std::string& id) {
    if (m_wubs.size() == 1) {
        removeWub(m_wubs.front().get());
        return;
    }
    for (const auto& wub : m_wubs) {
        if (wub->getId() == id) {
            // removeWub erases from the list this loop walks, so the loop must end at once.
            removeWub(wub.get());
            return;
        }
    }
}

Wub& WubType::firstWub() const {
    return *m_wubs.at(0);
}

Wub* WubType::openFirstWub() {
    Wub& first = firstWub();
    if (first.hasFileName()) {
        OpenWubEv open(&first, 0);
        if (GlobalControl* root = GlobalControl::current()) {
            root->execEvent(open);
        }
    }
    return m_soundFile.empty() ? nullptr : &first;
}

void WubType::takeOut(std::size_t index) {
    // Moved aside before the erase, so pointers to it held elsewhere stay valid. From a, b, c,
    // taking out index 1 leaves a at 0 and c at 1; b keeps its old index.
    m_leftWubs.push_back(std::move(m_wubs[index]));
    m_wubs.erase(m_wubs.begin() + static_cast<std::ptrdiff_t>(index));
    renumber();
}

void WubType::renumber() {
    // Indices stay the positions in the list when a character leaves it.
    for (std::size_t i = 0; i < m_wubs.size(); ++i) {
        m_wubs[i]->setIndex(static_cast<int>(i));
    }
}
