/*
 * Resolves the path of a character's agent program and its single argument, and starts the program
 * only after two checks. The constructor judges the value and builds the paths; start refuses a
 * rejected value first, then verifies the signature, then launches. Each refusal is logged and has
 * its own outcome.
 */
#include "hub/frame/AgentProgram.h"

#include "core/settings/Log.h"
#include "platform/CodeSignature.h"
#include "platform/FileSystem.h"
#include "platform/PathJoin.h"
#include "platform/Process.h"

#include <cctype>

// For a rejected value m_argument stays empty, so the path it would have named is never built.
AgentProgram::AgentProgram(const std::string& characterFolder, const std::string& typeFolder,
                           const std::string& value)
    : m_safe(safeValue(value)) {
    m_program = platform::fs::resolvePath(platform::fs::withSeparator(characterFolder, '/') + programName);
    if (m_safe) {
        m_argument = platform::fs::resolvePath(platform::fs::withSeparator(typeFolder, '/') + argumentFolder +
                                               "/" + value);
    }
}

bool AgentProgram::safeValue(const std::string& value) {
    if (!value.empty() && (value.front() == '/' || value.front() == '\\')) {
        return false;
    }
    // A drive letter makes a Windows path absolute.
    if (value.size() >= 2 && value[1] == ':' && std::isalpha(static_cast<unsigned char>(value[0])) != 0) {
        return false;
    }
    std::size_t start = 0;
    // Compares whole components, cut at either kind of slash: "a/../b" is refused because its
    // second component is "..", while "a..b" passes. An empty value passes as well.
    while (start <= value.size()) {
        std::size_t end = value.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = value.size();
        }
        if (value.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

AgentProgram::Outcome AgentProgram::start(const platform::Profile& profile) const {
    if (!m_safe) {
        logError("Agent program not started: its argument leaves the type's Agent folder");
        return Outcome::UnsafeValue;
    }
    // The signature is checked at every start, directly before the launch, and any result other
    // than Verified stops it.
    const platform::SignatureCheck check = platform::checkSignature(m_program, profile);
    if (check != platform::SignatureCheck::Verified) {
        logError("Agent program " + m_program + " not started: " + platform::describe(check));
        return Outcome::NotVerified;
    }
    // By convention the first entry of an argument vector is the program itself, so the program
    // receives m_argument as its first real argument.
    if (!platform::startProcess(m_program, {m_program, m_argument})) {
        logError("Agent program " + m_program + " could not be started");
        return Outcome::NotStarted;
    }
    return Outcome::Started;
}
