/*
 * Keeps the message records of each category in memory and builds a table file from them on
 * request. The constructor finds the tables in the data folder, recordsOf cuts each into records,
 * and setRecords stores them under the lower-cased category. table() then writes the header and
 * passes each record through filledRecord, which works on a copy, so the stored templates stay and
 * can be filled again for a later moment.
 */
#include "tools/siteserver/UsersMessages.h"

#include "tools/siteserver/MessageTemplate.h"
#include "tools/siteserver/SitePath.h"

#include "platform/WholeFile.h"

namespace siteserver {

namespace {

constexpr std::string_view folderName = "usersMessages";
constexpr std::string_view tableName = "popdata";

// The records of a table file: its lines without line ends, the header and empty lines dropped
// (the client's reader stops at an empty line).
std::vector<std::string> recordsOf(const std::string& text) {
    std::vector<std::string> records;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line end still counts as a record.
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        // Only the very first line can be a header, and only when it does not open with a quote; a
        // table that starts directly with a quoted record keeps it.
        const bool isHeader = first && !line.empty() && line.front() != '"';
        first = false;
        if (!line.empty() && !isHeader) {
            records.push_back(std::move(line));
        }
    }
    return records;
}

// The record with its PTIME and PDATE templates filled. Values hold no ",", so the record splits
// at every comma; a record of another shape is left as it stands.
std::string filledRecord(const std::string& record, std::chrono::local_seconds now) {
    constexpr std::size_t timeColumn = 3;
    constexpr std::size_t dateColumn = 4;
    constexpr std::size_t columns = 7;
    // No brace means no template, so most of the work is spared and the record goes out unchanged.
    if (record.find('{') == std::string::npos) {
        return record;
    }
    std::vector<std::string> values;
    std::size_t start = 0;
    for (std::size_t comma = record.find(','); comma != std::string::npos; comma = record.find(',', start)) {
        values.push_back(record.substr(start, comma - start));
        start = comma + 1;
    }
    values.push_back(record.substr(start));
    if (values.size() != columns) {
        return record;
    }
    for (const auto& [column, field] :
         {std::pair(timeColumn, MessageTimeField::time), std::pair(dateColumn, MessageTimeField::date)}) {
        std::string_view value = values[column];
        // The quotes come off so that the template is seen bare, and are put back when the filled
        // text is stored. If nothing was filled, the value keeps its old form, quotes included.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (const auto filled = fillMessageTemplate(value, field, now)) {
            values[column] = '"' + *filled + '"';
        }
    }
    std::string text = values.front();
    for (std::size_t i = 1; i < values.size(); ++i) {
        text += ',';
        text += values[i];
    }
    return text;
}

} // namespace

UsersMessages::UsersMessages(const DataFolder& data) {
    for (const std::string& file : data.filesBelow(folderName)) {
        // "usersMessages/<category>/POPDATA"
        const std::string relative = file.substr(folderName.size() + 1);
        const std::size_t slash = relative.find('/');
        // Accepts a table exactly one folder down: "General/POPDATA" leaves "POPDATA", while
        // "a/b/POPDATA" leaves "b/POPDATA" and is skipped.
        if (slash == std::string::npos || lowerAscii(relative.substr(slash + 1)) != tableName) {
            continue;
        }
        // A file that cannot be read is passed over, and its category then answers with the header
        // alone.
        if (const auto text = platform::fs::readFile((data.root() / file).string())) {
            setRecords(relative.substr(0, slash), recordsOf(*text));
        }
    }
}

void UsersMessages::setRecords(std::string_view category, std::vector<std::string> records) {
    // table() lower-cases its key in the same way; both must agree or lookups miss. Folders that
    // differ only in letter case share one entry, and the one loaded later replaces the other.
    m_records[lowerAscii(category)] = std::move(records);
}

std::string UsersMessages::table(std::string_view category, std::chrono::local_seconds now) const {
    std::string text(header);
    text += "\r\n";
    if (const auto it = m_records.find(lowerAscii(category)); it != m_records.end()) {
        for (const std::string& record : it->second) {
            text += filledRecord(record, now);
            text += "\r\n";
        }
    }
    return text;
}

} // namespace siteserver
