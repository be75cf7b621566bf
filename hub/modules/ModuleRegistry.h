#pragma once
// The makers of the hub modules by name. Modules are built in later parts of the hub; a module
// whose maker is not registered yet counts as an unknown name, and the active module stays.

#include "hub/modules/Activity.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

class ModuleRegistry {
public:
    using Maker = std::function<std::unique_ptr<Activity>()>;
    // The names a module can have; "MpWar" and every other name load nothing.
    static constexpr std::array<const char*, 6> moduleNames = {"Album",   "Site",       "Exchange",
                                                               "Factory", "WubNovaWar", "Demo"};

    // The registry the main frame uses.
    static ModuleRegistry& instance();

    // Throws std::invalid_argument for a name outside moduleNames; replaces an earlier maker.
    void add(const std::string& name, Maker maker);
    void remove(const std::string& name);
    // Names compare ignoring case.
    bool has(const std::string& name) const;
    // A new module, or nullptr for a name without a maker.
    std::unique_ptr<Activity> create(const std::string& name) const;

private:
    static std::string key(const std::string& name);

    std::map<std::string, Maker> m_makers;
};
