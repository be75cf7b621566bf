#include "hub/app/IdleLoop.h"

#include "core/events/ErrorEv.h"
#include "core/events/GameEvents.h"
#include "core/runtime/Clock.h"
#include "core/runtime/GameRegistry.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"

#include <thread>

namespace {

std::string caption() {
    const GlobalControl* root = GlobalControl::current();
    return root != nullptr ? root->getText("WUBSNAME") : std::string();
}

} // namespace

IdleLoop::IdleLoop(bool agentOnly, Hooks hooks) : m_agentOnly(agentOnly), m_hooks(std::move(hooks)) {
    if (!m_hooks.sleep) {
        m_hooks.sleep = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    }
}

bool IdleLoop::onIdle(bool rest) {
    try {
        return pass(rest);
    } catch (const Exception& e) {
        onException(e.text(), static_cast<std::uint32_t>(e.code()));
    } catch (const ErrorEv& e) {
        // The catalogue and the installer report through ErrorEv: a known error, shown once,
        // never a step towards the exit of unknown ones.
        onException(e.text.empty() ? e.message : e.message + ". Log Desc:" + e.text, 0);
    } catch (...) {
        onUnexpectedError();
    }
    return true;
}

bool IdleLoop::pass(bool rest) {
    GlobalControl* root = GlobalControl::current();
    if (GameRegistry* game = runningGame(); game != nullptr && root != nullptr) {
        game->fixFrameData();
        root->tick();
        return true;
    }
    if (rest) {
        m_hooks.sleep(hubRest);
    }
    if (m_hooks.frameworkIdle) {
        m_hooks.frameworkIdle();
    }
    theClock().update();
    if (root == nullptr) {
        return true; // start-up ended before the root existed
    }
    root->tick();
    EventTarget* agents = root->agentHandler();
    const bool agentsWantMore = agents != nullptr ? agents->tick() : true;
    if (m_agentOnly) {
        return agentsWantMore;
    }
    if (m_hooks.renderActiveView) {
        m_hooks.renderActiveView();
    }
    return true;
}

void IdleLoop::onException(const std::string& message, std::uint32_t code) {
    const std::string text = "OnIdle General Exception:\n" + message;
    logError(text);
    if (code == outOfResources) {
        if (GlobalControl* root = GlobalControl::current()) {
            ExitGameEv exitGame;
            root->execEvent(exitGame);
        }
        if (m_hooks.showSkinnedError) {
            m_hooks.showSkinnedError(
                "Your computer is out of resources\nPlease close other programs or restart your computer",
                caption());
        }
    } else if (code == surfaceBusy || code == surfaceLost) {
        // The next pass tries again.
    } else if (m_hooks.showError) {
        m_hooks.showError(message, caption());
    }
}

void IdleLoop::onUnexpectedError() {
    std::string dump;
    if (const GlobalControl* root = GlobalControl::current()) {
        root->dumpStatus(dump);
    }
    logError("OnIdle General Exception:\nGlobalControl:\n" + dump);
    if (m_unexpectedErrors++ > 0 && m_hooks.exitProgram) {
        // The second such error ends the program, through the normal shutdown and with a code
        // that says it failed.
        m_hooks.exitProgram(1);
    }
}
