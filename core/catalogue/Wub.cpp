/*
 * Turns one character row into something that can be shown, heard and turned, loading the model,
 * sound and picture only on request. Folder, model, sound and textures come from the type, so
 * setType has to precede load3D, which otherwise just records the scene reference. After that,
 * sound and model calls act on what was loaded and do nothing when it is absent. Changes to the
 * row stay in memory, while the view settings go to the attribute file that the type's characters
 * share.
 */
#include "core/catalogue/Wub.h"

#include "core/catalogue/TypeOfWub.h"
#include "core/catalogue/WubGraphics.h"
#include "core/events/CatalogueEvents.h"
#include "core/math/DegreeAngle.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "core/tables/TableNames.h"
#include "platform/FileSystem.h"
#include "platform/PathJoin.h"
#include "platform/audio/MediaPlayer.h"

#include <filesystem>

namespace {

// 0.1 degrees is about 0.001745 radians, so a full turn takes 3600 drawn frames.
Angle spinAngle() {
    Angle angle;
    angle.fromDegrees(DegreeAngle(Wub::spinDegrees));
    return angle;
}

} // namespace

Wub::Wub(EventTarget* parent, std::string folder, const DbTable& wubRow)
    : EventTarget(parent, "Wub"), m_folder(platform::fs::withSeparator(std::move(folder))), m_row(wubRow) {
    m_filePath = m_folder + m_row.getField(db::DEDU::FILENAME);
    on<&Wub::onLoadWUBToSceneEv>();
}

Wub::~Wub() {
    deleteGraphic();
    if (m_sound) {
        m_sound->close();
    }
}

void Wub::onLoadWUBToSceneEv(LoadWUBToSceneEv& event) {
    load3D(event.flag);
}

void Wub::load3D(int sceneReference) {
    m_sceneReference = sceneReference;
    if (m_type == nullptr) {
        return;
    }
    WubGraphics* graphics = WubGraphics::installed();
    if (graphics != nullptr && m_type->textures() != nullptr) {
        m_model = graphics->makeModel(m_type->getFolder(), m_type->modelFile(), *m_type->textures());
        m_model->load();
    }
    // A placeholder has no file and gets no player, even when its type names a sound.
    if (hasFileName()) {
        createSoundWindow(m_type->getFolder() + m_type->soundFile());
    }
}

void Wub::deleteGraphic() {
    m_model.reset();
}

bool Wub::hasSound() const {
    return m_type != nullptr && !m_type->soundFile().empty();
}

void Wub::createSoundWindow(const std::string& path) {
    if (!hasSound()) {
        return;
    }
    m_sound = std::make_unique<platform::audio::MediaPlayer>();
    if (!m_sound->open(path)) {
        // The character stays, silent.
        logError("Wub " + getId() + ": cannot play the sound file " + path);
    }
}

void Wub::playSound() {
    // The type may name a sound before load3D has made a player, so both are tested.
    if (hasSound() && m_sound) {
        m_sound->playFrom(0);
    }
}

void Wub::stopSound() {
    if (hasSound() && m_sound) {
        m_sound->stop();
    }
}

double Wub::scaleVolume(double factor) {
    if (!hasSound() || !m_sound) {
        return 0;
    }
    const int volume = m_sound->volume();
    // The player takes whole numbers while the answer keeps the fraction: volume 25 with factor
    // 0.5 sets 12 and returns 12.5.
    m_sound->setVolume(static_cast<int>(volume * factor));
    return factor * volume;
}

void Wub::closeSound() {
    if (!m_sound) {
        return;
    }
    stopSound();
    m_sound->close();
    m_sound.reset();
}

void Wub::rotate(const Vec3d& axis, const Angle& anglePerFrame) {
    if (m_model) {
        // The frame turns in single precision.
        const Vec3d single(static_cast<float>(axis.x), static_cast<float>(axis.y),
                           static_cast<float>(axis.z));
        m_model->setAutoRotation(single, anglePerFrame.radians());
    }
}

