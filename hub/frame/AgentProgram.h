#pragma once
// A character's own agent program: the program "Agent" in the character's folder, started with
// the type's "Agent" folder + the type's [WubData] Agent value as its one argument. The program
// comes with a character package, so it runs only when its signature verifies, and the value
// must name something inside that folder.

#include "platform/Profile.h"

#include <string>

class AgentProgram {
public:
    // The program of a package (once "Agent.exe"): the same base name, no extension.
    static constexpr const char* programName = "Agent";
    static constexpr const char* argumentFolder = "Agent";

    enum class Outcome { Started, UnsafeValue, NotVerified, NotStarted };

    AgentProgram(const std::string& characterFolder, const std::string& typeFolder, const std::string& value);

    // False for an absolute value and for one with a ".." component.
    static bool safeValue(const std::string& value);

    const std::string& program() const { return m_program; }
    const std::string& argument() const { return m_argument; }
    bool safe() const { return m_safe; }

    // Checks the value and the program's signature against the profile's key, then starts the
    // program with an argument vector (never a shell) and does not wait for it.
    Outcome start(const platform::Profile& profile) const;

private:
    std::string m_program;
    std::string m_argument;
    bool m_safe {false};
};
