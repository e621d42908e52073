#include "win/file_paths.h"

#include <gtest/gtest.h>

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
