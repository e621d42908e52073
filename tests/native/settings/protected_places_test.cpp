// The list of places where protected documents were.
#include "settings/protected_places.h"

#include <gtest/gtest.h>

TEST(ProtectedPlaces, APlaceSurvivesItsTextAndBadTextsAreRefused) {
    const ProtectedPlace place = {"C:\\Users\\me\\My Keys.cfy", 0x1234abcd, 0xffffffffffffffffu};
    const std::string text = EncodeProtectedPlace(place);
    EXPECT_EQ(text, "1234abcd ffffffffffffffff C:\\Users\\me\\My Keys.cfy");
    ProtectedPlace read;
    ASSERT_TRUE(DecodeProtectedPlace(text, read));
    EXPECT_EQ(read.path, place.path);
    EXPECT_EQ(read.volume, place.volume);
    EXPECT_EQ(read.index, place.index);
    for (const char* bad :
         {"", "1 2", "1 2 ", "x 2 a.cfy", "1  a.cfy", " 1 2 a.cfy", "10000000000000000 2 a.cfy"})
        EXPECT_FALSE(DecodeProtectedPlace(bad, read)) << bad;
}

TEST(ProtectedPlaces, KnownByPathWhateverItsCaseOrByTheSameFile) {
    std::vector<ProtectedPlace> places;
    EXPECT_TRUE(RememberProtectedPlace(places, {"C:\\Keys\\a.cfy", 7, 42}));
    EXPECT_TRUE(RememberProtectedPlace(places, {"C:\\Keys\\b.cfy", 0, 0}));
    struct Case {
        ProtectedPlace place;
        bool known;
    } cases[] = {
        {{"c:\\KEYS\\A.CFY", 9, 9}, true},        // another file in its place
        {{"\\\\host\\keys\\a.cfy", 7, 42}, true}, // the same file by another name
        {{"C:\\Keys\\c.cfy", 7, 43}, false},
        {{"C:\\Keys\\c.cfy", 0, 0}, false}, // an unknown identity matches none
        {{"C:\\Keys\\b.cfy ", 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProtectedPlaceKnown(places, c.place), c.known) << c.place.path;
}

TEST(ProtectedPlaces, TheLatestComeFirstAndTheOldestGo) {
    std::vector<ProtectedPlace> places;
    for (unsigned i = 0; i < kMaxProtectedPlaces + 3; ++i)
        RememberProtectedPlace(places, {"doc" + std::to_string(i) + ".cfy", 1, i + 1});
    ASSERT_EQ(places.size(), size_t{kMaxProtectedPlaces});
    EXPECT_EQ(places.front().path, "doc66.cfy");
    EXPECT_EQ(places.back().path, "doc3.cfy");
    // A place written again moves first with its new file, once.
    EXPECT_TRUE(RememberProtectedPlace(places, {"DOC10.cfy", 1, 500}));
    EXPECT_FALSE(RememberProtectedPlace(places, {"DOC10.cfy", 1, 500}));
    ASSERT_EQ(places.size(), size_t{kMaxProtectedPlaces});
    EXPECT_EQ(places.front().index, 500u);
    EXPECT_FALSE(ProtectedPlaceKnown(places, {"other.cfy", 1, 11}));
}
