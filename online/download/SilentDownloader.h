#pragma once
// One missing game picture fetched from the site's picture folder in the background: the game
// starts it, polls downloaded, moves the file into place and sets processed.

#include "core/runtime/GlobalControl.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class SilentDownloader {
public:
    // pictureName: the picture's name on the server (DIRNAME + "\GamePic.gif"); tempPath: the
    // file the download writes; typeId: the character type the game fetches it for.
    SilentDownloader(std::string pictureName, std::string tempPath, std::string typeId);
    SilentDownloader(const SilentDownloader&) = delete;
    SilentDownloader& operator=(const SilentDownloader&) = delete;
    // Never waits for the worker: it keeps what it uses alive by itself and ends on its own.
    ~SilentDownloader() = default;

    // Reads homeSiteUrl (InstallUS) on the calling thread and starts the worker, once. A picture
    // name that would leave the picture folder is refused: logged, nothing downloaded.
    void start();

    bool downloaded() const { return m_state->downloaded.load(std::memory_order_acquire); }
    bool processed() const { return m_state->processed.load(std::memory_order_acquire); }
    void setProcessed() { m_state->processed.store(true, std::memory_order_release); }
    const std::string& typeId() const { return m_state->typeId; }
    const std::string& tempPath() const { return m_state->tempPath; }
    const std::string& pictureName() const { return m_state->pictureName; }

    // The text shown in the game window and logged for a failed download of url.
    static std::string failureMessage(std::uint32_t resultCode, const std::string& url);
    // Workers that have not ended yet, of all records: for shutdown and tests.
    static int runningWorkers();

private:
    // What the worker needs, shared with it so that the record may go first.
    struct State {
        State(std::string name, std::string temp, std::string type)
            : pictureName(std::move(name)), tempPath(std::move(temp)), typeId(std::move(type)) {}

        const std::string pictureName;
        const std::string tempPath;
        const std::string typeId;
        std::atomic<bool> downloaded {false};
        std::atomic<bool> processed {false};
    };

    static void threadProc(std::shared_ptr<State> state, const std::string& url,
                           const std::optional<GlobalControl::WorkerLink>& link);

    std::shared_ptr<State> m_state;
    bool m_started {false};
};
