#pragma once
// Draws the character type of a local build from SERVERWUBTYPES by rarity (COMPNAYID) against the
// user's level and the clock; the first draw of an installation first removes a quarter of the
// offered types plus one, so that every installation offers its own selection.

#include <cstdint>
#include <functional>
#include <string>

class DbTable;

class WubTypePicker {
public:
    // The profile value that marks the first-run removal as done.
    static constexpr char firstRunKey[] = "j704";
    static constexpr int maxDraws = 101;

    // now: seconds since 1970; draw: one number in 0..32767; level: the user's current level.
    WubTypePicker(std::function<std::int64_t()> now, std::function<int()> draw, int level,
                  std::string profileFolder);

    // Makes the drawn row the current row of types (SERVERWUBTYPES, opened, no filter). Throws
    // Exception "No WUB present in wubtypes" when the table has no rows.
    void pick(DbTable& types);

    // Whether a type of rarity v may be drawn at the user's level in time slot s (0..99).
    static bool accepts(int v, int level, int slot);
    // Row number 1..n for a draw r: n × r / 32767 in single precision, plus one, at most n.
    static int rowFor(int n, int r);
    // The leading decimal number of a COMPNAYID value; 0 when it has none.
    static int rarityOf(const std::string& value);

private:
    void removeFirstRunRows(DbTable& types, int count);
    // Rewinds and reads rows up to row k; whether row k was read.
    static bool readRow(DbTable& types, int k);

    std::function<std::int64_t()> m_now;
    std::function<int()> m_draw;
    int m_level;
    std::string m_profileFolder;
};
