/*
 * Checks signature verification and library loading against real files in temporary folders. Each
 * signature case starts from a correctly signed file, changes one thing and expects one particular
 * result. The library tests first map a requested name to a path, then load a library through that
 * mapping and look up its exports.
 */
#include "platform/CodeSignature.h"
#include "platform/DynamicLibrary.h"

#include "support/SigningKey.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using platform::SignatureCheck;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// A signed file in a folder of its own, and a profile that trusts no key yet.
struct SignedFile {
    // The folder is declared before the profile and the file path, since both are built from its
    // path.
    SignedFile() : profile((dir.path() / "profile").string()) {
        writeFile(file, "library bytes");
        key.signFile(file);
    }
    void trustKey(const std::string& text) {
        ASSERT_TRUE(profile.writeString("InstallUS", "CodeSigningKey", text));
    }

    testsupport::TempDir dir;
    platform::Profile profile;
    testsupport::SigningKey key;
    testsupport::SigningKey otherKey;
    const std::string file {dir.file("UpdateWUB.so")};
};

TEST(CodeSignatureTest, OnlyAGoodSignatureOfTheTrustedKeyVerifies) {
    struct Case {
        const char* what;
        std::function<void(SignedFile&)> arrange;
        SignatureCheck expected;
    };
    const Case cases[] = {
        {"trusted key, untouched file", [](SignedFile& t) { t.trustKey(t.key.publicKeyBase64()); },
         SignatureCheck::Verified},
        {"no key in the profile", [](SignedFile&) {}, SignatureCheck::NoKey},
        {"a key that is not base64 of 32 bytes", [](SignedFile& t) { t.trustKey("c2hvcnQ="); },
         SignatureCheck::BadKey},
        {"another publisher's key", [](SignedFile& t) { t.trustKey(t.otherKey.publicKeyBase64()); },
         SignatureCheck::BadSignature},
        {"file changed after signing",
         [](SignedFile& t) {
             t.trustKey(t.key.publicKeyBase64());
             // The signature file stays as it was, so it now belongs to the old bytes.
             writeFile(t.file, "library bytes, patched");
         },
         SignatureCheck::BadSignature},
        {"signature cut short",
         [](SignedFile& t) {
             t.trustKey(t.key.publicKeyBase64());
             // The file is still there but holds only its first 63 bytes, so the result is a bad
             // signature and not a missing one.
             writeFile(t.file + ".sig", readFile(t.file + ".sig").substr(0, 63));
         },
         SignatureCheck::BadSignature},
        {"no signature file",
         [](SignedFile& t) {
             t.trustKey(t.key.publicKeyBase64());
             std::filesystem::remove(t.file + ".sig");
         },
         SignatureCheck::NoSignature},
        {"signed by another key",
         [](SignedFile& t) {
             t.trustKey(t.key.publicKeyBase64());
             // The profile keeps trusting the first key, so a signature that fits the file still
             // fails when another key made it.
             t.otherKey.signFile(t.file);
         },
         SignatureCheck::BadSignature},
    };
    for (const Case& c : cases) {
        // A new folder, profile and pair of keys for each case, because arranging one changes
        // files and settings that would spoil the next.
        SignedFile fresh;
        c.arrange(fresh);
        EXPECT_EQ(platform::checkSignature(fresh.file, fresh.profile), c.expected) << c.what;
        // The yes-or-no form must agree with the detailed one: each result other than Verified
        // counts as false.
        EXPECT_EQ(platform::verifySignature(fresh.file, fresh.profile),
                  c.expected == SignatureCheck::Verified)
            << c.what;
    }
}

TEST(CodeSignatureTest, TheFileAndItsSignatureAreFoundIgnoringCase) {
    SignedFile signedFile;
    signedFile.trustKey(signedFile.key.publicKeyBase64());
    // The file on disk is "UpdateWUB.so"; success needs both it and its ".sig" file to be found
    // from the other spelling.
    EXPECT_TRUE(platform::verifySignature(signedFile.dir.file("updatewub.SO"), signedFile.profile));
    EXPECT_EQ(platform::checkSignature(signedFile.dir.file("missing.so"), signedFile.profile),
              SignatureCheck::NoFile);
}

TEST(DynamicLibraryTest, ADllNameStandsForTheSharedObjectOfTheSameBaseName) {
    struct Case {
        const char* name;
        const char* file; // nullptr: refused
    };
    // A ".dll" ending in either case becomes ".so" and the base name keeps its spelling. Only the
    // ending counts, so "x.dll.txt" stays as it is. Names with a slash, a backslash or a drive,
    // and "..", are refused, which keeps the result directly inside the given folder.
    const Case cases[] = {
        {"UpdateWUB.DLL", "/pkg/UpdateWUB.so"},
        {"brain.dll", "/pkg/brain.so"},
        {"plain.so", "/pkg/plain.so"},
        {"x.dll.txt", "/pkg/x.dll.txt"},
        {"../UpdateWUB.DLL", nullptr},
        {"sub/x.dll", nullptr},
        {"..\\x.dll", nullptr},
        {"C:x.dll", nullptr},
        {"..", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto file = platform::DynamicLibrary::fileFor("/pkg", c.name);
        if (c.file == nullptr) {
            EXPECT_FALSE(file.has_value()) << c.name;
        } else {
            // The substitute text makes an unexpected refusal a readable mismatch instead of an
            // exception.
            EXPECT_EQ(file.value_or("(refused)"), c.file) << c.name;
        }
    }
}

TEST(DynamicLibraryTest, LoadsTheLibraryAndFindsItsExport) {
    testsupport::TempDir dir;
    std::filesystem::copy_file(DEDU_TEST_UPDATE_LIBRARY, dir.file("UpdateWUB.so"));
    // Asked for by its DLL name although only the ".so" was copied, so loading depends on the name
    // mapping.
    const platform::DynamicLibrary library(dir.path().string(), "UpdateWUB.DLL");
    ASSERT_TRUE(library.isLoaded()) << library.error();
    EXPECT_NE(library.symbol("execute"), nullptr);
    EXPECT_EQ(library.symbol("no_such_export"), nullptr);

    const platform::DynamicLibrary missing(dir.path().string(), "Other.DLL");
    // A failed load does not throw; the object exists, reports that it is not loaded and carries
    // an error text.
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_FALSE(missing.error().empty());
    const platform::DynamicLibrary outside(dir.path().string(), "../UpdateWUB.DLL");
    EXPECT_FALSE(outside.isLoaded());
}

} // namespace
