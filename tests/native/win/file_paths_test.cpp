/*
 * Checks how a path is cut into folder, file name and extension-free path, first with the default
 * separators and then with a given set. In each case folder and name joined give the path back, so
 * the separator stays with the folder.
 */
#include "win/file_paths.h"

#include <gtest/gtest.h>

// The last dot is looked for in the whole path, not just in the name: C:\dir.v2\noext strips to
// C:\dir.
TEST(FilePaths, SplitsAtTheLastSeparatorAndDot) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* stripped;
    } cases[] = {
        {"C:\\Data\\my.file.cfy", "C:\\Data\\", "my.file.cfy", "C:\\Data\\my.file"},
        {"plain", "", "plain", "plain"},
        {"C:\\dir.v2\\noext", "C:\\dir.v2\\", "noext", "C:\\dir"},
        {"C:\\", "C:\\", "", "C:\\"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathFolder(c.path), c.folder);
        EXPECT_EQ(PathFileName(c.path), c.name);
        EXPECT_EQ(PathStripExtension(c.path), c.stripped);
    }
}

// The companion's splits: either slash under Windows, only '/' natively, where
// a backslash is part of a name.
TEST(FilePaths, SplitsAtTheGivenSeparators) {
    // A separator outside the given set is ordinary text, so /home/u/a.cfy split at backslashes is
    // all name and has an empty folder.
    struct Case {
        const char* path;
        const char* separators;
        const char* folder;
        const char* name;
    } cases[] = {
        {"C:\\Data/sub\\a.cfy", kAnySeparator, "C:\\Data/sub\\", "a.cfy"},
        {"C:\\Data\\sub/a.cfy", kAnySeparator, "C:\\Data\\sub/", "a.cfy"},
        {"/home/u/odd\\name.cfy", kPosixSeparator, "/home/u/", "odd\\name.cfy"},
        {"/home/u/a.cfy", kBackslash, "", "/home/u/a.cfy"},
        {"a.cfy", kAnySeparator, "", "a.cfy"},
        {"/", kPosixSeparator, "/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathFolder(c.path, c.separators), c.folder);
        EXPECT_EQ(PathFileName(c.path, c.separators), c.name);
    }
}
