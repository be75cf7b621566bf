#include "online/download/SilentDownloader.h"

#include "core/catalogue/FolderName.h"
#include "core/events/PresentationEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Log.h"
#include "platform/Profile.h"
#include "platform/net/DownloadToFile.h"

#include <cstdio>
#include <system_error>
#include <thread>

namespace {

// Counted from before a worker's thread exists until the last thing the worker does.
std::atomic<int> g_runningWorkers {0};

void logLine(const std::string& line) {
    logError(line);
    if (traceEnabled()) {
        traceLine(line);
    }
}

} // namespace

SilentDownloader::SilentDownloader(std::string pictureName, std::string tempPath, std::string typeId)
    : m_state(std::make_shared<State>(std::move(pictureName), std::move(tempPath), std::move(typeId))) {}

void SilentDownloader::start() {
    if (m_started) {
        return;
    }
    m_started = true;
    // The folder part of the name comes from the server: it must not reach out of the picture
    // folder on the server's side nor, later, out of the data folder on ours.
    if (!staysInFolder(m_state->pictureName)) {
        logLine("SilentDownloader::start -- refused picture name " + m_state->pictureName);
        return;
    }
    // The profile belongs to the user-interface thread: the worker gets its own copy of the URL.
    // So is the root: the worker keeps a link that goes dead with it, and that names the game
    // running now, the only one its failure line may reach.
    std::string homeSiteUrl;
    std::optional<GlobalControl::WorkerLink> link;
    if (const GlobalControl* root = GlobalControl::current()) {
        homeSiteUrl = root->getProfileString(platform::Profile::installUS, "homeSiteUrl", "");
        link = root->workerLink();
    }
    std::string url = homeSiteUrl + "//GamePics//" + m_state->pictureName;
    g_runningWorkers.fetch_add(1);
    try {
        // The game must never wait for a slow server, so the worker runs detached on its own share
        // of the state, which it lets go before it counts itself out.
        std::thread([state = m_state, url = std::move(url), link = std::move(link)]() mutable {
            try {
                threadProc(std::move(state), url, link);
            } catch (...) {
                // Nothing may escape a worker; the picture simply stays missing.
            }
            g_runningWorkers.fetch_sub(1);
        }).detach();
    } catch (const std::system_error& error) {
        g_runningWorkers.fetch_sub(1);
        logLine("SilentDownloader::start -- no worker thread: " + std::string(error.what()));
    }
}

void SilentDownloader::threadProc(std::shared_ptr<State> state, const std::string& url,
                                  const std::optional<GlobalControl::WorkerLink>& link) {
    const platform::net::DownloadResult result =
        platform::net::downloadToFile(url, state->tempPath, [](std::uint64_t, std::uint64_t) {
            return platform::net::ProgressAnswer::Continue;
        });
    if (result.succeeded()) {
        state->downloaded.store(true, std::memory_order_release);
        return;
    }
    if (result.aborted()) {
        return;
    }
    const std::string message = failureMessage(result.code, url);
    // Delivered on the user-interface thread, and only to the game that ran at the start.
    if (link) {
        link->post(std::make_unique<TextOnGameWndEv>(message), GlobalControl::PostReceiver::RunningGame);
    }
    logLine("SilentDownloader::threadProc --" + std::string(" ") + message);
}

std::string SilentDownloader::failureMessage(const std::uint32_t resultCode, const std::string& url) {
    const std::string text = platform::net::resultText(resultCode);
    char head[96];
    if (text.empty()) {
        std::snprintf(head, sizeof head, "Download failed.  Error = 0x%08lX\n   No message available \n.",
                      static_cast<unsigned long>(resultCode));
    } else {
        std::snprintf(head, sizeof head, "Download failed.  Error = 0x%08lX\n\n",
                      static_cast<unsigned long>(resultCode));
    }
    return head + text + "downloadURL=" + url;
}

int SilentDownloader::runningWorkers() {
    return g_runningWorkers.load();
}
