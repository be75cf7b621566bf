#pragma once
// What a player does in a headless game, as rows of (h, action): h is the harness time, the pass
// index × the step, which equals the game time until a pause and runs on while the game is paused.
// Before each pass the rows due by the coming pass's h are applied, in order.

#include <functional>
#include <string>
#include <vector>

namespace arenatest {

class HeadlessGame;

class ScriptedInput {
public:
    struct Row {
        double h {0};
        std::string what;
        std::function<void(HeadlessGame&)> apply;
    };

    void add(double h, std::string what, std::function<void(HeadlessGame&)> apply);
    // Applies the rows with h at or before the given harness time that have not run yet.
    void applyUntil(double h, HeadlessGame& run);
    bool done() const { return m_next == m_rows.size(); }
    const std::vector<std::string>& applied() const { return m_applied; }

private:
    std::vector<Row> m_rows;
    std::size_t m_next {0};
    std::vector<std::string> m_applied;
};

} // namespace arenatest
