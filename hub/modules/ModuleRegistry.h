#pragma once
// The makers of the hub modules by name. Modules are built in later parts of the hub; a module
// whose maker is not registered yet counts as an unknown name, and the active module stays.

#include "hub/modules/Activity.h"
#include "hub/modules/ModuleContext.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

class ModuleRegistry {
public:
    // A maker hands the context to the module's constructor.
    using Maker = std::function<std::unique_ptr<Activity>(const ModuleContext& context)>;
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
    // A new module made with that context, or nullptr for a name without a maker.
    std::unique_ptr<Activity> create(const std::string& name, const ModuleContext& context) const;

private:
    static std::string key(const std::string& name);

    std::map<std::string, Maker> m_makers;
};
