/*
 * Reads and writes single keys of an INI-style file, going through the whole file on each call and
 * keeping nothing in between. Section and key names match without regard to case and surrounding
 * blanks. Lines a write does not touch keep their text and order, comments included.
 */
#include "hub/PrivateProfileFile.h"

#include "platform/FileSystem.h"

#include <fstream>
#include <vector>

namespace {

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A file that cannot be opened gives no lines, so a read returns the default and a write starts
// from nothing.
std::vector<std::string> readLines(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

bool isSection(const std::string& line, std::string& name) {
    const std::string t = trim(line);
    // The size test also protects front() and back() from an empty line.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') {
        return false;
    }
    name = trim(t.substr(1, t.size() - 2));
    return true;
}

bool isKey(const std::string& line, const std::string& key, std::string& value) {
    // Splits at the first '=', so "a = b=c" has key "a" and value "b=c"; "a=" matches with an
    // empty value.
    const auto equals = line.find('=');
    if (equals == std::string::npos || !platform::fs::equalsIgnoringCase(trim(line.substr(0, equals)), key)) {
        return false;
    }
    value = trim(line.substr(equals + 1));
    return true;
}

} // namespace

std::string PrivateProfileFile::readString(const std::string& file, const std::string& section,
                                           const std::string& key, const std::string& defaultValue) {
    bool inSection = false;
    for (const std::string& line : readLines(platform::fs::resolvePath(file))) {
        std::string name;
        std::string value;
        if (isSection(line, name)) {
            // Set anew at each header, so a later section of the same name is searched too if the
            // key has not turned up.
            inSection = platform::fs::equalsIgnoringCase(name, section);
        } else if (inSection && isKey(line, key, value)) {
            // Strips one pair of outer quotes. The size test keeps a lone quote, which is both
            // front and back, from making size() - 2 wrap around.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return defaultValue;
}

bool PrivateProfileFile::writeString(const std::string& file, const std::string& section,
                                     const std::string& key, const std::string& value) {
    const std::string path = platform::fs::resolvePath(file);
    std::vector<std::string> lines = readLines(path);
    const std::string entry = key + "=" + value;
    bool inSection = false;
    // Until another header follows, the section runs to the end of the file.
    std::size_t sectionEnd = lines.size();
    bool found = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        std::string old;
        if (isSection(lines[i], name)) {
            if (inSection) {
                sectionEnd = i;
                break;
            }
            inSection = platform::fs::equalsIgnoringCase(name, section);
            found = found || inSection;
        } else if (inSection && isKey(lines[i], key, old)) {
            lines[i] = entry;
            // One past any valid position: marks the entry as replaced, so the insertion below is
            // skipped.
            sectionEnd = lines.size() + 1;
            break;
        }
    }
    if (!found) {
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    } else if (sectionEnd <= lines.size()) {
        // After the section's last non-empty line.
        std::size_t at = sectionEnd;
        // For "[A]", "x=1", "", "[B]" the end is 3 and steps back to 2, so the new entry lands
        // below "x=1" and the blank line still parts the sections. The section's own header stops
        // the walk at the latest.
        while (at > 0 && trim(lines[at - 1]).empty()) {
            --at;
        }
        lines.insert(lines.begin() + static_cast<long>(at), entry);
    }
    // Truncates the file, so it has to come after readLines has taken the old content into memory.
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& line : lines) {
        out << line << '\n';
    }
    return out.good();
}
