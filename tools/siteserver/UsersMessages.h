#pragma once
// The users' message tables the agents fetch by category ("General", "Art", …, or a TYPEID):
// loaded from the data folder's "usersMessages/<category>/POPDATA" and answered as a table file
// whose every line, the last included, ends in CR LF. An unknown category has the header only.
// Scheduled rows may give PTIME and PDATE as templates filled from the server's clock at each
// answer (MessageTemplate.h).

#include "tools/siteserver/DataFolder.h"

#include <chrono>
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
    // The table file of category (any letter case) with the templates filled for the moment now.
    std::string table(std::string_view category, std::chrono::local_seconds now) const;

private:
    // lower-case category → records
    std::map<std::string, std::vector<std::string>> m_records;
};

} // namespace siteserver
