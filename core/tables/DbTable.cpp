#include "core/tables/DbTable.h"

#include "core/settings/Exception.h"
#include "core/tables/EncryptorDecryptor.h"
#include "core/tables/ReplacingFile.h"
#include "core/tables/TableFileLock.h"
#include "platform/FileSystem.h"
#include "platform/PrivateProfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

std::mutex& defaultFolderMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& defaultFolderValue() {
    static std::string folder = ".";
    return folder;
}

// ASCII case-insensitive, inline: column lookups run for every value read.
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Set bits of a word, without relying on a popcount instruction.
std::size_t bitCount(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<std::size_t>((x * 0x0101010101010101ull) >> 56);
}

} // namespace

void DbTable::setDefaultFolder(const std::string& folder) {
    const std::lock_guard lock(defaultFolderMutex());
    defaultFolderValue() = folder;
}

std::string DbTable::defaultFolder() {
    const std::lock_guard lock(defaultFolderMutex());
    return defaultFolderValue();
}

DbTable::DbTable(const std::string& tableName, const std::string& folder)
    : DbTable(tableName, folder, tableName) {}

DbTable::DbTable(const std::string& tableName, const std::string& folder, const std::string& columnsOf)
    : Table(tableName) {
    std::string base = folder.empty() ? defaultFolder() : folder;
    if (base.empty() || (base.back() != '/' && base.back() != '\\')) {
        base += '/';
    }
    m_dataPath = base + tableName;

    // "ColN=NAME [type]"; the parsed schema is shared and checked by one look at the file.
    const platform::PrivateProfile schema(base + "schema.ini");
    for (const std::string& column : schema.readList(columnsOf, "Col")) {
        m_columns.emplace_back(column.substr(0, column.find(' ')), std::string());
    }

    if (std::optional<std::string> found = platform::fs::resolveExistingPath(m_dataPath)) {
        m_filePath = std::move(*found);
    } else {
        m_filePath = platform::fs::resolvePath(m_dataPath);
        m_errorText = "The data file of table " + tableName + " is missing: " + m_dataPath;
    }
}

DbTable::DbTable(const DbTable& other)
    : Table(other), m_dataPath(other.m_dataPath), m_filePath(other.m_filePath),
      m_filterColumn(other.m_filterColumn), m_filterValue(other.m_filterValue),
      m_columns((other.materializeAll(), other.m_columns)), m_rowCopy(true) {}

DbTable& DbTable::operator=(const DbTable& other) {
    if (this != &other) {
        Table::operator=(other);
        m_dataPath = other.m_dataPath;
        m_filePath = other.m_filePath;
        m_filterColumn = other.m_filterColumn;
        m_filterValue = other.m_filterValue;
        other.materializeAll();
        m_columns = other.m_columns;
        m_pending = 0;
        m_snapshot.clear();
        m_lineIndex.reset();
        m_position = 0;
        m_loaded = false;
        m_rowCopy = true;
    }
    return *this;
}

std::string DbTable::filePath() const {
    // Resolved once per object, which lives for one operation; a file missing then may appear since.
    return m_errorText.empty() ? m_filePath : platform::fs::resolvePath(m_dataPath);
}

// ---- reading ----

// Inlined: returning the line through memory from a call stalls the scan on every record.
[[gnu::always_inline]] inline DbTable::Line DbTable::readRawLine(const std::string& text, std::size_t pos) {
    // Every change scans the whole table, so the scan compares many bytes at a time for the line
    // end and counts the commas on the way (they tell whether the line has too many values).
    // Reads go through m_lineIndex instead, which finds the same lines a batch at a time.
    Line line;
    line.start = pos;
    const std::size_t size = text.size();
    const char* data = text.data();
    std::size_t i = pos;
    bool found = false;
#ifdef __SSE2__
    // 64 bytes per step: a typical record line ends within the first step, so the loop rarely
    // branches differently from one line to the next.
    while (i + 64 <= size) {
        std::uint64_t ends = 0;
        std::uint64_t commas = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16 * part));
            const auto endBits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(
                _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\n')))));
            const auto commaBits =
                static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(','))));
            ends |= std::uint64_t {endBits} << (16 * part);
            commas |= std::uint64_t {commaBits} << (16 * part);
        }
        if (ends != 0) {
            const int at = __builtin_ctzll(ends);
            line.commas += bitCount(commas & ((std::uint64_t {1} << at) - 1));
            i += static_cast<std::size_t>(at);
            found = true;
            break;
        }
        line.commas += bitCount(commas);
        i += 64;
    }
