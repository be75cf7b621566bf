#include "ScriptedInput.h"

#include <algorithm>

namespace arenatest {

void ScriptedInput::add(double h, std::string what, std::function<void(HeadlessGame&)> apply) {
    // Kept in h order; rows of the same h keep the order they were given in.
    const auto at = std::upper_bound(m_rows.begin() + static_cast<std::ptrdiff_t>(m_next), m_rows.end(), h,
                                     [](double value, const Row& row) { return value < row.h; });
    m_rows.insert(at, Row {h, std::move(what), std::move(apply)});
}

void ScriptedInput::applyUntil(double h, HeadlessGame& run) {
    while (m_next < m_rows.size() && m_rows[m_next].h <= h) {
        const Row& row = m_rows[m_next++];
        m_applied.push_back(row.what);
        row.apply(run);
    }
}

} // namespace arenatest
