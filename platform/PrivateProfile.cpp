#include "platform/PrivateProfile.h"

#include "platform/FileDescriptor.h"
#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// Parsed copies kept at once; settings files are few, so the limit only guards against growth.
constexpr std::size_t maxCachedFiles = 64;

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const {
        std::size_t h = 14695981039346656037ull;
        for (const char c : s) {
            h = (h ^ static_cast<unsigned char>(lower(c))) * 1099511628211ull;
        }
        return h;
    }
};

struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return sameIgnoringCase(a, b); }
};

template <typename V>
using NoCaseMap = std::unordered_map<std::string, V, NoCaseHash, NoCaseEqual>;

enum class LineKind { Other, Section, Entry };

// One line of the file as byte offsets into its text, with its section name or key and value.
struct Line {
    std::size_t begin {0};
    std::size_t end {0};  // end of the content, before "\r\n" or "\n"
    std::size_t next {0}; // start of the following line
    LineKind kind {LineKind::Other};
    std::string_view name;
    std::string_view value;
};

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        Line line;
        line.begin = begin;
        const std::size_t newline = text.find('\n', begin);
        line.next = newline == std::string_view::npos ? text.size() : newline + 1;
        line.end = newline == std::string_view::npos ? text.size() : newline;
        if (line.end > begin && text[line.end - 1] == '\r') {
            --line.end;
        }
        const std::string_view content = trim(text.substr(begin, line.end - begin));
        const std::size_t close = content.rfind(']');
        if (!content.empty() && content.front() == '[' && close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = trim(content.substr(1, close - 1));
        } else if (const std::size_t equals = content.find('='); equals != std::string_view::npos) {
            line.kind = LineKind::Entry;
            line.name = trim(content.substr(0, equals));
            line.value = trim(content.substr(equals + 1));
        }
        lines.push_back(line);
        begin = line.next;
    }
    return lines;
}

std::string_view stripQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The lookup form of a whole file: the first section of each name, the first value of each key.
using Index = NoCaseMap<NoCaseMap<std::string>>;

Index buildIndex(std::string_view text) {
    Index index;
    NoCaseMap<std::string>* current = nullptr;
    for (const Line& line : splitLines(text)) {
        if (line.kind == LineKind::Section) {
            const auto [it, added] = index.try_emplace(std::string(line.name));
            // A repeated section is shadowed by the first one of its name.
            current = added ? &it->second : nullptr;
        } else if (line.kind == LineKind::Entry && current != nullptr) {
            current->try_emplace(std::string(line.name), stripQuotes(line.value));
        }
    }
    return index;
}

struct Stamp {
    dev_t device {0};
    ino_t inode {0};
    off_t size {0};
    long long modifiedNs {0};
    long long changedNs {0};
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size,
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec,
            static_cast<long long>(info.st_ctim.tv_sec) * 1000000000LL + info.st_ctim.tv_nsec};
}

struct CachedFile {
    Stamp stamp;
    std::shared_ptr<const Index> index;
};

// Parsed files by path. A file replaced or edited by another program shows a new stamp; our own
// writes clear the cache outright, so even a write within one clock tick is never missed.
class IndexCache {
public:
    std::shared_ptr<const Index> find(const std::string& path, const Stamp& stamp) {
        const std::lock_guard lock(m_mutex);
        const auto it = m_files.find(path);
        return it != m_files.end() && it->second.stamp == stamp ? it->second.index : nullptr;
    }
    void store(const std::string& path, const Stamp& stamp, std::shared_ptr<const Index> index) {
        const std::lock_guard lock(m_mutex);
        if (m_files.size() >= maxCachedFiles) {
            m_files.clear();
        }
        m_files[path] = {stamp, std::move(index)};
    }
    void clear() {
        const std::lock_guard lock(m_mutex);
        m_files.clear();
    }

private:
    std::mutex m_mutex;
    std::unordered_map<std::string, CachedFile> m_files;
};

