/*
 * Drives the main window's file commands from a test while a dialog driver answers what they show.
 * The Expect helpers queue answers on driver_ and return at once; the answers run later, inside
 * the command that brings up the dialogs. A test therefore queues them in the order the dialogs
 * come, sends the command, then calls Finish. OpenWritten prepares the shared Document and its
 * file, and ReadFacts reads the header back from disk, so memory and file can be checked apart.
 */
#include "app/program_records.h"
#include "document/document_key.h"
#include "wine/document/file_commands_fixture.h"

#include "app/program_records.h"
#include "document/account_document.h"
#include "document/store/cipher.h"
#include "document/document_file.h"
#include "resources/resource_ids.h"
#include "wine/document/document_fixture.h"

#include <cstring>

const char kOpenCaption[] = "Open Password File";
const char kSaveCaption[] = "Save Password File As";

HWND FileNameField(const DialogView& dialog) {
    if (HWND edit = dialog.Item(0x480))
        return edit;
    HWND field = dialog.Item(0x47C);
    // ComboBoxEx32, then its combo box, then the edit.
    for (int depth = 0; field && depth < 2; ++depth)
        field = GetWindow(field, GW_CHILD);
    // A failed EXPECT does not stop the test, so the callers go on with a null window.
    EXPECT_TRUE(field) << "no file-name field";
    return field;
}

std::string FileNameText(const DialogView& dialog) {
    return WindowText(FileNameField(dialog));
}

void TypeFileName(const DialogView& dialog, const std::string& path) {
    EXPECT_TRUE(SetWindowTextA(FileNameField(dialog), path.c_str()));
}

void FileCommandsTest::SetUp() {
    MainWindowTest::SetUp();
    Create();
}

void FileCommandsTest::Command(unsigned command) {
    // SendMessageA returns after the command and its modal dialogs are done, so answers queued
    // later would come too late.
    SendMessageA(window_, WM_COMMAND, command, 0);
}

void FileCommandsTest::OpenWritten(const std::string& path, uint32_t count, const char* password) {
    std::vector<AccountRecord> records;
    for (uint32_t i = 0; i < count; ++i)
        records.push_back(SampleRecord(i));
    LoadAccounts(records, 0);
    snprintf(Document.fileName, sizeof Document.fileName, "%s", path.c_str());
    Document.header.passwordDigest = PasswordDigest(password);
    // The name and digest are set before this, since the write takes both from Document. A failed
    // ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(WriteDocument(window_, Document, ProgramKey, ProgramSettings.dialogPositions));
}

void FileCommandsTest::ExpectFileDialog(const char* caption, const std::string& path) {
    // The path is captured by value because the lambda runs after this helper has returned.
    driver_.Expect(caption, [path](DialogView& dialog) {
        TypeFileName(dialog, path);
        dialog.Press(IDOK);
    });
}

void FileCommandsTest::ExpectCancel(const std::string& caption) {
    driver_.Expect(caption, [](DialogView& dialog) { dialog.Press(IDCANCEL); });
}

void FileCommandsTest::ExpectEnterPassword(const std::string& password) {
    driver_.Expect("Document Access Password", [password](DialogView& dialog) {
        dialog.SetText(101, password);
        dialog.Press(IDOK);
    });
}

void FileCommandsTest::ExpectSetPassword(const std::string& password) {
    driver_.Expect("Set Document Access Password", [password](DialogView& dialog) {
        dialog.SetText(101, password);
        dialog.SetText(102, password);
        dialog.Press(IDOK);
    });
    // A set password is confirmed by a box, so one call here answers two windows.
    ExpectBox("Password Assigned", IDOK);
}

void FileCommandsTest::ExpectBox(const std::string& caption, int button, std::string* text) {
    driver_.Expect(caption, [button, text](DialogView& box) {
        // The text is filled in when the box comes up, so the string must outlive the command.
        if (text)
            *text = box.Text(IDC_BOX_TEXT);
        box.Press(button);
    });
}

std::string FileCommandsTest::ListEntries() const {
    HWND list = Item(IDC_ACCOUNT_LIST);
    std::string entries;
    const LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        entries += (i ? "|" : "") + ListEntryText(list, i);
    }
    return entries;
}

bool FileCommandsTest::ListEnabled() const {
    return IsWindowEnabled(Item(IDC_ACCOUNT_LIST)) != FALSE;
}

FileFacts ReadFacts(const std::string& path) {
    std::string bytes = ReadWholeFile(path);
    FileFacts facts = {bytes.size(), 0, 0, 0, 0, 0};
    // A file shorter than the 16 bytes read here keeps its real size and zeros in the other
    // fields.
    if (bytes.size() >= 16) {
        memcpy(&facts.signature, &bytes[0], 4);
        memcpy(&facts.major, &bytes[4], 2);
        memcpy(&facts.minor, &bytes[6], 2);
        memcpy(&facts.digest, &bytes[8], 4);
        memcpy(&facts.count, &bytes[12], 4);
    }
    return facts;
}
