/*
 * Gives the account tests their window, their ways to act on it and their ways to read it back.
 * Actions go in as WM_COMMAND messages sent to window_, so they are finished when the helper
 * returns; results come from the controls and from the global Document.
 */
#include "account_fixture.h"

#include "document/account_document.h"
#include "app/program_records.h"
#include "document/document_key.h"
#include "document/store/cipher.h"
#include "document/document_file.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "wine/support/dialog_driver.h"

#include <cstdio>
#include <cstring>

void AccountTest::SetUp() {
    MainWindowTest::SetUp();
    Create();
}

std::vector<std::string> AccountTest::ListNames() const {
    std::vector<std::string> names;
    HWND list = Item(IDC_ACCOUNT_LIST);
    LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    // With only "No Selection" in the list the count is 1 and the result is empty.
    for (LRESULT i = 1; i < count; ++i) {
        names.push_back(ListEntryText(list, i));
    }
    return names;
}

int AccountTest::ListSelection() const {
    return static_cast<int>(SendMessageA(Item(IDC_ACCOUNT_LIST), CB_GETCURSEL, 0, 0));
}

std::string AccountTest::FieldText(int id) const {
    return WindowText(Item(id));
}

void AccountTest::UserSelects(int entry) {
    SendMessageA(Item(IDC_ACCOUNT_LIST), CB_SETCURSEL, entry, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE of its own, so the notification a user's choice would
    // cause is sent here.
    SendMessageA(window_, WM_COMMAND, MAKEWPARAM(IDC_ACCOUNT_LIST, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Item(IDC_ACCOUNT_LIST)));
}

void AccountTest::Command(unsigned command) {
    SendMessageA(window_, WM_COMMAND, command, 0);
}

void AccountTest::ExpectSavedAndReadBack() {
    std::vector<AccountRecord> before(Document.records, Document.records + Document.recordCount);
    std::snprintf(Document.fileName, sizeof Document.fileName, "%s",
                  folder_.File("accounts.cfy").c_str());
    // The header and the read below must use the digest of the same text.
    Document.header.passwordDigest = PasswordDigest("pass");
    ASSERT_EQ(WriteDocument(window_, Document, ProgramKey, ProgramSettings.dialogPositions), 1);
    // Overwriting the table makes sure that a record the reader skips cannot match the copy in
    // before.
    std::memset(Document.records, 0x5A, sizeof Document.records);
    Document.recordCount = 0;
    DialogDriver driver;
    ASSERT_EQ(ReadDocumentWithDigest(window_, Document, ProgramKey, ProgramSettings.options,
                                     PasswordDigest("pass")),
              1);
    driver.Finish();
    ASSERT_EQ(Document.recordCount, before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(std::memcmp(&Document.records[i], &before[i], sizeof before[i]), 0)
            << "record " << i << " (" << before[i].accountName << ")";
}

std::string Repeat(char c, size_t count) {
    return std::string(count, c);
}

std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr))
        return "<cannot open>";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            // The memory belongs to the clipboard, so the text is copied before the unlock and is
            // not freed.
            text = bytes;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}