#endif
    for (; !found && i < size; ++i) {
        if (data[i] == '\r' || data[i] == '\n') {
            found = true;
            break;
        }
        if (data[i] == ',') {
            ++line.commas;
        }
    }
    if (!found) {
        line.end = size;
        line.next = size;
    } else if (data[i] == '\r') {
        // A CR ends the line and the byte after it is taken as its LF.
        line.end = i;
        line.next = i + 1 < size ? i + 2 : size;
        line.ending = i + 1 < size ? 2 : 1;
    } else {
        // A LF without CR ends the line too but stays part of its text.
        line.end = i + 1;
        line.next = i + 1;
        line.ending = 2;
    }
    return line;
}

void DbTable::splitIntoValues(const char* begin, const char* end) {
    m_pending = 0;
    std::size_t column = 0;
    const char* token = begin;
    for (;;) {
        const void* found = std::memchr(token, ',', static_cast<std::size_t>(end - token));
        const char* tokenEnd = found != nullptr ? static_cast<const char*>(found) : end;
        if (column >= m_columns.size()) {
            throwTooManyValues();
        }
        // Each value loses its enclosing quotes; a token shorter than two characters reads as empty.
        const std::size_t length = static_cast<std::size_t>(tokenEnd - token);
        if (length >= 2) {
            m_columns[column].second.assign(token + 1, length - 2);
        } else {
            m_columns[column].second.clear();
        }
        ++column;
        if (found == nullptr) {
            break;
        }
        token = tokenEnd + 1;
    }
    // A short line describes no value for the remaining columns: they are empty, never a
    // leftover of the line read before.
    for (; column < m_columns.size(); ++column) {
        m_columns[column].second.clear();
    }
}

std::string_view DbTable::tokenAt(std::size_t i) const {
    const char* token = m_snapshot.data() + m_lineStart;
    const char* end = m_snapshot.data() + m_lineEnd;
    for (; i > 0; --i) {
        const void* comma = std::memchr(token, ',', static_cast<std::size_t>(end - token));
        if (comma == nullptr) {
            return {}; // a short line: the remaining columns are empty
        }
        token = static_cast<const char*>(comma) + 1;
    }
    const void* comma = std::memchr(token, ',', static_cast<std::size_t>(end - token));
    const std::size_t length =
        static_cast<std::size_t>((comma != nullptr ? static_cast<const char*>(comma) : end) - token);
    return length >= 2 ? std::string_view(token + 1, length - 2) : std::string_view();
}

void DbTable::materialize(std::size_t i) const {
    if (i < 64 && (m_pending & (std::uint64_t {1} << i)) != 0) {
        m_columns[i].second.assign(tokenAt(i));
        m_pending &= ~(std::uint64_t {1} << i);
    }
}

void DbTable::materializeAll() const {
    for (std::size_t i = 0; m_pending != 0 && i < m_columns.size(); ++i) {
        materialize(i);
    }
}

void DbTable::throwTooManyValues() const {
    throw std::out_of_range("table " + m_tableName + ": a line holds more values than the " +
                            std::to_string(m_columns.size()) + " columns");
}

// Inlined into fetchNext: it runs for every record of a scan.
[[gnu::always_inline]] inline bool DbTable::readLine() {
    if (m_position >= m_snapshot.size()) {
        return false;
    }
    const LineIndex::Line& line = m_lineIndex.lineAt(m_snapshot, m_position);
    if (line.end == line.start) {
        // The first empty line ends the table; the position stays on it, so nothing after it is read.
        return false;
    }
    if (line.commas >= m_columns.size()) {
        throwTooManyValues();
    }
    m_lineStart = line.start;
    m_lineEnd = line.end;
    m_position = line.next;
    if (m_columns.size() > 64) {
        splitIntoValues(m_snapshot.data() + line.start, m_snapshot.data() + line.end);
    } else {
        m_pending = m_columns.size() == 64 ? ~std::uint64_t {0} : (std::uint64_t {1} << m_columns.size()) - 1;
    }
    return true;
}

