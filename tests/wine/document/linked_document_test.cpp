// A document reached through a host symbolic link: the window's save writes
// the file the link points to and leaves the link a link. Wine 8 has no
// links of its own (CreateSymbolicLinkA returns TRUE and makes nothing), so
// the host's ln makes them.
#include "app/program_records.h"
#include "document/account_document.h"
#include "document/store/cipher.h"
#include "resources/resource_ids.h"
#include "wine/document/document_fixture.h"
#include "wine/document/file_commands_fixture.h"

#include <cstring>
#include <vector>

namespace {

std::string UnixPath(const std::string& path) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return "";
    wchar_t wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
    char* name = unixName(wide);
    if (!name)
        return "";
    std::string result = name;
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

// A host program's process handle cannot be waited for under Wine (it comes
// back null): wait until what it does can be seen.
bool RunOnHost(std::string command, bool (*done)(const std::string&), const std::string& path) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    if (process.hProcess)
        CloseHandle(process.hProcess);
    if (process.hThread)
        CloseHandle(process.hThread);
    for (int tries = 0; tries < 500; ++tries) {
        if (done(path))
            return true;
        Sleep(10);
    }
    return false;
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MakeHostLink(const std::string& target, const std::string& link) {
    return RunOnHost("Z:\\bin\\ln -s \"" + target + "\" \"" + UnixPath(link) + "\"", Exists, link);
}

// Wine cannot remove a host link: DeleteFileA deletes its target instead.
bool RemoveOnHost(const std::string& folder) {
    return RunOnHost(
        "Z:\\bin\\rm -rf \"" + UnixPath(folder) + "\"",
        [](const std::string& path) { return !Exists(path); }, folder);
}

// Volume and index of the file a path reaches.
uint64_t FileId(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info = {};
    GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return (static_cast<uint64_t>(info.dwVolumeSerialNumber) << 40) ^
           (static_cast<uint64_t>(info.nFileIndexHigh) << 32) ^ info.nFileIndexLow;
}

bool NoTemporariesIn(const std::string& folder) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "~cfy*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return true;
    FindClose(search);
    return false;
}

} // namespace

TEST_F(FileCommandsTest, SavingThroughALinkWritesItsTargetAndKeepsTheLink) {
    ASSERT_NE(UnixPath(folder_.Path()), "") << "not under Wine";
    const std::string real = folder_.File("real\\");
    const std::string links = folder_.File("links\\");
    ASSERT_TRUE(CreateDirectoryA(real.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(links.c_str(), nullptr));
    const std::string target = real + "a.cfy";
    struct Case {
        const char* name;
        std::string linkTarget; // as ln is given it
        std::string link;
        std::string opened; // the path the window opens
    } cases[] = {
        {"a link to the file", UnixPath(target), links + "link.cfy", links + "link.cfy"},
        {"a relative link", "../real/a.cfy", links + "relative.cfy", links + "relative.cfy"},
        {"a link to the folder", UnixPath(folder_.File("real")), links + "folder",
         links + "folder\\a.cfy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Command(IDM_CLOSE);
        OpenWritten(target, 2, "pw");
        ASSERT_TRUE(MakeHostLink(c.linkTarget, c.link));
        ASSERT_EQ(FileId(c.opened), FileId(target));

        DialogDriver driver;
        driver.Expect(kOpenCaption, [&](DialogView& dialog) {
            TypeFileName(dialog, c.opened);
            dialog.Press(IDOK);
        });
        driver.Expect("Document Access Password", [](DialogView& dialog) {
            dialog.SetText(101, "pw");
            dialog.Press(IDOK);
        });
        Command(IDM_OPEN);
        driver.Finish();
        ASSERT_EQ(std::string(Document.fileName), c.opened);
        // Twice: the second save finds the file as the first left it (a
        // question would be a stray box, and the document stay changed).
        for (char mark : {'L', 'M'}) {
            Document.records[1].accountName[0] = mark;
            Document.modified = 1;
            Command(IDM_SAVE);
            EXPECT_FALSE(Document.modified);
        }

        // The link still reaches the target, which holds the save.
        EXPECT_EQ(FileId(c.opened), FileId(target));
        const std::vector<AccountRecord> written =
            ClassicFileRecords(ReadWholeFile(target), PasswordDigest("pw"));
        ASSERT_EQ(written.size(), 2u);
        EXPECT_TRUE(SameTexts(written.data(), Document.records, 2));
        EXPECT_TRUE(NoTemporariesIn(real));
        EXPECT_TRUE(NoTemporariesIn(links));
    }
    Command(IDM_CLOSE);
    EXPECT_TRUE(RemoveOnHost(links));
}

// A link named like a temporary file of the store, beside the document:
// clearing stale temporaries must not delete the file it points to.
TEST_F(FileCommandsTest, ALinkNamedLikeAStaleTemporaryLeavesItsTargetAlone) {
    ASSERT_NE(UnixPath(folder_.Path()), "") << "not under Wine";
    const std::string links = folder_.File("links\\");
    ASSERT_TRUE(CreateDirectoryA(links.c_str(), nullptr));
    const std::string victim = folder_.File("victim.cfy");
    OpenWritten(victim, 1, "theirs");
    const std::string theirs = ReadWholeFile(victim);
    ASSERT_TRUE(MakeHostLink(UnixPath(victim), links + "~cfy0badf00d.tmp"));
    // A stale temporary of our own, which the save does clear.
    ASSERT_TRUE(WriteWholeFile(links + "~cfy00c0ffee.tmp", ""));

    Command(IDM_CLOSE);
    OpenWritten(links + "mine.cfy", 1, "pw");
    EXPECT_TRUE(ReadWholeFile(victim) == theirs) << "the link's target was deleted";
    EXPECT_TRUE(Exists(links + "~cfy0badf00d.tmp"));
    EXPECT_FALSE(Exists(links + "~cfy00c0ffee.tmp"));
    Command(IDM_CLOSE);
    EXPECT_TRUE(RemoveOnHost(links));
}
