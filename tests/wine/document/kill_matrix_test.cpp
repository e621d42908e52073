// A write ended by TerminateProcess at each of its steps, in a process of
// its own (wine_stopping_writer): the document on disk is the old one or the
// new one byte for byte, and the next write leaves no temporary file.
#include "app/program_records.h"
#include "wine/document/document_fixture.h"
#include "wine/support/shell_fixture.h"
#include "wine/support/temp_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr DWORD kStoppedExit = 77;

std::string WriterPath() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1) + "wine_stopping_writer.exe";
}

DWORD RunStoppingWriter(const std::string& path, const char* step) {
    DWORD code = 0;
    EXPECT_TRUE(RunPumping("\"" + WriterPath() + "\" \"" + path + "\" \"pass word\" " + step, 60000,
                           &code));
    return code;
}

std::vector<std::string> TemporariesIn(const std::string& folder) {
    std::vector<std::string> found;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "~cfy*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do
        found.push_back(entry.cFileName);
    while (FindNextFileA(search, &entry));
    FindClose(search);
    return found;
}

} // namespace

TEST(KillMatrix, AWriterEndedAtAnyStepLeavesTheOldOrTheNewDocumentAndNoTemporaryFile) {
    TempFolder folder;
    const std::string path = folder.File("a.cfy");
    const std::string before = FileImage(
        3, 5, "pass word", {CurrentRecord(SampleRecord(0)), CurrentRecord(SampleRecord(1))});
    // What the write makes when nothing stops it.
    ASSERT_TRUE(WriteWholeFile(path, before));
    ASSERT_EQ(RunStoppingWriter(path, "none"), 0u);
    const std::string after = ReadWholeFile(path);
    ASSERT_EQ(after.size(), before.size() + sizeof(ClassicAccountRecord));

    struct Case {
        const char* step;
        bool replaced;
    };
    const Case cases[] = {{"created", false},
                          {"mid-write", false},
                          {"flushed", false},
                          {"read-back", false},
                          {"replaced", true}};
    int clean = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_TRUE(WriteWholeFile(path, before));
        EXPECT_EQ(RunStoppingWriter(path, c.step), kStoppedExit);
        const bool whole = ReadWholeFile(path) == (c.replaced ? after : before);
        EXPECT_TRUE(whole);
        // Stopped before the rename, it left its temporary file.
        EXPECT_EQ(TemporariesIn(folder.Path()).size(), c.replaced ? 0u : 1u);
        // The next write clears what the stopped one left.
        ASSERT_TRUE(WriteWholeFile(path, before));
        ASSERT_EQ(RunStoppingWriter(path, "none"), 0u);
        EXPECT_EQ(ReadWholeFile(path), after);
        const bool tidy = TemporariesIn(folder.Path()).empty();
        EXPECT_TRUE(tidy) << TemporariesIn(folder.Path()).front();
        clean += whole && tidy;
    }
    printf("kill matrix: %zu cases tried, %d handled cleanly\n", std::size(cases), clean);
}
