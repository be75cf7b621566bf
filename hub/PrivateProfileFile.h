#pragma once
// A minimal settings-file reader and writer: "[section]" lines and "key=value" lines, names
// compared ignoring case, values trimmed; a missing section is appended, a missing key added at
// the end of its section.

#include "hub/SettingsFileAccess.h"

class PrivateProfileFile : public SettingsFileAccess {
public:
    std::string readString(const std::string& file, const std::string& section, const std::string& key,
                           const std::string& defaultValue) override;
    bool writeString(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) override;
};
