/*
 * Turns game events into sound. The constructor sets up the device, loads the effects named in the
 * settings and only then registers the handlers. An effect event ends in play(), which starts a
 * copy of the loaded sound and keeps it in m_playing until sweep() finds it ended. Music is added
 * first, which yields an id, and is then controlled by that id or by file name; the id indexes
 * m_music, whose entries point into either m_waveMusic or m_players. A timer started when the game
 * loads drives the sweep and the looping of MP3 music.
 */
#include "arena_presentation/sound/SoundManager.h"

#include "arena/game/VGGame.h"
#include "arena/world/Entity.h"
#include "arena/world/OwnerHandler.h"
#include "arena/world/SpaceManager.h"
#include "core/events/GameEvents.h"
#include "core/events/MechanicsEvents.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/Clock.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "platform/FileSystem.h"
#include "platform/audio/MediaPlayer.h"

#include <cstdio>
#include <filesystem>
#include <strings.h>

namespace {

using platform::audio::SoundDevice;
using platform::audio::soundErrorText;

// The settings keys of one effect. Row i of the table belongs to the Effect with value i, because
// loadEffects uses the same i for the row and the slot, so a new effect needs its row at the
// matching place.
struct EffectKeys {
    const char* file;
    const char* volume;
};

// In loading order; the volume keys keep their own spellings.
constexpr std::array<EffectKeys, SoundManager::effectCount> effectKeys {{
    {"MissileFired", "MissileFiredVolume"},
    {"MissileHitWubNoWin", "MissileHitWubNoWinVolume"},
    {"MissileHitWubWin", "MissileHitWubWinVolume"},
    {"CockpitAddWub", "CockpitAddWubVolume"},
    {"MissileHitObstacle", "MissileHitObstacleVolume"},
    {"MeBumpObstacle", "MeBumpObstacleVolume"},
    {"MeBumpWub", "MeBumpWubVolume"},
    {"MeCaptureWub", "MeCaptureWubVolume"},
    {"MeBumpWorldBorder", "MeBumpWorldBorderVolume"},
    {"WubReleased", "WubReleasedVolume"},
    {"XplodeWeapon", "XplodeWeaponvolume"},
    {"LaserShot", "LaserVolume"},
    {"MachineGun", "MachineGunVolume"},
    {"Electric", "ElectricVolume"},
    {"Nitro", "NitroVolume"},
    {"Shield", "ShieldVolume"},
    {"HomingMissile", "HomingMissileVolume"},
    {"brakes", "brakesVolume"},
    {"messageBits", "MessageBitsVolume"},
}};

// The effect of each SoundEv kind; kinds without one play nothing.
constexpr std::array<int, 15> effectOfKind {-1,
                                            SoundManager::MeBumpObstacle,
                                            SoundManager::MeBumpWub,
                                            SoundManager::MeBumpWorldBorder,
                                            SoundManager::MeCaptureWub,
                                            SoundManager::WubReleased,
                                            SoundManager::XplodeWeapon,
                                            SoundManager::MachineGun,
                                            SoundManager::LaserShot,
                                            SoundManager::Electric,
                                            SoundManager::Shield,
                                            SoundManager::Nitro,
                                            SoundManager::HomingMissile,
                                            SoundManager::brakes,
                                            SoundManager::messageBits};

constexpr int comCreateLine = 84;
constexpr int initializeLine = 88;
constexpr int createLine = 93;
constexpr int exclusiveLine = 102;
constexpr int priorityLine = 108;
constexpr int primaryLine = 130;
constexpr int formatLine = 147;
// An owned entity hit with health of 10 or less gets the winning sound; 11 still gets the other
// one.
constexpr int healthOfAWonCharacter = 10;

[[noreturn]] void failSetUp(int line, int code, const std::string& text) {
    throw Exception(locatedError("SoundManager", line, soundErrorText(code) + text), code);
}

// Either kind of slash counts as an ending, so "Music" becomes "Music\" while "Music/" stays as it
// is.
std::string withSeparator(std::string folder) {
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) {
        folder += '\\';
    }
    return folder;
}