IndexCache& indexCache() {
    static IndexCache cache;
    return cache;
}

// Our writes are read-modify-replace; one at a time inside the process so none is lost.
std::mutex& writeMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const Index> loadIndex(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return nullptr;
    }
    if (auto cached = indexCache().find(path, stampOf(info))) {
        return cached;
    }
    const fs::FileDescriptor file(path, O_RDONLY);
    std::string text;
    if (!file.isOpen() || ::fstat(file.get(), &info) != 0 || file.readAll(text) != 0) {
        return nullptr;
    }
    auto index = std::make_shared<const Index>(buildIndex(text));
    indexCache().store(path, stampOf(info), index);
    return index;
}

bool hasLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The line end new lines get: the file's own (CR LF when its first line has one), else LF.
std::string_view lineEndOf(std::string_view text) {
    const std::size_t newline = text.find('\n');
    return newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r' ? "\r\n" : "\n";
}

// The file a write replaces: the target of a symbolic link rather than the link itself.
std::string writeTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string target = real;
            std::free(real);
            return target;
        }
    }
    return path;
}

// Reads path, lets edit change the text and replaces the file when the text changed. edit
// returns false when it has nothing to change; a missing file is then not created.
template <typename Edit>
std::error_code rewrite(const std::string& path, fs::ReplacingFile::Durability durability, Edit edit) {
    const std::lock_guard lock(writeMutex());
    const std::string target = writeTarget(path);
    std::string text;
    struct stat info {};
    const fs::FileDescriptor file(target, O_RDONLY);
    if (file.isOpen()) {
        const int readError = ::fstat(file.get(), &info) != 0 ? errno : file.readAll(text);
        if (readError != 0) {
            return {readError, std::generic_category()};
        }
        // Windows refuses to write a read-only file; renaming over it would not, so ask first.
        // The mode bits count too: the process may run with rights that ignore them.
        if ((info.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
            return std::make_error_code(std::errc::permission_denied);
        }
    } else if (file.errorNumber() != ENOENT) {
        return {file.errorNumber(), std::generic_category()};
    }
    if (!edit(text)) {
        return {};
    }
    const std::error_code error =
        fs::replaceFileContent(target, text, fs::ReplacingFile::Access::AsTarget, durability);
    indexCache().clear();
    return error;
}

// The parsed file at path (see resolvePath); resolved keeps where it was found.
std::shared_ptr<const Index> loadIndexOf(const std::string& path, std::string& resolved) {
    if (resolved.empty()) {
        // The path as written first: when it names the file, resolving would answer the same
        // after one more look at the file system, and some files are read per operation.
        std::string slashed = path;
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        if (std::shared_ptr<const Index> index = loadIndex(slashed)) {
            resolved = std::move(slashed);
            return index;
        }
    }
    if (resolved.empty()) {
        resolved = fs::resolvePath(path);
    }
    std::shared_ptr<const Index> index = loadIndex(resolved);
    if (index == nullptr) {
        // The file may have appeared since, spelt in another letter case.
        const std::string again = fs::resolvePath(path);
        if (again == resolved) {
            return nullptr;
        }
        resolved = again;
        index = loadIndex(again);
    }
    return index;
}

bool isWritable(const PrivateProfile::Entry& entry) {
    const std::string_view sectionName = trim(entry.section);
    const std::string_view keyName = trim(entry.key);
    return !hasLineBreakOrNul(entry.section) && sectionName.find(']') == std::string_view::npos &&
           !keyName.empty() && !hasLineBreakOrNul(entry.key) && keyName.find('=') == std::string_view::npos &&
           keyName.front() != '[' && !hasLineBreakOrNul(entry.value);
}

// Sets the key in text: its own line when the section has it, else a new line at the section's
// end (or a new section at the end of the file).
void setKey(std::string& text, std::string_view sectionName, std::string_view keyName,
            const std::string& value) {
    const std::vector<Line> lines = splitLines(text);
    const std::string_view eol = lineEndOf(text);
    std::size_t header = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == LineKind::Section && sameIgnoringCase(lines[i].name, sectionName)) {
            header = i;
            break;
        }
    }
    if (header == lines.size()) {
        std::string added;
        if (!text.empty() && text.back() != '\n') {
            added += eol;
        }
        added.append("[").append(sectionName).append("]").append(eol);
        added.append(keyName).append("=").append(value).append(eol);
        text += added;
        return;
    }
    std::size_t last = header; // the last line of the section that is not blank
    for (std::size_t i = header + 1; i < lines.size() && lines[i].kind != LineKind::Section; ++i) {
        const Line& line = lines[i];
        if (line.kind == LineKind::Entry && sameIgnoringCase(line.name, keyName)) {
            // Only the key's own line changes; it keeps the key's spelling and its line end.
            std::string replacement(line.name);
            replacement.append("=").append(value);
            text.replace(line.begin, line.end - line.begin, replacement);
            return;
        }
        if (!trim(std::string_view(text).substr(line.begin, line.end - line.begin)).empty()) {
            last = i;
        }
    }
    std::string added;
    if (lines[last].next == lines[last].end) { // the file's last line, without a line end
        added += eol;
    }
    added.append(keyName).append("=").append(value).append(eol);
    text.insert(lines[last].next, added);
}

} // namespace

