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
#include <cstring>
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

TEST(KillMatrix, AWriterEndedAtAnyStepLeavesTheOldOrTheNewDocumentAndBackupAndNoTemporaryFile) {
    TempFolder folder;
    const std::string path = folder.File("a.cfy");
    const std::string backup = folder.File("Backup of a.cfy");
    const std::string older = FileImage(3, 5, "pass word", {CurrentRecord(SampleRecord(2))});
    const std::string before = FileImage(
        3, 5, "pass word", {CurrentRecord(SampleRecord(0)), CurrentRecord(SampleRecord(1))});
    // What the write makes when nothing stops it.
    ASSERT_TRUE(WriteWholeFile(path, before));
    ASSERT_EQ(RunStoppingWriter(path, "none"), 0u);
    const std::string after = ReadWholeFile(path);
    ASSERT_EQ(after.size(), before.size() + sizeof(ClassicAccountRecord));

    // The backup goes first, through a temporary file of its own.
    struct Case {
        const char* step;
        bool replaced;
        bool backedUp;
    };
    const Case cases[] = {{"backup-created", false, false}, {"backup-mid-write", false, false},
                          {"backup-flushed", false, false}, {"backup-read-back", false, false},
                          {"backup-replaced", false, true}, {"created", false, true},
                          {"mid-write", false, true},       {"flushed", false, true},
                          {"read-back", false, true},       {"replaced", true, true}};
    int clean = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_TRUE(WriteWholeFile(path, before));
        ASSERT_TRUE(WriteWholeFile(backup, older));
        EXPECT_EQ(RunStoppingWriter(path, c.step), kStoppedExit);
        const bool whole = ReadWholeFile(path) == (c.replaced ? after : before) &&
                           ReadWholeFile(backup) == (c.backedUp ? before : older);
        EXPECT_TRUE(whole);
        // Stopped before a rename, it left that temporary file.
        const bool renamed = c.replaced || !strcmp(c.step, "backup-replaced");
        EXPECT_EQ(TemporariesIn(folder.Path()).size(), renamed ? 0u : 1u);
        // The next write clears what the stopped one left.
        ASSERT_TRUE(WriteWholeFile(path, before));
        ASSERT_EQ(RunStoppingWriter(path, "none"), 0u);
        EXPECT_EQ(ReadWholeFile(path), after);
        EXPECT_EQ(ReadWholeFile(backup), before);
        const bool tidy =
            TemporariesIn(folder.Path()).empty() &&
            GetFileAttributesA((path + ".cfylock").c_str()) == INVALID_FILE_ATTRIBUTES;
        EXPECT_TRUE(tidy) << TemporariesIn(folder.Path()).front();
        clean += whole && tidy;
    }
    printf("kill matrix: %zu cases tried, %d handled cleanly\n", std::size(cases), clean);
}
