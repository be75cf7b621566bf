// Splitting paths into their parts, and the plain name of a received package.
#include "hub/app/PathParts.h"
#include "hub/app/ReceivedPackage.h"

#include "core/settings/Exception.h"

#include <gtest/gtest.h>

namespace {

// The folder keeps its trailing separator and the extension its dot, so the parts join to the
// original path: "/a.b/c/", "archive.tar" and ".gz". The dot in "a.b" gives README no extension,
// because it lies before the last separator. A drive letter stays in folder, and drive is empty.
TEST(PathParts, SplitsAtTheLastSeparatorAndTheLastDotAfterIt) {
    struct Case {
        const char* path;
        const char* folder;
        const char* fileName;
        const char* extension;
    };
    const Case cases[] = {
        {"/tmp/in/entemp.wbp", "/tmp/in/", "entemp", ".wbp"},
        {"C:\\Dedu\\Skin\\skin.ini", "C:\\Dedu\\Skin\\", "skin", ".ini"},
        {"/a.b/c/archive.tar.gz", "/a.b/c/", "archive.tar", ".gz"},
        {"/a.b/c/README", "/a.b/c/", "README", ""},
        {"name.txt", "", "name", ".txt"},
        {"/only/folder/", "/only/folder/", "", ""},
    };
    for (const Case& c : cases) {
        const PathParts parts(c.path);
        EXPECT_EQ(parts.drive, "") << c.path;
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.fileName, c.fileName) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
        EXPECT_EQ(parts.path(), c.path);
    }
}

// The two characters go whatever they are: "xxAcorn-1.zip" becomes "Acorn-1.wbp".
TEST(ReceivedPackagePath, LosesTwoCharactersAndTakesThePackageExtension) {
    EXPECT_EQ(ReceivedPackage::plainPathFor("/tmp/in/entemp.wbp"), "/tmp/in/temp.wbp");
    EXPECT_EQ(ReceivedPackage::plainPathFor("/tmp/in/xxAcorn-1.zip"), "/tmp/in/Acorn-1.wbp");
    EXPECT_EQ(ReceivedPackage::plainPathFor("enpack"), "pack.wbp");
    // Without its first two characters "en" leaves no name, which is an error.
    EXPECT_THROW(ReceivedPackage::plainPathFor("/tmp/in/en.wbp"), Exception);
}

} // namespace
