#pragma once
// One pass of the application's idle work: the running game's frame, or the hub's rest, clock,
// timers, agents and one frame of the character view; and the error handling around it. The
// window-system parts are hooks, so the pass runs the same under the application and in tests.
// No pass runs inside another (a message box's nested loop fires idle and timer events).

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class IdleLoop {
public:
    // Result codes the handler treats specially.
    static constexpr std::uint32_t outOfResources = 0x88760249u;
    static constexpr std::uint32_t surfaceBusy = 0x887601AEu;
    static constexpr std::uint32_t surfaceLost = 0x887601C2u;
    static constexpr std::chrono::milliseconds hubRest {10};
    // Frame errors shown in a row before the next one ends the game instead.
    static constexpr int frameErrorBoxes = 3;

    struct Hooks {
        std::function<void(std::chrono::milliseconds)> sleep;
        // The framework's own idle processing.
        std::function<void()> frameworkIdle;
        // Draws one frame of the active character view when the hub shows one.
        std::function<void()> renderActiveView;
        // Shows an error box with the given text and caption; by default the program's
        // message box.
        std::function<void(const std::string&, const std::string&)> showError;
        // Shows the skinned box of the out-of-resources case.
        std::function<void(const std::string&, const std::string&)> showSkinnedError;
        // Ends the program through the normal shutdown with the given exit code.
        std::function<void(int)> exitProgram;
    };

    IdleLoop(bool agentOnly, Hooks hooks);

    // One pass; returns whether more idle time is wanted. A pass driven by a timer rather than by
    // an idle event does not rest: resting inside a timer would starve the window system's
    // drawing, which runs at a lower priority than timers.
    // A pass asked for inside a running one does nothing and wants no more idle time.
    bool onIdle(bool rest = true);
    // The pass while a game runs: the game's frame and the root's tick, with the same error
    // handling. Returns false when no game runs (nothing done) or inside a running pass.
    bool gameIdlePass();

    // Keeps passes from running while it lives (a modal box shown outside a pass, whose nested
    // loop would otherwise run game frames under it).
    class PassHold {
    public:
        explicit PassHold(IdleLoop& loop) : m_loop(loop), m_held(!loop.m_inPass) { m_loop.m_inPass = true; }
        PassHold(const PassHold&) = delete;
        PassHold& operator=(const PassHold&) = delete;
        ~PassHold() {
            if (m_held) {
                m_loop.m_inPass = false;
            }
        }

    private:
        IdleLoop& m_loop;
        bool m_held;
    };

    int unexpectedErrors() const { return m_unexpectedErrors; }
    bool inPass() const { return m_inPass; }

private:
    // Runs one pass under the re-entrancy guard and the error handling; false inside a pass.
    template <class Pass>
    bool guarded(Pass&& pass, bool gameFrame);
    bool hubPass(bool rest);
    void onException(const std::string& text, std::uint32_t code, bool gameFrame);
    void onUnexpectedError();
    // Whether this error of a game's frame is one too many in a row to show.
    bool frameErrorEndsGame();
    static void endGame();

    bool m_agentOnly {false};
    Hooks m_hooks;
    int m_unexpectedErrors {0};
    // Game passes in a row that ended in an error shown in a box.
    int m_frameErrors {0};
    std::uint64_t m_frameErrorGame {0};
    bool m_inPass {false};
};
