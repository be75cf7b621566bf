#pragma once
// Reading and writing one value of a settings file's section. Stands in front of the settings-file
// class so that the device choice does not depend on how that is written.

#include <string>

class SettingsFileAccess {
public:
    virtual ~SettingsFileAccess() = default;
    virtual std::string readString(const std::string& file, const std::string& section,
                                   const std::string& key, const std::string& defaultValue) = 0;
    virtual bool writeString(const std::string& file, const std::string& section, const std::string& key,
                             const std::string& value) = 0;
};
