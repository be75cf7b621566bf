#pragma once
// Plays one WAV or MP3 file, in place of a media-control window: open, play from a position,
// stop (keeping the position), volume, repeat, position and length in milliseconds, and an end
// notice. Without an audio device every call succeeds and nothing is heard.

#include <AL/al.h>

#include <functional>
#include <string>

namespace platform::audio {

class MediaPlayer {
public:
    // The media window's scale: 1000 is the file's own loudness, 0 is silence.
    static constexpr int normalVolume = 1000;

    MediaPlayer() = default;
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;
    ~MediaPlayer();

    // Closes any open file, then opens a WAV (by its RIFF header) or MP3 file. False, with the
    // player closed, when the file is missing or not a sound we can play.
    [[nodiscard]] bool open(const std::string& path);
    void close();
    bool isOpen() const { return m_open; }

    // Plays from the current position to the end (or for ever with repeat on); does nothing
    // while playing or when the position is at the end.
    void play();
    void playFrom(long milliseconds);
    // Stops and keeps the position, so that play goes on from there.
    void stop();
    // Moves the position (clamped to the file); a playing sound stops.
    void seek(long milliseconds);
    bool isPlaying() const;

    void setVolume(int volume);
    int volume() const { return m_volume; }
    void setRepeat(bool repeat);
    bool repeat() const { return m_repeat; }

    long position() const;
    long length() const;

    // Called from poll() once when a play reaches the end of the file without repeat.
    void setEndNotice(std::function<void()> notice) { m_endNotice = std::move(notice); }
    // Checks for the end of the play; call it regularly (the idle loop or a timer).
    void poll();

private:
    long framesToMilliseconds(long frames) const;
    ALint sourceState() const;

    bool m_open {false};
    ALuint m_buffer {0};
    ALuint m_source {0};
    long m_frames {0};
    int m_sampleRate {0};
    // The frame the next play starts from while the source is not playing or paused.
    long m_startFrame {0};
    // Set by play, cleared by stop, seek and the end: a stopped source with this set has ended.
    bool m_playing {false};
    int m_volume {normalVolume};
    bool m_repeat {false};
    std::function<void()> m_endNotice;
};

} // namespace platform::audio