PrivateProfile::PrivateProfile(std::string path, fs::ReplacingFile::Durability durability)
    : m_path(std::move(path)), m_durability(durability) {}

std::optional<std::string> PrivateProfile::read(const std::string& section, const std::string& key) const {
    const auto index = loadIndexOf(m_path, m_resolved);
    if (index == nullptr) {
        return std::nullopt;
    }
    const auto s = index->find(trim(section));
    if (s == index->end()) {
        return std::nullopt;
    }
    const auto k = s->second.find(trim(key));
    if (k == s->second.end()) {
        return std::nullopt;
    }
    return k->second;
}

std::vector<std::string> PrivateProfile::readList(const std::string& section,
                                                  const std::string& prefix) const {
    std::vector<std::string> values;
    const auto index = loadIndexOf(m_path, m_resolved);
    if (index == nullptr) {
        return values;
    }
    const auto s = index->find(trim(section));
    if (s == index->end()) {
        return values;
    }
    const std::string_view name = trim(prefix);
    for (std::size_t n = 1;; ++n) {
        const auto k = s->second.find(std::string(name) + std::to_string(n));
        if (k == s->second.end() || k->second.empty()) {
            return values;
        }
        values.push_back(k->second);
    }
}

std::error_code PrivateProfile::write(const std::string& section, const std::string& key,
                                      const std::string& value) {
    return write({{section, key, value}});
}

std::error_code PrivateProfile::write(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
        if (!isWritable(entry)) {
            return std::make_error_code(std::errc::invalid_argument);
        }
    }
    m_resolved = fs::resolvePath(m_path);
    return rewrite(m_resolved, m_durability, [&](std::string& text) {
        for (const Entry& entry : entries) {
            setKey(text, trim(entry.section), trim(entry.key), entry.value);
        }
        return !entries.empty();
    });
}

std::error_code PrivateProfile::remove(const std::string& section, const std::string& key) {
    const std::string_view sectionName = trim(section);
    const std::string_view keyName = trim(key);
    m_resolved = fs::resolvePath(m_path);
    return rewrite(m_resolved, m_durability, [&](std::string& text) {
        std::string kept;
        bool inSection = false;
        bool removed = false;
        for (const Line& line : splitLines(text)) {
            if (line.kind == LineKind::Section) {
                inSection = sameIgnoringCase(line.name, sectionName);
            } else if (inSection && line.kind == LineKind::Entry && sameIgnoringCase(line.name, keyName)) {
                removed = true;
                continue;
            }
            kept.append(text, line.begin, line.next - line.begin);
        }
        if (removed) {
            text = std::move(kept);
        }
        return removed;
    });
}

} // namespace platform
