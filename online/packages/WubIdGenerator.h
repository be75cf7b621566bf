#pragma once
// New character ids for local builds: "1-" and 12 different characters of 0-9A-Z, each recorded
// in SERVERWUBS so that no id is given twice.

#include <functional>
#include <string>

class WubIdGenerator {
public:
    static constexpr char prefix[] = "1-";
    static constexpr char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr std::size_t idLength = 12;
    // A table that keeps refusing the new row (read-only, missing) must not hold the build forever.
    static constexpr int maxAttempts = 100;

    // draw: one number in 0..32767.
    WubIdGenerator(std::string dataFolder, std::function<int()> draw);

    // Appends the new id's row to SERVERWUBS (TYPEID, USERCUSTODY and LOCATION "-") and answers
    // the id. Throws Exception "Cannot record a new character id in SERVERWUBS" after maxAttempts.
    std::string generateWubId();

private:
    std::string m_dataFolder;
    std::function<int()> m_draw;
};
