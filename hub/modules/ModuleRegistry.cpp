/*
 * Keeps one maker per module name and calls it to build modules on request. Names are folded to
 * upper case by key, which add, remove, has and create share, so "album" and "Album" reach the
 * same entry.
 */
#include "hub/modules/ModuleRegistry.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

ModuleRegistry& ModuleRegistry::instance() {
    static ModuleRegistry registry;
    return registry;
}

std::string ModuleRegistry::key(const std::string& name) {
    std::string upper = name;
    // toupper is undefined for negative values, hence the unsigned char parameter.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

void ModuleRegistry::add(const std::string& name, Maker maker) {
    // Checked before storing, so a refused name leaves the map unchanged.
    const bool known = std::any_of(moduleNames.begin(), moduleNames.end(), [&](const char* moduleName) {
        return platform::fs::equalsIgnoringCase(name, moduleName);
    });
    if (!known) {
        throw std::invalid_argument("no hub module is named " + name);
    }
    m_makers[key(name)] = std::move(maker);
}

void ModuleRegistry::remove(const std::string& name) {
    m_makers.erase(key(name));
}

bool ModuleRegistry::has(const std::string& name) const {
    return m_makers.count(key(name)) != 0;
}

std::unique_ptr<Activity> ModuleRegistry::create(const std::string& name,
                                                 const ModuleContext& context) const {
    const auto found = m_makers.find(key(name));
    // An empty maker is treated like a missing one, because calling an empty std::function would
    // throw.
    return found == m_makers.end() || !found->second ? nullptr : found->second(context);
}
