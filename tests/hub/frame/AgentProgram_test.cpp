// A character's agent program starts only with a value inside the type's Agent folder and a
// verified signature, and then with its argument as one vector entry, never through a shell.
#include "hub/frame/AgentProgram.h"

#include "support/SigningKey.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder tree, key pair and profile. The name Agent occurs twice in the
// tree: as a folder under Bubbles, and as the program file inside Bubbles/001.
class AgentProgramTest : public ::testing::Test {
protected:
    // The profile's path comes from dir, which works because dir is declared before profile and
    // members are constructed in that order.
    AgentProgramTest() : profile((dir.path() / "profile").string()) {
        // The public key in the profile decides which signatures count, so only files signed with
        // this fixture's key are accepted.
        EXPECT_TRUE(profile.writeString("InstallUS", "CodeSigningKey", key.publicKeyBase64()));
        fs::create_directories(characterFolder());
        fs::create_directories(typeFolder() / "Agent");
    }

    fs::path characterFolder() const { return dir.path() / "Bubbles" / "001"; }
    fs::path typeFolder() const { return dir.path() / "Bubbles"; }

    // A program that writes its arguments, one a line, beside itself.
    void writeProgram() {
        const fs::path program = characterFolder() / "Agent";
        // The quoted "$@" keeps each argument whole, so an argument with spaces still takes one
        // line. The temporary stream closes the file at the end of the statement, before the
        // program can be started.
        std::ofstream(program)
            << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n";
        // Without the execute right the script could not be started directly.
        fs::permissions(program, fs::perms::owner_all);
    }

    AgentProgram agentFor(const std::string& value) const {
        // The catalogue's folders end in a backslash.
        return AgentProgram(characterFolder().string() + "\\", typeFolder().string() + "\\", value);
    }

    testsupport::TempDir dir;
    testsupport::SigningKey key;
    platform::Profile profile;
};

TEST_F(AgentProgramTest, ValuesLeavingTheAgentFolderAreRefused) {
    writeProgram();
    // The program is validly signed, so the value alone can be the cause of the refusals below.
    key.signFile((characterFolder() / "Agent").string());
    // Parent steps are refused with either slash and at any position, even in x/.., which would
    // only lead back to the folder itself. Absolute paths and drive letters are refused too.
    for (const char* value : {"../x", "a/../../x", "..\\x", "x/..", "/bin/sh", "\\bin\\sh", "C:\\x", ".."}) {
        EXPECT_FALSE(AgentProgram::safeValue(value)) << value;
        EXPECT_EQ(agentFor(value).start(profile), AgentProgram::Outcome::UnsafeValue) << value;
    }
    // Two dots inside a name, as in a..b, are not a parent step, and an empty value is accepted.
    for (const char* value : {"", "talk.dat", "sub/talk.dat", "a..b", ".hidden"}) {
        EXPECT_TRUE(AgentProgram::safeValue(value)) << value;
    }
    EXPECT_FALSE(fs::exists(characterFolder() / "args.txt")) << "nothing ran";
}

TEST_F(AgentProgramTest, UnsignedOrWronglySignedProgramIsNotStarted) {
    writeProgram();
    EXPECT_EQ(agentFor("talk.dat").start(profile), AgentProgram::Outcome::NotVerified);
    // This signature is valid in itself but belongs to a key the profile does not hold.
    testsupport::SigningKey otherKey;
    otherKey.signFile((characterFolder() / "Agent").string());
    EXPECT_EQ(agentFor("talk.dat").start(profile), AgentProgram::Outcome::NotVerified);
    EXPECT_FALSE(fs::exists(characterFolder() / "args.txt"));
}

TEST_F(AgentProgramTest, SignedProgramGetsTheAgentPathAsItsOneArgument) {
    writeProgram();
    key.signFile((characterFolder() / "Agent").string());
    // Shell characters in the value reach the program as they are.
    const std::string value = "talk; touch hacked $(id).dat";
    const AgentProgram agent = agentFor(value);
    ASSERT_EQ(agent.start(profile), AgentProgram::Outcome::Started);
    const fs::path written = characterFolder() / "args.txt";
    // Started only says that the program was launched, so the test waits until its first line can
    // be read.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        std::ifstream in(written);
        std::string line;
        return std::getline(in, line) && !line.empty();
    }));
    std::ifstream in(written);
    std::stringstream text;
    text << in.rdbuf();
    // Comparing the whole file shows that there was one argument: a value split at its spaces
    // would have written more lines.
    EXPECT_EQ(text.str(), (typeFolder() / "Agent" / value).string() + "\n");
    EXPECT_FALSE(fs::exists(characterFolder() / "hacked"));
}

} // namespace
