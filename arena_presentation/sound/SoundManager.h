#pragma once
// The sound of a running game: 19 effect sounds named in the game's settings, a fresh copy of one
// played on each event that calls for it up to a cap on copies at once, and music (WAV through
// the sound device, MP3 through a media player) added, played, stopped and looped. Every 2 s it
// drops the copies that have ended and restarts looping MP3 music that reached its end.

#include "arena_presentation/sound/Sound.h"
#include "core/events/EventTarget.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IniFile;
class LoadGameEv;
class MissileHitEv;
class MissileReleasedEv;
class SoundManagerUpdateEv;
class WonWubCockPitEv;
class SoundEv;
class AddMusicEv;
class PlayMusicEv;
class VGGame;
namespace platform::audio {
class MediaPlayer;
}

class SoundManager : public EventTarget {
public:
    enum Effect {
        MissileFired,
        MissileHitWubNoWin,
        MissileHitWubWin,
        CockpitAddWub,
        MissileHitObstacle,
        MeBumpObstacle,
        MeBumpWub,
        MeCaptureWub,
        MeBumpWorldBorder,
        WubReleased,
        XplodeWeapon,
        LaserShot,
        MachineGun,
        Electric,
        Nitro,
        Shield,
        HomingMissile,
        brakes,
        messageBits,
        effectCount
    };
    static constexpr double updatePeriod = 2.0;
    static constexpr int defaultMaxConcurrentSounds = 600;
    // The media player's scale for music at full volume.
    static constexpr int musicVolume = 300;
    // A music path must fit the entry's field of this many characters, its end included.
    static constexpr std::size_t maxMusicPath = 260;

    // Makes the device; the flag asks for the component-object road. Answers a result code.
    using DeviceMaker =
        std::function<int(bool viaComponentObject, std::unique_ptr<platform::audio::SoundDevice>&)>;

    struct MusicEntry {
        int kind {0}; // 0 WAV through the device, 1 MP3 through a media player
        int index {0};
        std::string path;
        // MP3 music played looping: the 2-s update starts it again at its end.
        bool repeat {false};
    };

    // Throws the located errors of a device that cannot be set up.
    SoundManager(const std::string& gameFolder, VGGame& game, EventTarget* parent,
                 const DeviceMaker& makeDevice);
    ~SoundManager() override;

    void play(Effect effect);
    const std::string& soundFolder() const { return m_soundFolder; }
    const Sound* effect(Effect effect) const { return m_effects[static_cast<std::size_t>(effect)].get(); }
    const std::vector<std::unique_ptr<Sound>>& playing() const { return m_playing; }
    const std::vector<MusicEntry>& music() const { return m_music; }
    const Sound* waveMusic(int index) const { return m_waveMusic[static_cast<std::size_t>(index)].get(); }
    platform::audio::MediaPlayer* musicPlayer(int index) const {
        return m_players[static_cast<std::size_t>(index)].get();
    }
    int maxConcurrentSounds() const { return m_maxConcurrentSounds; }
    platform::audio::SoundDevice& device() const { return *m_device; }

    // The 2-s update: the ended copies go, then looping MP3 music at its end starts again.
    void sweep();
    void loopMusic();

private:
    void setUpDevice(const IniFile& settings, const DeviceMaker& makeDevice);
    void loadEffects(const IniFile& settings);
    std::unique_ptr<Sound> loadSound(const std::string& path, float volume);
    void logMissing(const std::string& path) const;

    void onLoadGameEv(LoadGameEv& event);
    void onMissileReleasedEv(MissileReleasedEv& event);
    void onMissileHitEv(MissileHitEv& event);
    void onSoundManagerUpdateEv(SoundManagerUpdateEv& event);
    void onWonWubCockPitEv(WonWubCockPitEv& event);
    void onSoundEv(SoundEv& event);
    void onAddMusicEv(AddMusicEv& event);
    void onPlayMusicEv(PlayMusicEv& event);

    VGGame& m_game;
    std::string m_soundFolder;
    std::unique_ptr<platform::audio::SoundDevice> m_device;
    std::array<std::unique_ptr<Sound>, effectCount> m_effects;
    std::vector<std::unique_ptr<Sound>> m_playing;
    int m_maxConcurrentSounds {defaultMaxConcurrentSounds};
    std::vector<MusicEntry> m_music;
    std::vector<std::unique_ptr<Sound>> m_waveMusic;
    std::vector<std::unique_ptr<platform::audio::MediaPlayer>> m_players;
    int m_updateTimer {-1};
};