int DbTable::columnIndex(const std::string& name) const {
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (equalsIgnoringCase(m_columns[i].first, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool DbTable::matchesFilter() const {
    if (m_filterColumn.empty()) {
        return true;
    }
    const int index = columnIndex(m_filterColumn);
    if (index < 0) {
        return false;
    }
    const auto i = static_cast<std::size_t>(index);
    return (i < 64 && (m_pending & (std::uint64_t {1} << i)) != 0) ? tokenAt(i) == m_filterValue
                                                                   : m_columns[i].second == m_filterValue;
}

void DbTable::loadSnapshot() {
    materializeAll(); // the current values must not refer to the snapshot being replaced
    m_lineIndex.reset();
    m_snapshot.clear();
    m_position = 0;
    m_loaded = true;
    if (m_rowCopy) {
        return;
    }
    const TableFileLock lock(filePath(), TableFileLock::Mode::Read);
    if (!lock.isOpen()) {
        m_errorText = "The data file of table " + m_tableName + " cannot be read: " + m_dataPath + ": " +
                      std::strerror(lock.errorNumber());
        return;
    }
    m_snapshot = lock.readAll();
}

bool DbTable::selectWhere(const std::string& column, const std::string& value) {
    setFilter(column, value);
    loadSnapshot();
    return readLine();
}

bool DbTable::fetchNext() {
    if (!m_loaded) {
        loadSnapshot();
    }
    while (readLine()) {
        if (matchesFilter()) {
            return true;
        }
    }
    return false;
}

int DbTable::countMatching() {
    selectWhere(m_filterColumn, m_filterValue);
    int count = 0;
    while (fetchNext()) {
        ++count;
    }
    return count;
}

// ---- values ----

const std::string& DbTable::getField(const std::string& name) const {
    const int index = columnIndex(name);
    if (index < 0) {
        throw Exception(name + ": getField wrong parameter to table:" + m_dataPath);
    }
    materialize(static_cast<std::size_t>(index));
    return m_columns[static_cast<std::size_t>(index)].second;
}

const std::string& DbTable::valueAt(std::size_t i) const {
    const auto& column = m_columns.at(i);
    materialize(i);
    return column.second;
}

void DbTable::setField(const std::string& name, const std::string& value) {
    const int index = columnIndex(name);
    if (index >= 0) {
        materializeAll();
        m_columns[static_cast<std::size_t>(index)].second = value;
    }
}

void DbTable::clearValues() {
    m_pending = 0;
    for (auto& column : m_columns) {
        column.second.clear();
    }
}

void DbTable::setFilter(const std::string& column, const std::string& value) {
    m_filterColumn = column;
    m_filterValue = value;
}

void DbTable::copyValuesFrom(const DbTable& other) {
    materializeAll();
    other.materializeAll();
    for (std::size_t i = 0; i < other.m_columns.size(); ++i) {
        m_columns.at(i) = other.m_columns[i];
    }
}

// ---- writing ----

std::string DbTable::recordLine() const {
    materializeAll();
    std::string line;
    for (const auto& [name, value] : m_columns) {
        // There is no escaping: a comma would add a column, a CR or LF a line.
        if (value.find_first_of(",\r\n") != std::string::npos) {
            throw Exception("Table " + m_tableName + ", column " + name +
                            ": a value cannot hold a comma, CR or LF; nothing was written");
        }
        if (!line.empty()) {
            line += ',';
        }
        line += '"';
        line += value;
        line += '"';
    }
    line += "\r\n";
    return line;
}

std::string DbTable::headerLine() const {
    std::string line;
    for (const auto& column : m_columns) {
        if (!line.empty()) {
            line += ',';
        }
        line += column.first;
    }
    line += "\r\n";
    return line;
}

void DbTable::requireWritable(const char* operation) const {
    if (m_rowCopy) {
        throw Exception(std::string(operation) + " on a row copy of table " + m_tableName +
                        ": nothing written");
    }
}

void DbTable::writeData(const std::string& content) {
    ReplacingFile file(filePath());
    file.write(content);
    file.commit();
}

namespace {

// The data file, locked for writing; a file that cannot be opened is an error, since the change
// would otherwise be lost without a word.
std::string lockedContent(const TableFileLock& lock, const std::string& tableName, const std::string& path,
                          const char* operation) {
    if (!lock.isOpen()) {
        throw Exception(std::string(operation) + " on table " + tableName + ": the data file " + path +
                        " cannot be opened: " + std::strerror(lock.errorNumber()));
    }
    return lock.readAll();
}

} // namespace

void DbTable::addRecord() {
    requireWritable("addRecord");
    const std::string record = recordLine();
    const TableFileLock lock(filePath(), TableFileLock::Mode::Write);
    std::string content = lockedContent(lock, m_tableName, m_dataPath, "addRecord");

    // The record goes where reads stop (the end of the file or the first empty line), and the
    // line before it gets a proper line end, so that later reads find it.
    std::size_t pos = 0;
    Line last;
    last.ending = 2;
    while (pos < content.size()) {
        const Line line = readRawLine(content, pos);
        if (line.end == line.start) {
            break;
        }
        last = line;
        pos = line.next;
    }
    std::string insert;
    if (pos == 0) {
        // An empty file has lost its header; the first line is always read as one, so the record
        // would vanish behind it. The header comes from the schema's columns.
        insert = headerLine();
    } else if (last.ending == 0) {
        insert = "\r\n";
    } else if (last.ending == 1) {
        insert = "\n";
    }
    insert += record;
    content.insert(pos, insert);

    writeData(content);
    saveEncipheredLocked();
    m_snapshot = std::move(content);
    m_lineIndex.reset();
    m_position = pos + insert.size();
    m_loaded = true;
}

void DbTable::updateWhere(const std::string& column, const std::string& value) {
    requireWritable("updateWhere");
    setFilter(column, value);
    materializeAll();
    const auto newValues = m_columns;
    const std::string record = recordLine();
    const TableFileLock lock(filePath(), TableFileLock::Mode::Write);
    const std::string content = lockedContent(lock, m_tableName, m_dataPath, "updateWhere");

    // Each matching line is replaced whole, as it lies on disk, whatever form it was written in.
    std::string result;
    result.reserve(content.size());
    std::size_t copied = 0;
    std::size_t pos = 0;
    bool changed = false;
    try {
        while (pos < content.size()) {
            const Line line = readRawLine(content, pos);
            if (line.end == line.start) {
                break;
            }
            splitIntoValues(content.data() + line.start, content.data() + line.end);
            const int index = columnIndex(column);
            if (index >= 0 && m_columns[static_cast<std::size_t>(index)].second == value) {
                result.append(content, copied, line.start - copied);
                result += record;
                copied = line.next;
                changed = true;
            }
            pos = line.next;
        }
    } catch (...) {
        m_columns = newValues;
        throw;
    }
    // The values written stay current: a caller that changes one more field and writes again
    // must not write the last line read instead.
    m_columns = newValues;
    const std::size_t tableEnd = result.size() + (pos - copied);
    result.append(content, copied, std::string::npos);

    if (changed) {
        writeData(result);
    }
    saveEncipheredLocked();
    m_snapshot = std::move(result);
    m_lineIndex.reset();
    m_position = tableEnd;
    m_loaded = true;
}

void DbTable::deleteMatching() {
    deleteRecords(false, "deleteMatching");
}

void DbTable::deleteFirstMatching() {
    deleteRecords(true, "deleteFirstMatching");
}

void DbTable::deleteRecords(bool firstOnly, const char* operation) {
    requireWritable(operation);
    materializeAll();
    const TableFileLock lock(filePath(), TableFileLock::Mode::Write);
    const std::string content = lockedContent(lock, m_tableName, m_dataPath, operation);

    std::string result;
    result.reserve(content.size());
    std::size_t copied = 0;
    std::size_t pos = 0;
    bool header = true;
    bool changed = false;
    while (pos < content.size()) {
        const Line line = readRawLine(content, pos);
        if (line.end == line.start) {
            break;
        }
        splitIntoValues(content.data() + line.start, content.data() + line.end);
        // An empty filter column removes every record but never the header line.
        const bool matches = m_filterColumn.empty() ? !header : matchesFilter();
        if (matches && !(firstOnly && changed)) {
            result.append(content, copied, line.start - copied);
            copied = line.next;
            changed = true;
        }
        header = false;
        pos = line.next;
    }
    const std::size_t tableEnd = result.size() + (pos - copied);
    result.append(content, copied, std::string::npos);

    if (changed) {
        writeData(result);
    }
    saveEncipheredLocked();
    m_snapshot = std::move(result);
    m_lineIndex.reset();
    m_position = tableEnd;
    m_loaded = true;
}

void DbTable::saveEnciphered() {
    requireWritable("saveEnciphered");
    const TableFileLock lock(filePath(), TableFileLock::Mode::Write);
    saveEncipheredLocked();
}

void DbTable::saveEncipheredLocked() {
    const std::string dataFile = filePath();
    EncryptorDecryptor(dataFile, EncryptorDecryptor::copyPath(dataFile)).encrypt();
}
