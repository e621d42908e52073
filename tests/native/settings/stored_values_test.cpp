#include "settings/stored_values.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(StoredValues, FlagsAreZeroOrOne) {
    EXPECT_EQ(StoredFlag(0), 0);
    EXPECT_EQ(StoredFlag(5), 1);
    EXPECT_EQ(StoredFlag(-1), 1);
}

TEST(StoredValues, AReceivedTextIsAlwaysTerminatedOrRefused) {
    struct Case {
        const char* data;
        unsigned received; // bytes the registry copied
        unsigned size;     // the caller's buffer
        bool accepted;
        const char* text;
    } cases[] = {
        {"abc", 4, 8, true, "abc"},         // stored with its terminator
        {"abc", 3, 8, true, "abc"},         // stored without it: one is added
        {"abcdefgh", 8, 8, false, ""},      // no room for the terminator
        {"abcdefg", 8, 8, true, "abcdefg"}, // exactly fills the buffer
        {"", 0, 8, true, ""},               // an empty value
        {"", 1, 1, true, ""},               // only the terminator, in one byte
        {"", 0, 0, false, ""},              // no buffer at all: nothing written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        char buffer[8];
        memset(buffer, 'z', sizeof buffer);
        memcpy(buffer, c.data, c.received);
        ASSERT_EQ(FinishReceivedText(buffer, c.size, c.received) != 0, c.accepted);
        if (c.accepted) {
            EXPECT_STREQ(buffer, c.text);
        }
    }
}