bool fileExists(const std::string& path) {
    std::error_code error;
    // The overload with an error code reports a path that cannot be examined as false instead of
    // throwing. A folder of that name does not count as a file.
    return std::filesystem::is_regular_file(platform::fs::resolvePath(path), error);
}

bool endsWithIgnoringCase(const std::string& text, const char* end) {
    const std::size_t n = std::char_traits<char>::length(end);
    // The length is compared first, because size() - n would wrap round for a text shorter than
    // the ending.
    return text.size() >= n && ::strcasecmp(text.c_str() + text.size() - n, end) == 0;
}

// A music file name stays inside the sound folder.
bool staysInFolder(const std::string& name) {
    std::string path = name;
    for (char& c : path) {
        // Backslashes become slashes so that both spellings split into the same parts below.
        c = c == '\\' ? '/' : c;
    }
    // Refuses names that would not be relative to the folder: an empty one, one starting at a
    // root, and one with a drive letter such as "c:tune.mp3".
    if (path.empty() || path.front() == '/' || (path.size() > 1 && path[1] == ':')) {
        return false;
    }
    // Only a whole part equal to ".." is refused: "a/../b.mp3" fails, while "a..b.mp3" passes.
    for (const auto& part : std::filesystem::path(path)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

} // namespace

SoundManager::SoundManager(const std::string& gameFolder, VGGame& game, EventTarget* parent,
                           const DeviceMaker& makeDevice)
    : EventTarget(parent, "SoundManager"), m_game(game) {
    traceLine("SoundManager()");
    const IniFile settings(withSeparator(gameFolder) + "WUBNovaWar.ini");
    // The device must exist before loadEffects, since each Sound creates its buffer on it, and the
    // sound folder must be known by then too.
    setUpDevice(settings, makeDevice);
    m_soundFolder = withSeparator(withSeparator(gameFolder) + settings.readString("Sounds", "Dir", ""));
    loadEffects(settings);
    // The setting is read as a floating-point number and cut to a whole one, so 32.9 allows 32
    // copies.
    m_maxConcurrentSounds =
        static_cast<int>(settings.readFloat("Sounds", "maxConcurrentSounds", defaultMaxConcurrentSounds));

    on<&SoundManager::onLoadGameEv>();
    on<&SoundManager::onMissileReleasedEv>();
    on<&SoundManager::onMissileHitEv>();
    on<&SoundManager::onSoundManagerUpdateEv>();
    on<&SoundManager::onWonWubCockPitEv>();
    on<&SoundManager::onSoundEv>();
    on<&SoundManager::onAddMusicEv>();
    on<&SoundManager::onPlayMusicEv>();
}

SoundManager::~SoundManager() {
    traceLine("~SoundManager()");
    // Each Sound holds a reference to the device, so the sounds are released here while m_device
    // still exists. Declaring m_device before the containers keeps the same order for the members'
    // own destruction.
    m_playing.clear();
    for (auto& sound : m_effects) {
        sound.reset();
    }
    m_waveMusic.clear();
    m_players.clear();
}

void SoundManager::setUpDevice(const IniFile& settings, const DeviceMaker& makeDevice) {
    const bool viaComponentObject = settings.readFloat("Sounds", "UseCoCreateInstance", 0) != 0;
    const int made = makeDevice(viaComponentObject, m_device);
    // A zero result that delivers no device is treated as a failure as well.
    if (made != 0 || !m_device) {
        const char* what = viaComponentObject ? "CoCreateInstance( CLSID_DirectSound" : "DirectSoundCreate";
        if (viaComponentObject) {
            logError(std::string(what) + " " + soundErrorText(made));
        }
        failSetUp(viaComponentObject ? comCreateLine : createLine, made, what);
    }
    // An object made through COM has to be initialized before use, whereas DirectSoundCreate hands
    // back one that already is.
    if (viaComponentObject) {
        if (const int initialized = m_device->initialize(); initialized != 0) {
            logError("DX  _pDSound->Initialize " + soundErrorText(initialized));
            failSetUp(initializeLine, initialized, "_pDSound->Initialize");
        }
    }
    // The cooperative level comes before the primary buffer, because DirectSound lets the primary
    // format be changed only at priority level or above.
    const bool exclusive = settings.readFloat("Sounds", "UseExclusiveMode", 0) != 0;
    if (const int level = m_device->setCooperativeLevel(exclusive ? SoundDevice::exclusiveLevel
                                                                  : SoundDevice::priorityLevel);
        level != 0) {
        const std::string text = exclusive ? "_pDSound->SetCooperativeLevel DSSCL_EXCLUSIVE "
                                           : "_pDSound->SetCooperativeLevel DSSCL_PRIORITY ";
        logError(text + soundErrorText(level));
        failSetUp(exclusive ? exclusiveLine : priorityLine, level, text);
    }
    if (const int primary = m_device->createPrimaryBuffer(); primary != 0) {
        char text[256];
        std::snprintf(
            text, sizeof text,
            "CreateSoundBuffer Primery:\n dwSize=%d\n dwFlags=%d\n dsbd.dwBufferBytes=%d\n  dwReserved=%d\n "
            "lpwfxFormat=%d\n",
            36, 1, 0, 0, 0);
        logError(std::string(text) + soundErrorText(primary));
        failSetUp(primaryLine, primary, text);
    }
    // The derived fields must agree with the basic ones: 2 channels × 16 bits / 8 = 4 bytes a
    // block, and 22050 blocks a second × 4 = 88200 bytes a second.
    platform::audio::WaveFormat primaryFormat;
    primaryFormat.channels = 2;
    primaryFormat.samplesPerSec = 22050;
    primaryFormat.avgBytesPerSec = 88200;
    primaryFormat.blockAlign = 4;
    primaryFormat.bitsPerSample = 16;
    if (const int format = m_device->setPrimaryFormat(primaryFormat); format != 0) {
        failSetUp(formatLine, format, "_pdsbPrimary->SetFormat");
    }
}

void SoundManager::loadEffects(const IniFile& settings) {
    const float demoVolume = static_cast<float>(settings.readFloat("Sounds", "DemoSoundVolume", 0.5));
    for (int i = 0; i < effectCount; ++i) {
        const EffectKeys& keys = effectKeys[static_cast<std::size_t>(i)];
        const std::string file = settings.readString("Sounds", keys.file, "");
        float volume = static_cast<float>(settings.readFloat("Sounds", keys.volume, 1.0));
        // In the demo one common volume replaces the effects' own settings, except for brakes and
        // messageBits, which keep theirs.
        if (m_game.isDemo() && i != brakes && i != messageBits) {
            volume = demoVolume;
        }
        if (file.empty()) {
            // The slot stays null, as it does when loadSound fails, and play() skips null slots.
            continue;
        }
        m_effects[static_cast<std::size_t>(i)] = loadSound(m_soundFolder + file, volume);
    }
}

void SoundManager::logMissing(const std::string& path) const {
    const std::string line = "couldn't find the sound file to load: " + path;
    logError(line);
    if (traceEnabled()) {
        logError(line);
    }
}

// Answers null for a missing file and for one that fails with an Exception, so callers must test
// the result. Other kinds of exception pass through.
std::unique_ptr<Sound> SoundManager::loadSound(const std::string& path, float volume) {
    if (!fileExists(path)) {
        logMissing(path);
        return nullptr;
    }
    try {
        auto sound = std::make_unique<Sound>(*m_device, path);
        sound->setVolume(volume);
        return sound;
    } catch (const Exception& error) {
        // One sound that cannot be read leaves its slot empty; the game plays on without it.
        logError(error.text());
        return nullptr;
    }
}

void SoundManager::play(Effect effect) {
    const std::unique_ptr<Sound>& sound = m_effects[static_cast<std::size_t>(effect)];
    // Copies that have ended still count towards the cap until the next sweep. The comparison is
    // unsigned, so a cap of 0 silences the effects and a negative one such as -1 becomes a huge
    // number that in practice sets no limit.
    if (!sound || static_cast<unsigned>(m_playing.size()) >= static_cast<unsigned>(m_maxConcurrentSounds)) {
        return;
    }
    // The loaded sound serves as a template and is not started itself; a copy with its own buffer
    // lets the same effect overlap. The copy is stored only after it has started, so a throwing
    // play() leaves nothing in the list.
    auto copy = std::make_unique<Sound>(*sound);
    copy->play(false);
    m_playing.push_back(std::move(copy));
}

void SoundManager::sweep() {
    // A copy whose status cannot be read reports that it is not playing and goes too. Dropping
    // copies does not close the reader, because the template in m_effects still uses it.
    std::erase_if(m_playing, [](const std::unique_ptr<Sound>& sound) { return !sound->isPlaying(); });
}

void SoundManager::loopMusic() {
    for (const MusicEntry& entry : m_music) {
        // WAV music is left out because its looping is handed to the device buffer when it is
        // played.
        if (entry.kind != 1 || !entry.repeat) {
            continue;
        }
        platform::audio::MediaPlayer& player = *m_players[static_cast<std::size_t>(entry.index)];
        // Not playing alone is not enough, since stopped music would match as well; the position
        // shows that the music ran to its end. The check comes with the periodic update, so up to
        // about 2 s of silence can precede the restart.
        if (!player.isPlaying() && player.position() >= player.length()) {
            player.seek(0);
            player.play();
        }
    }
}

void SoundManager::onLoadGameEv(LoadGameEv& /*event*/) {
    // The first due time is taken from the game clock, and the period is in that clock's units.
    m_updateTimer = addTimer(std::make_unique<SoundManagerUpdateEv>(), theClock().time(), updatePeriod);
}

void SoundManager::onMissileReleasedEv(MissileReleasedEv& /*event*/) {
    play(MissileFired);
}

void SoundManager::onMissileHitEv(MissileHitEv& event) {
    traceLine("SoundManager::onMissileHitEv start.");
    const SpaceManager* world = m_game.world();
    // The event carries only a name, so the entity is looked up at the time of handling; without a
    // world or a match no sound is played.
    Entity* hit = world != nullptr ? world->getEntityByName(event.hitEntityName) : nullptr;
    if (hit == nullptr) {
        traceLine("no ett return.");
        return;
    }
    const OwnerHandler& owner = hit->owner();
    if (owner.owner() != nullptr) {
        // The owner is tested before the player, so an entity that has both is judged by its
        // health: 25 plays MissileHitWubNoWin, 10 plays MissileHitWubWin.
        play(hit->health() > healthOfAWonCharacter ? MissileHitWubNoWin : MissileHitWubWin);
    } else if (owner.player() != nullptr) {
        play(MissileHitWubNoWin);
    } else {
        play(MissileHitObstacle);
    }
    traceLine("SoundManager::onMissileHitEv end.");
}

void SoundManager::onSoundManagerUpdateEv(SoundManagerUpdateEv& /*event*/) {
    sweep();
    loopMusic();
}

void SoundManager::onWonWubCockPitEv(WonWubCockPitEv& /*event*/) {
    play(CockpitAddWub);
}

void SoundManager::onSoundEv(SoundEv& event) {
    if (event.played) {
        return;
    }
    // The flag lives in the event, so the same event arriving again is ignored. It is set even
    // when the kind has no sound.
    event.played = true;
    // The range test must come before the lookup, and a table value of -1 means silence. Kind 7,
    // for example, gives MachineGun, while kind 15 lies past the end of the table.
    if (event.kind >= 0 && event.kind < static_cast<int>(effectOfKind.size()) &&
        effectOfKind[static_cast<std::size_t>(event.kind)] >= 0) {
        play(static_cast<Effect>(effectOfKind[static_cast<std::size_t>(event.kind)]));
    }
}

void SoundManager::onAddMusicEv(AddMusicEv& event) {
    const std::string path = m_soundFolder + event.fileName;
    // The limit includes a terminating character, so the longest accepted path has 259. A refusal
    // leaves event.musicId as the sender set it.
    if (path.size() >= maxMusicPath || !staysInFolder(event.fileName) || !fileExists(path)) {
        logMissing(path);
        return;
    }
    for (std::size_t id = 0; id < m_music.size(); ++id) {
        // Adding a file again, even in different letter case, answers the existing id instead of
        // loading it twice.
        if (::strcasecmp(m_music[id].path.c_str(), path.c_str()) == 0) {
            event.musicId = static_cast<int>(id);
            return;
        }
    }
    if (endsWithIgnoringCase(path, ".wav")) {
        // Loaded at volume 0; the volume to be heard comes with the later play or volume event.
        std::unique_ptr<Sound> sound = loadSound(path, 0.0f);
        if (!sound) {
            return;
        }
        // Id and index are both taken before the push, while each size still equals the new
        // element's position. They can differ: adding a WAV, an MP3 and another WAV gives ids 0,
        // 1, 2 but indexes 0, 0, 1. Entries are only appended, so ids already handed out stay
        // valid.
        event.musicId = static_cast<int>(m_music.size());
        m_music.push_back({0, static_cast<int>(m_waveMusic.size()), path, false});
        m_waveMusic.push_back(std::move(sound));
    } else if (endsWithIgnoringCase(path, ".mp3")) {
        auto player = std::make_unique<platform::audio::MediaPlayer>();
        if (!player->open(path)) {
            return;
        }
        player->setVolume(musicVolume);
        event.musicId = static_cast<int>(m_music.size());
        m_music.push_back({1, static_cast<int>(m_players.size()), path, false});
        m_players.push_back(std::move(player));
    }
}

void SoundManager::onPlayMusicEv(PlayMusicEv& event) {
    int id = event.musicId;
    if (id == PlayMusicEv::byName) {
        // The path is built just as in onAddMusicEv, so the same file name finds its entry,
        // whatever its letter case.
        const std::string path = m_soundFolder + event.fileName;
        for (std::size_t i = 0; i < m_music.size(); ++i) {
            if (::strcasecmp(m_music[i].path.c_str(), path.c_str()) == 0) {
                id = static_cast<int>(i);
                break;
            }
        }
    }
    // Guards the indexing below against ids that were never handed out.
    if (id < 0 || id >= static_cast<int>(m_music.size())) {
        traceLine("Illegal sound id " + std::to_string(id));
        return;
    }
    MusicEntry& entry = m_music[static_cast<std::size_t>(id)];
    if (entry.kind == 0) {
        Sound& sound = *m_waveMusic[static_cast<std::size_t>(entry.index)];
        switch (event.action) {
        case PlayMusicEv::play:
            // The volume is set before starting so that the first moments are not heard at the
            // previous one.
            sound.setVolume(static_cast<float>(event.volume));
            sound.play(event.loop);
            break;
        case PlayMusicEv::stop:
            sound.stop();
            break;
        case PlayMusicEv::volumeOnly:
            sound.setVolume(static_cast<float>(event.volume));
            break;
        default:
            break;
        }
        return;
    }
    platform::audio::MediaPlayer& player = *m_players[static_cast<std::size_t>(entry.index)];
    switch (event.action) {
    case PlayMusicEv::play:
        // The event's volume is a fraction of full volume here too, scaled for the player: 0.5 ×
        // 300 = 150.
        player.setVolume(static_cast<int>(event.volume * musicVolume));
        // The player's own repeat stays off: the 2-s update starts looping music again.
        entry.repeat = event.loop;
        player.play();
        break;
    case PlayMusicEv::stop:
        player.stop();
        break;
    case PlayMusicEv::volumeOnly:
        player.setVolume(static_cast<int>(event.volume * musicVolume));
        break;
    default:
        break;
    }
}
