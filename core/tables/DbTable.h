#pragma once
// One table of the text database: a plain data file of quoted, comma-joined records with a header
// line, its columns declared in the folder's "schema.ini", and its scrambled copy beside it.

#include "core/tables/LineIndex.h"
#include "core/tables/Table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DbTable final : public Table {
public:
    // An empty folder means the default folder (the data folder of the root controller). Reads the
    // schema; a missing data file makes isOk false, reads then find no record and writes throw.
    DbTable(const std::string& tableName, const std::string& folder);
    // The same, with the columns that the schema declares for another table: for a data file
    // copied from that table under this table's name.
    DbTable(const std::string& tableName, const std::string& folder, const std::string& columnsOf);
    // A row copy: names, paths, filter and values, detached from the file. Only the value
    // operations work on it; reads find nothing and writes throw.
    DbTable(const DbTable& other);
    DbTable& operator=(const DbTable& other);
    ~DbTable() override = default;

    // Rewinds to the top, reads (and skips) the header line; answers whether there was one.
    bool selectWhere(const std::string& column, const std::string& value);
    bool fetchNext() override;
    // Appends the current values as a record where reads will find it, then saveEnciphered.
    void addRecord() override;
    using Table::setField;
    // Sets the named column's value; a name that is not a column is ignored.
    void setField(const std::string& name, const std::string& value) override;
    // Rewrites every record whose column equals value with the current values, which stay
    // current; then saveEnciphered.
    void updateWhere(const std::string& column, const std::string& value) override;
    // Throws Exception for a name that is not a column.
    const std::string& getField(const std::string& name) const override;
    int countMatching() override;
    // Removes every record that matches the current filter (all records for an empty filter
    // column; the header line always stays), then saveEnciphered.
    void deleteMatching() override;
    // The same for the first such record only: rows whose values repeat stay but one.
    void deleteFirstMatching();
    std::string getPath() const override { return m_dataPath; }

    const std::string& valueAt(std::size_t i) const;
    const std::string& nameAt(std::size_t i) const { return m_columns.at(i).first; }
    void clearValues();
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    void setFilter(const std::string& column, const std::string& value);
    bool isOk() const { return m_errorText.empty(); }
    // Column i takes name and value of the other's column i, for each column of the other.
    void copyValuesFrom(const DbTable& other);
    // Writes the scrambled copy of the data file.
    void saveEnciphered();

    // The folder that an empty folder stands for; the root controller sets its data folder here.
    static void setDefaultFolder(const std::string& folder);
    static std::string defaultFolder();

private:
    struct Line {
        std::size_t start {0}; // first byte of the line
        std::size_t end {0};   // one past its text
        std::size_t next {0};  // first byte of the following line
        // How the line ended: 0 at the end of the file, 1 a lone CR there, 2 a full line end.
        int ending {0};
        std::size_t commas {0};
    };

    // Reads the raw line at pos of text; a CR ends it and the byte after it is taken as its LF, a
    // LF without CR ends it too but stays in the text.
    static Line readRawLine(const std::string& text, std::size_t pos);
    // Makes the next line of the snapshot the current record; answers false at the end of the
    // table (the end of the file or an empty line). More values than columns: std::out_of_range.
    bool readLine();
    // Apart, so that the scan keeps its registers for the common case.
    [[noreturn, gnu::cold, gnu::noinline]] void throwTooManyValues() const;
    void splitIntoValues(const char* begin, const char* end);
    // Value i of the current line, without its quotes, read straight from the snapshot.
    std::string_view tokenAt(std::size_t i) const;
    // The current values are taken from the line only when they are read: a scan then costs
    // little more than reading the file.
    void materialize(std::size_t i) const;
    void materializeAll() const;
    bool matchesFilter() const;
    void deleteRecords(bool firstOnly, const char* operation);
    // Index of the named column ignoring case, or -1.
    int columnIndex(const std::string& name) const;
    // The current values as one record line; refuses a value the format cannot hold.
    std::string recordLine() const;
    // The column names in schema order, as the first line of a data file.
    std::string headerLine() const;
    void requireWritable(const char* operation) const;
    std::string filePath() const;
    void loadSnapshot();
    void writeData(const std::string& content);
    void saveEncipheredLocked();

    std::string m_dataPath;
    std::string m_filePath; // m_dataPath as found on disk
    std::string m_filterColumn;
    std::string m_filterValue;
    // The columns with the current values; a value whose bit is set in m_pending is still only
    // in the current line of the snapshot.
    mutable std::vector<std::pair<std::string, std::string>> m_columns;
    mutable std::uint64_t m_pending {0};
    std::size_t m_lineStart {0};
    std::size_t m_lineEnd {0};
    // The file's content as last read or written, and the reading position in it.
    std::string m_snapshot;
    // Where the snapshot's lines end, for reading; reset whenever the snapshot changes.
    LineIndex m_lineIndex;
    std::size_t m_position {0};
    bool m_loaded {false};
    bool m_rowCopy {false};
};
