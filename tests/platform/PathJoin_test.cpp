/*
 * Checks how a folder and a name are joined with a separator of the caller's choice, and how a
 * lone folder gets its trailing separator.
 */
#include "platform/PathJoin.h"

#include <gtest/gtest.h>

using platform::fs::joinPath;
using platform::fs::withSeparator;

TEST(PathJoin, OneSeparatorBetweenFolderAndName) {
    struct Case {
        const char* folder;
        const char* name;
        char separator;
        const char* joined;
    };
    // A slash or backslash already at the folder's end counts whichever separator is asked for, so
    // "/opt/dedu/" with '\\' gains nothing. An empty folder adds no separator, but an empty name
    // still does.
    const Case cases[] = {
        {"C:\\Dedu", "Patcher.exe", '\\', "C:\\Dedu\\Patcher.exe"},
        {"C:\\Dedu\\", "Patcher.exe", '\\', "C:\\Dedu\\Patcher.exe"},
        {"/opt/dedu/", "Patcher.exe", '\\', "/opt/dedu/Patcher.exe"},
        {"/opt/dedu", "Patcher.exe", '\\', "/opt/dedu\\Patcher.exe"},
        {"", "Patcher.exe", '\\', "Patcher.exe"},
        {".", "Data", '\\', ".\\Data"},
        {"/opt/dedu", "Data/x.bmp", '/', "/opt/dedu/Data/x.bmp"},
        {"/opt/dedu/", "Data", '/', "/opt/dedu/Data"},
        {"C:\\Dedu\\", "Data", '/', "C:\\Dedu\\Data"},
        {"", "Data", '/', "Data"},
        {"data", "", '\\', "data\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joinPath(c.folder, c.name, c.separator), c.joined)
            << c.folder << " + " << c.name << " with " << c.separator;
    }
    EXPECT_EQ(joinPath("data", "DEDU"), "data\\DEDU");
}

TEST(PathJoin, WithSeparatorAddsOneOnlyWhereMissing) {
    EXPECT_EQ(withSeparator("data"), "data\\");
    EXPECT_EQ(withSeparator("data", '/'), "data/");
    EXPECT_EQ(withSeparator("data\\", '/'), "data\\");
    EXPECT_EQ(withSeparator("data/"), "data/");
    // An empty folder stays empty: a separator alone would turn a relative path into one from the
    // root.
    EXPECT_EQ(withSeparator(""), "");
    EXPECT_EQ(withSeparator("", '/'), "");
}
