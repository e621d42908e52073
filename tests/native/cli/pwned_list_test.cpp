/*
 * Tests PwnedList lookups against plain text files of HASH:COUNT lines. The first test reads the
 * sample list a second time with its own simple parser and uses that as the expected answer for
 * listed hashes and their neighbours. The second writes tiny or malformed lists to a temporary
 * folder. In both, Open comes before any lookup, and a lookup's return value (could it be read) is
 * checked apart from the count it yields.
 */
#include "cli/companion_files.h"
#include "cli/pwned_list.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

// 120 lines of the downloadable form (CRLF, counts of one to nine digits),
// among them the hashes of password1, qwertyuiop and 123456.
std::string SampleList() {
    return std::string(COFFERLY_SAMPLES) + "/pwned-sample.txt";
}

std::vector<std::pair<std::string, uint64_t>> SampleLines() {
    std::ifstream in(SampleList(), std::ios::binary);
    std::vector<std::pair<std::string, uint64_t>> lines;
    std::string line;
    // Splitting at the newline in binary mode leaves the carriage return on the line; stoull stops
    // at it. Offset 41 skips the 40 hash digits and the colon.
    while (std::getline(in, line))
        lines.emplace_back(line.substr(0, 40), std::stoull(line.substr(41)));
    return lines;
}

} // namespace

TEST(PwnedList, FindsEveryLineOfTheListAndNothingBetween) {
    PwnedList list(CompanionFiles());
    std::string error;
    ASSERT_TRUE(list.Open(SampleList(), error)) << error;
    const auto lines = SampleLines();
    ASSERT_EQ(lines.size(), 120u);
    std::map<std::string, uint64_t> counts(lines.begin(), lines.end());
    uint64_t seen;
    for (const auto& [hash, count] : lines) {
        ASSERT_TRUE(list.CountHash(hash, seen, error)) << error;
        EXPECT_EQ(seen, count) << hash;
        // Just below and just above a listed hash: found only when listed.
        std::string below = hash, above = hash;
        // Steps the last hex digit by one, jumping the gap between '9' and 'A' in the character
        // set: ...A gives ...9 below and ...B above. A final 0 or F stays put, so that lookup
        // repeats the listed hash.
        if (below.back() != '0')
            below.back() = below.back() == 'A' ? '9' : static_cast<char>(below.back() - 1);
        if (above.back() != 'F')
            above.back() = above.back() == '9' ? 'A' : static_cast<char>(above.back() + 1);
        for (const std::string& near : {below, above}) {
            ASSERT_TRUE(list.CountHash(near, seen, error)) << error;
            // A neighbour may itself be listed, so the expected count comes from the map.
            EXPECT_EQ(seen, counts.count(near) ? counts[near] : 0u) << near;
        }
    }
    for (const char* missing :
         {"0000000000000000000000000000000000000000", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"}) {
        ASSERT_TRUE(list.CountHash(missing, seen, error));
        EXPECT_EQ(seen, 0u);
    }
    ASSERT_TRUE(list.Count("password1", seen, error));
    EXPECT_EQ(seen, 2413945u);
}

TEST(PwnedList, ListsOfOneLineNoneOrABrokenOneAreReadOrRefused) {
    TempFolder folder;
    const std::string hash = Sha1Hex("password1");
    struct Case {
        std::string text;
        bool ok;
        uint64_t seen;
    } cases[] = {
        {"", true, 0},
        {hash + ":5", true, 5}, // no line end after the last
        {hash + ":5\n", true, 5},
        {"not a hash line at all, longer than forty characters\n", false, 0},
        {std::string(200, 'A') + "\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = folder.Path("list.txt");
        WriteText(path, c.text);
        PwnedList list(CompanionFiles());
        std::string error;
        // Malformed text still opens; the refusal is expected from CountHash.
        ASSERT_TRUE(list.Open(path, error));
        // Starts at a value no case expects, so a 0 for the empty list must have been written by
        // the lookup.
        uint64_t seen = 99;
        EXPECT_EQ(list.CountHash(hash, seen, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(seen, c.seen);
        } else {
            EXPECT_NE(error.find("SHA1:COUNT"), std::string::npos) << error;
        }
    }
    // Unlike bad content, an absent file already fails in Open.
    PwnedList missing(CompanionFiles());
    std::string error;
    EXPECT_FALSE(missing.Open(folder.Path("none.txt"), error));
}
