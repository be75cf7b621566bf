/*
 * Checks where the profile folder is found, how strings and numbers are read and written, and how
 * passwords are kept out of the readable profile.ini. Profile sends password keys to a
 * CredentialStore in the same folder and moves plain ones there when they are first read. The
 * tests look both at the returned values and at the files and modes left on disk. ScopedEnv puts
 * the environment back afterwards, so that one test's folders do not leak into another.
 */
#include "platform/Profile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using platform::CredentialStore;
using platform::Profile;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Sets or clears an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may no longer
    // hold it afterwards. A null value clears the variable for the scope.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* m_name;
    // Empty when the variable was not set before, in which case the destructor clears it instead
    // of setting it to an empty string.
    std::optional<std::string> m_old;
};

mode_t modeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

} // namespace

TEST(Profile, FolderComesFromTheEnvironment) {
    const ScopedEnv home("HOME", "/home/u");
    {
        const ScopedEnv dedu("DEDU_CONFIG_HOME", "/tmp/dedu-cfg");
        const ScopedEnv xdg("XDG_CONFIG_HOME", "/x");
        // DEDU_CONFIG_HOME is taken as it is and wins over XDG_CONFIG_HOME, which gets "/dedu"
        // added in the next case.
        EXPECT_EQ(Profile::defaultFolder(), "/tmp/dedu-cfg");
        EXPECT_EQ(Profile().filePath(), "/tmp/dedu-cfg/profile.ini");
    }
    const ScopedEnv dedu("DEDU_CONFIG_HOME", nullptr);
    {
        const ScopedEnv xdg("XDG_CONFIG_HOME", "/x");
        EXPECT_EQ(Profile::defaultFolder(), "/x/dedu");
    }
    {
        const ScopedEnv xdg("XDG_CONFIG_HOME", "relative");
        // A relative XDG_CONFIG_HOME is ignored as if it were unset, and the folder falls back to
        // the one under HOME.
        EXPECT_EQ(Profile::defaultFolder(), "/home/u/.config/dedu");
    }
    const ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(Profile::defaultFolder(), "/home/u/.config/dedu");
}

TEST(Profile, ValuesIgnoreCaseAndCreateTheFolder) {
    const TempDir dir;
    Profile profile(dir.file("cfg"));
    EXPECT_EQ(profile.readString("InstallUS", "homeSiteUrl", "none"), "none");
    EXPECT_EQ(profile.readInt("InstallUS", "TraceEnable", 7), 7);

    ASSERT_TRUE(profile.writeString("InstallUS", "HomeSiteURL", "http://127.0.0.1:8080"));
    ASSERT_TRUE(profile.writeInt("installus", "TraceEnable", 1));
    // The folder did not exist before the first write, which creates it for the owner alone.
    EXPECT_EQ(modeOf(dir.file("cfg")), 0700u);
    EXPECT_EQ(profile.readString("INSTALLUS", "homeSiteUrl"), "http://127.0.0.1:8080");
    EXPECT_EQ(profile.readInt("InstallUS", "traceenable", 0), 1);
    // The second write says "installus" but joins the section already there, whose spelling stays.
    EXPECT_EQ(readFile(dir.path() / "cfg/profile.ini"),
              "[InstallUS]\nHomeSiteURL=http://127.0.0.1:8080\nTraceEnable=1\n");
}

TEST(Profile, ReadIntTakesTheLeadingNumber) {
    const TempDir dir;
    writeFile(dir.path() / "profile.ini", "[Settings]\na=42\nb=-3x\nc=+5\nd=abc\ne=\n");
    const Profile profile(dir.path().string());
    EXPECT_EQ(profile.readInt("Settings", "a", 9), 42);
    EXPECT_EQ(profile.readInt("Settings", "b", 9), -3);
    EXPECT_EQ(profile.readInt("Settings", "c", 9), 5);
    // Text without a number gives 0, not the default; only an empty or missing value gives the
    // default, as the next line shows for 9.
    EXPECT_EQ(profile.readInt("Settings", "d", 9), 0);
    EXPECT_EQ(profile.readInt("Settings", "e", 9), 9);
}