void Wub::toggleSpin() {
    // Rest is stored as exactly Angle(0), so the comparison with zero needs no tolerance.
    if (m_spinSpeed.radians() == 0) {
        m_spinSpeed = spinAngle();
    } else if (m_spinSpeed.radians() < 0) {
        m_spinSpeed = m_spinSpeed.negate();
    } else {
        m_spinSpeed = Angle(0);
    }
    rotate(Vec3d(0, 1, 0), m_spinSpeed);
}

void Wub::startSpin() {
    m_spinSpeed = spinAngle();
    rotate(Vec3d(0, 1, 0), m_spinSpeed);
}

void Wub::startAnimation() {
    if (m_model && m_model->hasAnimation() && !m_model->isAnimationPlaying()) {
        m_model->startAnimation();
    }
}

void Wub::onDoubleClick() {
    if (m_model && m_model->hasAnimation()) {
        // The animation's state decides for both, so the sound restarts or stops with the model
        // even if it has already run out.
        if (m_model->isAnimationPlaying()) {
            m_model->stopAnimation();
            stopSound();
        } else {
            m_model->startAnimation();
            playSound();
        }
        return;
    }
    playSound();
}

bool Wub::loadGamePicture() {
    const std::string folder = m_type != nullptr ? m_type->getFolder() : m_folder;
    m_gamePicturePath = platform::fs::withSeparator(folder) + gamePictureName;
    std::error_code error;
    // With the error_code form, a failed file check counts as no picture instead of throwing.
    if (!std::filesystem::is_regular_file(platform::fs::resolvePath(m_gamePicturePath), error)) {
        m_hasGamePicture = false;
        return false;
    }
    if (WubGraphics* graphics = WubGraphics::installed()) {
        m_gamePicture = graphics->makePicture();
        m_gamePicture->load(m_gamePicturePath);
    }
    // Set even without installed graphics, so gamePicture() can be null while hasGamePicture() is
    // true.
    m_hasGamePicture = true;
    return true;
}

void Wub::writePositionDimension(const std::string& text) {
    if (m_type != nullptr) {
        IniFile(m_type->getAttributeFile())
            .writeString(TypeOfWub::attributeSection, "PositionDimention", text);
    }
}

void Wub::writeInitialView(const Vec3d& positionShift, const Vec3d& lookAt) {
    if (m_type == nullptr) {
        return;
    }
    IniFile file(m_type->getAttributeFile());
    // The type reads these two keys in readAttributes; its values in memory stay as they were
    // until that runs again.
    file.writeString(TypeOfWub::attributeSection, "InitLookAtPt", IniFile::formatVector(lookAt));
    file.writeString(TypeOfWub::attributeSection, "InitPosShift", IniFile::formatVector(positionShift));
}

bool Wub::hasFileName() const {
    return !m_row.getField(db::DEDU::FILENAME).empty();
}

// TYPEID stays in the row, so the series and the type still recognise the placeholder. A model or
// sound already loaded is not released here.
void Wub::becomeMissing() {
    m_filePath = m_folder;
    if (m_type != nullptr) {
        m_type->useMissingWub();
    }
    m_row.setField(db::DEDU::FILENAME, "");
    m_row.setField(db::DEDU::ID, "");
}

std::string Wub::getId() const {
    return m_row.getField(db::DEDU::ID);
}

void Wub::setId(const std::string& id) {
    m_row.setField(db::DEDU::ID, id);
}

std::string Wub::getLocation() const {
    return m_row.getField(db::DEDU::LOCATION);
}

void Wub::setLocation(const std::string& location) {
    m_row.setField(db::DEDU::LOCATION, location);
}

std::string Wub::getTypeId() const {
    return m_row.getField(db::DEDU::TYPEID);
}

std::string Wub::getFolder() const {
    // The type keeps this name even under the missing look, when its getFolder points to the
    // placeholder's folder.
    return m_type != nullptr ? m_type->getFolderName() : std::string();
}
