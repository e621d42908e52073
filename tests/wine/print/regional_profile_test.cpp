// The regional values as the platform's profile section "Intl" gives them.
#include "print/regional_profile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Has to name each entry the test writes or deletes, since only these are saved and put back.
const char* const kKeys[] = {"iTime", "iTLZero",   "sTime",      "s1159",
                             "s2359", "sLongDate", "sShortDate", "sDate"};

// Puts the section back as it was, missing entries included.
class IntlSection {
  public:
    IntlSection() {
        for (const char* key : kKeys) {
            char value[256];
            // The default marks an entry that does not exist, which keeps it apart from one stored
            // as an empty text.
            GetProfileStringA("Intl", key, "\x01missing", value, sizeof value);
            saved_[key] = value;
        }
    }
    // A null value deletes the entry, so one that was missing before is missing again. As a
    // destructor it also runs when the test is left early.
    ~IntlSection() {
        for (const auto& [key, value] : saved_)
            WriteProfileStringA("Intl", key.c_str(),
                                value == "\x01missing" ? nullptr : value.c_str());
    }

  private:
    std::map<std::string, std::string> saved_;
};

TEST(RegionalProfile, ReadsTheIntlSectionAndDefaultsWhatIsMissing) {
    // Must be built before the first write, or it would save the test's own values.
    IntlSection keep;
    WriteProfileStringA("Intl", "iTime", "1");
    WriteProfileStringA("Intl", "iTLZero", "1");
    WriteProfileStringA("Intl", "sTime", ".");
    WriteProfileStringA("Intl", "s2359", "h");
    WriteProfileStringA("Intl", "sLongDate", "dddd d MMMM yyyy");
    // Null deletes these entries, so the last three checks see the defaults.
    WriteProfileStringA("Intl", "sShortDate", nullptr);
    WriteProfileStringA("Intl", "sDate", nullptr);
    WriteProfileStringA("Intl", "s1159", nullptr);

    RegionalSettings settings;
    ReadRegionalSettings(settings);
    EXPECT_EQ(settings.twentyFourHour, 1);
    EXPECT_EQ(settings.leadingZero, 1);
    EXPECT_STREQ(settings.timeSeparator, ".");
    EXPECT_STREQ(settings.eveningSuffix, "h");
    EXPECT_STREQ(settings.longDate, "dddd d MMMM yyyy");
    EXPECT_STREQ(settings.morningSuffix, "");
    EXPECT_STREQ(settings.shortDate, "mm/dd/yy");
    EXPECT_STREQ(settings.dateSeparator, "/");
}

} // namespace
