// After a session that types a password and keeps an account, neither is
// anywhere at rest in the clear: not in the registry the program writes, not
// in any file beside the document (the document itself is enciphered).
#include "document/account_document.h"
#include "app/program_records.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "wine/document/file_commands_fixture.h"
#include "wine/support/memory_scan.h"

#include <string>
#include <vector>

namespace {

bool Holds(const std::string& bytes, const std::string& scrambled) {
    return bytes.find(Scramble(scrambled)) != std::string::npos;
}

// Every value below the key, as raw bytes, gathered recursively.
void GatherValues(HKEY key, std::string& into) {
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof name;
        std::vector<unsigned char> data(65536);
        DWORD dataSize = static_cast<DWORD>(data.size());
        if (RegEnumValueA(key, i, name, &nameSize, nullptr, nullptr, data.data(), &dataSize) !=
            ERROR_SUCCESS)
            break;
        into.append(reinterpret_cast<const char*>(data.data()), dataSize);
    }
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof name;
        if (RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        HKEY child;
        if (RegOpenKeyExA(key, name, 0, KEY_READ, &child) == ERROR_SUCCESS) {
            GatherValues(child, into);
            RegCloseKey(child);
        }
    }
}

} // namespace

TEST_F(FileCommandsTest, NoPasswordOrAccountIsStoredInTheClear) {
    const std::string password = Scramble("Qx-unique-access-7731");
    const std::string secret = Scramble("Zv-unique-account-secret-9920");
    const std::string path = folder_.File("at rest.cfy");

    // A document saved under a new name and the typed password (not New,
    // whose counter another test owns), an account kept in it.
    OpenWritten(folder_.File("start.cfy"), 0, "start");
    DeleteFileA(folder_.File("start.cfy").c_str());
    ExpectFileDialog(kSaveCaption, path);
    driver_.Expect("Set Document Access Password", [&](DialogView& dialog) {
        dialog.SetText(101, Scramble(password));
        dialog.SetText(102, Scramble(password));
        dialog.Press(IDOK);
    });
    ExpectBox("Password Assigned", IDOK);
    Command(IDM_SAVE_AS);
    driver_.Finish();
    ASSERT_TRUE(Document.loaded);
    Document.recordCount = 1;
    snprintf(Document.records[0].accountName, sizeof Document.records[0].accountName, "Bank");
    snprintf(Document.records[0].password, sizeof Document.records[0].password, "%s",
             Scramble(secret).c_str());
    Document.modified = 1;
    Command(IDM_SAVE);
    Document.modified = 1;
    Command(IDM_SAVE); // a second save leaves a backup beside the document
    SaveSettings(ProgramSettings);

    std::string registry;
    GatherValues(HKEY_CURRENT_USER, registry);
    GatherValues(HKEY_LOCAL_MACHINE, registry);
    EXPECT_FALSE(Holds(registry, password)) << "the password is in the registry";
    EXPECT_FALSE(Holds(registry, secret)) << "an account's password is in the registry";

    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folder_.File("*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    int files = 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        ++files;
        const std::string bytes = ReadWholeFile(folder_.File(found.cFileName));
        EXPECT_FALSE(Holds(bytes, password)) << found.cFileName;
        EXPECT_FALSE(Holds(bytes, secret)) << found.cFileName;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    EXPECT_EQ(files, 2) << "the document and its backup, nothing else";
}
