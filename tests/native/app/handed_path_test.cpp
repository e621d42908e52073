#include "app/handed_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Handed(const std::string& bytes) {
    return HandedPath(bytes.data(), bytes.size());
}

} // namespace

TEST(HandedPath, TakesOnlyOneTerminatedCompletePathThatFitsADocumentName) {
    const std::string longest = "C:\\" + std::string(kHandedPathMax - 3, 'a');
    struct Case {
        std::string bytes;
        std::string path;
    } cases[] = {
        {std::string("C:\\My Files\\Home.cfy") + '\0', "C:\\My Files\\Home.cfy"},
        {longest + '\0', longest},
        {longest + "a" + '\0', ""},                           // one too long
        {"C:\\My Files\\Home.cfy", ""},                       // no terminator
        {std::string("C:\\a.cfy\0C:\\b.cfy", 17) + '\0', ""}, // a zero inside
        {std::string("C:\\a.cfy") + '\0' + '\0', ""},         // the terminator is not last
        {std::string("Home.cfy") + '\0', ""},                 // not complete
        {std::string("\"C:\\a.cfy\"") + '\0', ""},            // quotes are the line's, not a path's
        {std::string("/setup") + '\0', ""},
        {std::string(1, '\0'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 40));
        EXPECT_EQ(Handed(c.bytes), c.path);
    }
    EXPECT_EQ(HandedPath(nullptr, 10), "");
    // Only the bytes received are read, not what follows them in memory.
    const char followed[] = "C:\\a.cfy\0X";
    EXPECT_EQ(HandedPath(followed, 9), "C:\\a.cfy");
}