TEST(Profile, PasswordLivesOnlyInTheCredentialStore) {
    const TempDir dir;
    Profile profile(dir.path().string());
    // The equals sign, quotes and line break would not survive as a plain ini value, and a line
    // break is even refused there, so the password has to come back through the store's own form.
    const std::string password = "s3cr=t \"quoted\"\n";
    ASSERT_TRUE(profile.writeString("InstallUS", "User_id", "kid1"));
    ASSERT_TRUE(profile.writeString("InstallUS", "password", password));

    EXPECT_EQ(profile.readString("installus", "Password"), password);
    EXPECT_EQ(readFile(dir.path() / "profile.ini").find("s3cr"), std::string::npos);
    // Leaving out the first letter catches the key in both spellings, "Password" and "password".
    EXPECT_EQ(readFile(dir.path() / "profile.ini").find("assword"), std::string::npos);
    EXPECT_EQ(modeOf(CredentialStore(dir.path().string()).filePath()), 0600u);
    // The store does not hold the bytes as they are either.
    EXPECT_EQ(readFile(CredentialStore(dir.path().string()).filePath()).find("s3cr"), std::string::npos);

    // Another section's password is a value of its own.
    EXPECT_EQ(profile.readString("Install", "Password", "none"), "none");
}

TEST(Profile, PlainPasswordMovesIntoTheStoreOnFirstRead) {
    const TempDir dir;
    writeFile(dir.path() / "profile.ini",
              "[InstallUS]\nUser_id=kid1\nPassword=old1\n[Install]\npassword=older\n"
              "[installus]\nPASSWORD=hidden\n");
    const Profile profile(dir.path().string());
    EXPECT_EQ(profile.readString("InstallUS", "Password"), "old1");
    EXPECT_EQ(profile.readString("Install", "Password"), "older");
    // Reading moved the passwords although the profile is const. Every plain copy is gone,
    // including "hidden" in the repeated section, which was shadowed and never became the value.
    EXPECT_EQ(readFile(dir.path() / "profile.ini"), "[InstallUS]\nUser_id=kid1\n[Install]\n[installus]\n");
    // Later reads come from the store.
    EXPECT_EQ(Profile(dir.path().string()).readString("InstallUS", "Password"), "old1");
    EXPECT_EQ(Profile(dir.path().string()).readString("Install", "Password"), "older");
}

TEST(Profile, TheServiceAccountPasswordIsKeptLikeTheUsers) {
    const TempDir dir;
    writeFile(dir.path() / "profile.ini", "[InstallUS]\nServiceUser_id=keeper\nServicePassword=k33p\n");
    const Profile profile(dir.path().string());
    EXPECT_EQ(profile.readString("InstallUS", "servicepassword"), "k33p");
    EXPECT_EQ(readFile(dir.path() / "profile.ini"), "[InstallUS]\nServiceUser_id=keeper\n");
    EXPECT_EQ(Profile(dir.path().string()).readString("InstallUS", "ServicePassword"), "k33p");
    // The two keys are separate entries in the store: a stored ServicePassword does not answer for
    // Password.
    EXPECT_EQ(Profile(dir.path().string()).readString("InstallUS", "Password", "none"), "none");
}

TEST(Profile, WriteFailsWhereTheFolderCannotBeMade) {
    const TempDir dir;
    writeFile(dir.path() / "file", "x");
    // The parent is a regular file, so no folder can be made below it. Both ways of writing must
    // report that, the plain value and the password.
    Profile profile(dir.file("file/cfg"));
    EXPECT_FALSE(profile.writeString("InstallUS", "Language", "HEBREW"));
    EXPECT_FALSE(profile.writeString("InstallUS", "Password", "p"));
}

TEST(CredentialStore, KeepsSecretsApartAndTightensLooseMode) {
    const TempDir dir;
    CredentialStore store(dir.path().string());
    EXPECT_EQ(store.read("a"), std::nullopt);
    // The length 3 keeps the zero byte inside the secret, which must come back whole.
    ASSERT_TRUE(store.write("a", std::string("x\0y", 3)));
    ASSERT_TRUE(store.write("b", ""));
    EXPECT_EQ(store.read("a"), std::string("x\0y", 3));
    // An empty secret is stored and differs from a missing one, which reads as std::nullopt.
    EXPECT_EQ(store.read("b"), "");
    EXPECT_FALSE(store.write("bad=name", "x"));

    ::chmod(store.filePath().c_str(), 0644);
    EXPECT_EQ(store.read("a"), std::string("x\0y", 3));
    // Nothing but the read ran since the mode was loosened to 0644, so reading alone restores
    // 0600.
    EXPECT_EQ(modeOf(store.filePath()), 0600u);

    ASSERT_TRUE(store.remove("a"));
    EXPECT_EQ(store.read("a"), std::nullopt);
    EXPECT_EQ(store.read("b"), "");
}
