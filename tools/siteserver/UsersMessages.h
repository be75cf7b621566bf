#pragma once
// The users' message tables the agents fetch by category ("General", "Art", …, or a TYPEID):
// loaded from the data folder's "usersMessages/<category>/POPDATA" and answered as a table file
// whose every line, the last included, ends in CR LF. An unknown category has the header only.

#include "tools/siteserver/DataFolder.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace siteserver {

class UsersMessages {
public:
    static constexpr std::string_view header = "SUBJECT,POINTEDSITE,FREQUENCY,PTIME,PDATE,TALKTEXT,PWHERE";

    UsersMessages() = default;
    explicit UsersMessages(const DataFolder& data);

    // Replaces a category's records (lines of seven quoted values, without line ends).
    void setRecords(std::string_view category, std::vector<std::string> records);
    // The table file of category (any letter case).
    std::string table(std::string_view category) const;

private:
    // lower-case category → records
    std::map<std::string, std::vector<std::string>> m_records;
};

} // namespace siteserver
