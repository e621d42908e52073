/*
 * Takes one file through absent, present and read-only, and checks after each step that FileExists
 * follows its presence and that FileWritable also needs the read-only attribute to be clear.
 */
#include "win/file_checks.h"
#include "wine/support/temp_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

TEST(FileChecks, FollowTheDirectoryEntryAndItsReadOnlyAttribute) {
    TempFolder folder;
    std::string path = folder.File("a.cfy");
    EXPECT_FALSE(FileExists(path.c_str()));
    EXPECT_FALSE(FileWritable(path.c_str()));

    ASSERT_TRUE(WriteWholeFile(path, "x"));
    EXPECT_TRUE(FileExists(path.c_str()));
    EXPECT_TRUE(FileWritable(path.c_str()));

    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(FileExists(path.c_str()));
    EXPECT_FALSE(FileWritable(path.c_str()));
}
