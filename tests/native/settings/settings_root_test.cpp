/*
 * Checks the registry root shared by the whole process and the joining of relative paths to it.
 * SetSettingsRoot replaces the root and SettingsKeyPath writes the joined path to the caller's
 * buffer; both return false when the text is too long. The fixture's destructor restores the
 * default after each test, even one that an ASSERT ended early.
 */
#include "settings/settings_root.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SettingsRootTest : public ::testing::Test {
  protected:
    ~SettingsRootTest() override { SetSettingsRoot(kDefaultSettingsRoot); }
};

} // namespace

TEST_F(SettingsRootTest, StartsAtTheProductKeyAndJoinsRelativePathsWithABackslash) {
    EXPECT_STREQ(SettingsRoot, "Software\\Orvane\\Cofferly for Windows 95/NT");
    char path[kSettingsPathSize];
    ASSERT_TRUE(SettingsKeyPath(path, "Options\\PageSetup"));
    EXPECT_STREQ(path, "Software\\Orvane\\Cofferly for Windows 95/NT\\Options\\PageSetup");
}

TEST_F(SettingsRootTest, APathOfMoreThan255CharactersIsRefusedRatherThanCut) {
    std::string root(250, 'r');
    ASSERT_TRUE(SetSettingsRoot(root.c_str()));
    char path[kSettingsPathSize];
    EXPECT_TRUE(SettingsKeyPath(path, "abcd")); // 250 + 1 + 4 = 255
    EXPECT_EQ(std::string(path), root + "\\abcd");
    // 250 + 1 + 5 = 256, one character too many.
    EXPECT_FALSE(SettingsKeyPath(path, "abcde"));
}

TEST_F(SettingsRootTest, ARootThatDoesNotFitLeavesTheRootAsItWas) {
    ASSERT_TRUE(SetSettingsRoot("Software\\Test"));
    EXPECT_TRUE(SetSettingsRoot(std::string(255, 'x').c_str()));
    EXPECT_FALSE(SetSettingsRoot(std::string(256, 'y').c_str()));
    EXPECT_EQ(std::string(SettingsRoot), std::string(255, 'x'));
}
