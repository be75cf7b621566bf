/*
 * Runs one idle pass at a time and keeps what the pass throws from leaving it. onIdle picks a game
 * frame or a hub pass; both go through guarded, which holds m_inPass for the length of the pass
 * and sorts errors by type. Each error is logged, and its code and the counts kept between passes
 * decide whether a box follows, the game ends or the program exits.
 */
#include "hub/app/IdleLoop.h"

#include "core/events/ErrorEv.h"
#include "core/events/GameEvents.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GameRegistry.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "platform/MessageBox.h"

#include <thread>

namespace {

std::string caption() {
    const GlobalControl* root = GlobalControl::current();
    return root != nullptr ? root->getText("WUBSNAME") : std::string();
}

// Holds the pass flag for one pass, however it ends.
class PassFlag {
public:
    explicit PassFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    PassFlag(const PassFlag&) = delete;
    PassFlag& operator=(const PassFlag&) = delete;
    ~PassFlag() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

IdleLoop::IdleLoop(bool agentOnly, Hooks hooks) : m_agentOnly(agentOnly), m_hooks(std::move(hooks)) {
    // hubPass calls sleep without testing it, so it needs a default here; the hooks left empty are
    // tested before each call.
    if (!m_hooks.sleep) {
        m_hooks.sleep = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    }
    if (!m_hooks.showError) {
        m_hooks.showError = [](const std::string& text, const std::string& caption) {
            platform::messageBox(text, caption, platform::MessageBoxButtons::Ok,
                                 platform::MessageBoxIcon::Error);
        };
    }
}

bool IdleLoop::onIdle(bool rest) {
    if (runningGame() != nullptr && GlobalControl::current() != nullptr) {
        return gameIdlePass();
    }
    // Passing false keeps hub errors out of the frame error count, so they can't end a game.
    return guarded([this, rest] { return hubPass(rest); }, false);
}

bool IdleLoop::gameIdlePass() {
    GlobalControl* root = GlobalControl::current();
    GameRegistry* game = runningGame();
    if (game == nullptr || root == nullptr) {
        return false;
    }
    return guarded(
        [game, root] {
            game->fixFrameData();
            root->tick();
            return true;
        },
        true);
}

template <class Pass>
bool IdleLoop::guarded(Pass&& pass, bool gameFrame) {
    // This test must come before the PassFlag: a nested one would clear the flag on leaving while
    // the outer pass still runs.
    if (m_inPass) {
        return false;
    }
    const PassFlag flag(m_inPass);
    try {
        const bool more = pass();
        // Only a game frame that ends without throwing breaks the run of errors; a hub pass leaves
        // the count alone.
        if (gameFrame) {
            m_frameErrors = 0;
        }
        return more;
    } catch (const Exception& e) {
        onException(e.text(), static_cast<std::uint32_t>(e.code()), gameFrame);
    } catch (const ErrorEv& e) {
        // The catalogue and the installer report through ErrorEv: a known error, shown once,
        // never a step towards the exit of unknown ones.
        onException(e.text.empty() ? e.message : e.message + ". Log Desc:" + e.text, 0, gameFrame);
    } catch (...) {
        onUnexpectedError();
    }
    return true;
}

bool IdleLoop::hubPass(bool rest) {
    if (rest) {
        m_hooks.sleep(hubRest);
    }
    if (m_hooks.frameworkIdle) {
        m_hooks.frameworkIdle();
    }
    theClock().update();
    GlobalControl* root = GlobalControl::current();
    if (root == nullptr) {
        return true; // start-up ended before the root existed
    }
    root->tick();
    EventTarget* agents = root->agentHandler();
    const bool agentsWantMore = agents != nullptr ? agents->tick() : true;
    // In agent-only mode nothing is drawn, and the agents decide whether more idle time is wanted.
    if (m_agentOnly) {
        return agentsWantMore;
    }
    if (m_hooks.renderActiveView) {
        m_hooks.renderActiveView();
    }
    return true;
}

// The order of the tests matters: the surface codes come before the frame count, so a busy or lost
// surface is logged but never counts towards ending the game.
void IdleLoop::onException(const std::string& message, std::uint32_t code, bool gameFrame) {
    const std::string text = "OnIdle General Exception:\n" + message;
    logError(text);
    if (code == outOfResources) {
        endGame();
        if (m_hooks.showSkinnedError) {
            m_hooks.showSkinnedError(
                "Your computer is out of resources\nPlease close other programs or restart your computer",
                caption());
        }
    } else if (code == surfaceBusy || code == surfaceLost) {
        // The next pass tries again.
    } else if (gameFrame && frameErrorEndsGame()) {
        // A frame that fails every time would otherwise show its box for ever.
        endGame();
    } else if (m_hooks.showError) {
        m_hooks.showError(message, caption());
    }
}

bool IdleLoop::frameErrorEndsGame() {
    const std::uint64_t game = runningGameSerial();
    // The count belongs to one game; a new serial starts it again from zero.
    if (game != m_frameErrorGame) {
        m_frameErrorGame = game;
        m_frameErrors = 0;
    }
    // With frameErrorBoxes at 3, errors one to three in a row return false and get a box; the
    // fourth makes the count 4, resets it and returns true, so the game ends without a box.
    if (++m_frameErrors <= frameErrorBoxes) {
        return false;
    }
    m_frameErrors = 0;
    return true;
}

void IdleLoop::endGame() {
    GlobalControl* root = GlobalControl::current();
    if (root == nullptr) {
        return;
    }
    try {
        ExitGameEv exitGame;
        root->execEvent(exitGame);
    } catch (...) {
        // Already in an error's handling: the game's failure to end is logged, not thrown on.
        logError("OnIdle General Exception:\nExitGameEv failed");
    }
}

void IdleLoop::onUnexpectedError() {
    std::string dump;
    if (const GlobalControl* root = GlobalControl::current()) {
        root->dumpStatus(dump);
    }
    logError("OnIdle General Exception:\nGlobalControl:\n" + dump);
    // The count is read before it is raised: the first error sees 0 and is only logged, the second
    // sees 1 and exits.
    if (m_unexpectedErrors++ > 0 && m_hooks.exitProgram) {
        // The second such error ends the program, through the normal shutdown and with a code
        // that says it failed.
        m_hooks.exitProgram(1);
    }
}
