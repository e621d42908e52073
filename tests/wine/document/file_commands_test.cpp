// New, Open, Save As, Close, File Password and Read Only on the real main
// window, through the real common dialogs and real files.
#include "app/program_records.h"
#include "document/account_document.h"
#include "document/document_file.h"
#include "document/store/cipher.h"
#include "document/file_commands.h"
#include "resources/resource_ids.h"
#include "win/file_checks.h"
#include "wine/document/document_fixture.h"
#include "wine/document/file_commands_fixture.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cstring>

namespace {

std::string FolderShown(const DialogView& dialog) {
    // The buffer starts empty, so a dialog that does not answer the message gives an empty string.
    char folder[MAX_PATH] = "";
    SendMessageA(dialog.get(), CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
    return folder;
}

// The temporary folder's path ends in a backslash and the dialog's does not. The string must not
// be empty, as pop_back needs a character to remove.
std::string WithoutSlash(std::string folder) {
    folder.pop_back();
    return folder;
}

bool SameRecords(const std::vector<AccountRecord>& expected) {
    // The counts are compared first, so memcmp looks at as many records as Document holds. It
    // compares whole records byte for byte, so a change behind the end of a text counts too.
    return Document.recordCount == expected.size() &&
           memcmp(Document.records, expected.data(), expected.size() * sizeof expected[0]) == 0;
}

} // namespace

// The new-document counter lives as long as the process, so this is the one
// test that uses New.
TEST_F(FileCommandsTest, NewProposesNew1ThenNew2AndCancelLeavesNoDocument) {
    const std::string last = folder_.File("last.cfy");
    // No document is open yet, and last.cfy is not created. The name alone gives the dialog its
    // starting folder.
    snprintf(Document.fileName, sizeof Document.fileName, "%s", last.c_str());
    // Typed without an extension, so that the file found as first.cfy below proves the dialog
    // added it.
    const std::string first = folder_.File("first");
    driver_.Expect(kSaveCaption, [&](DialogView& dialog) {
        EXPECT_EQ(FileNameText(dialog), "New1");
        EXPECT_EQ(FolderShown(dialog), WithoutSlash(folder_.Path()));
        TypeFileName(dialog, first);
        dialog.Press(IDOK);
    });
    // Queued after the save dialog because the password is asked once the file name is known.
    ExpectSetPassword("first pass");
    Command(IDM_NEW);
    driver_.Finish();

    // The default extension is added, and the empty document is on disk.
    const FileFacts facts = ReadFacts(first + ".cfy");
    // The header alone takes 256 bytes; an empty document has no record area after it.
    EXPECT_EQ(facts.size, 256u);
    EXPECT_EQ(facts.signature, kDocumentSignature);
    EXPECT_EQ(facts.major, 3);
    EXPECT_EQ(facts.minor, 5);
    EXPECT_EQ(facts.digest, PasswordDigest("first pass"));
    EXPECT_EQ(facts.count, 0u);
    EXPECT_EQ(std::string(Document.fileName), first + ".cfy");
    EXPECT_TRUE(Document.loaded);
    EXPECT_FALSE(Document.modified);
    EXPECT_EQ(WindowText(window_), "first - Cofferly");
    EXPECT_EQ(ListEntries(), "No Selection");
    EXPECT_TRUE(ListEnabled());

    // The second proposal is New2 in the folder of the document now open;
    // Cancel leaves no document, the list disabled, and the name kept.
    DialogDriver again;
    again.Expect(kSaveCaption, [&](DialogView& dialog) {
        EXPECT_EQ(FileNameText(dialog), "New2");
        dialog.Press(IDCANCEL);
    });
    Command(IDM_NEW);
    again.Finish();
    EXPECT_FALSE(Document.loaded);
    EXPECT_EQ(std::string(Document.fileName), first + ".cfy");
    EXPECT_EQ(ListEntries(), "No Selection");
    EXPECT_FALSE(ListEnabled());
    EXPECT_EQ(WindowText(window_), "Cofferly");
}

TEST_F(FileCommandsTest, SaveAsAlwaysAsksANewPasswordAndReplacesAnExistingFile) {
    OpenWritten(folder_.File("old.cfy"), 3, "old pass");
    // A copy taken before the save, to compare with what the file holds afterwards.
    const std::vector<AccountRecord> records(Document.records, Document.records + 3);

    // A cancelled password keeps the name and the digest.
    const std::string renamed = folder_.File("renamed.cfy");
    // The name is accepted and the password then cancelled, so the command has a new name in hand
    // when it stops. Neither the name nor a file may remain of it.
    ExpectFileDialog(kSaveCaption, renamed);
    ExpectCancel("Set Document Access Password");
    Command(IDM_SAVE_AS);
    driver_.Finish();
    EXPECT_EQ(std::string(Document.fileName), folder_.File("old.cfy"));
    EXPECT_EQ(Document.header.passwordDigest, PasswordDigest("old pass"));
    EXPECT_FALSE(FileExists(renamed.c_str()));

    // Onto an existing, longer file: the dialog asks, and the file is
    // replaced whole with the new password.
    ASSERT_TRUE(WriteWholeFile(renamed, std::string(9000, 'x')));
    DialogDriver driver;
    driver.Expect(kSaveCaption, [&](DialogView& dialog) {
        TypeFileName(dialog, renamed);
        dialog.Press(IDOK);
    });
    // The question about replacing the file has the same caption as the save dialog, so that
    // caption is expected twice in a row.
    driver.Expect(kSaveCaption, [](DialogView& question) { question.Press(IDYES); });
    // Spelled out here because ExpectSetPassword queues on driver_ and not on this local driver.
    driver.Expect("Set Document Access Password", [](DialogView& dialog) {
        dialog.SetText(101, "new pass");
        dialog.SetText(102, "new pass");
        dialog.Press(IDOK);
    });
    driver.Expect("Password Assigned", [](DialogView& box) { box.Press(IDOK); });
    Command(IDM_SAVE_AS);
    driver.Finish();

    const FileFacts facts = ReadFacts(renamed);
    // Three records of 1024 bytes after the header make 3328 bytes. Had the old file been written
    // over in place, its 9000 bytes would still show in the size.
    EXPECT_EQ(facts.size, 256u + 3 * 1024);
    EXPECT_EQ(facts.digest, PasswordDigest("new pass"));
    EXPECT_EQ(facts.count, 3u);
    EXPECT_EQ(std::string(Document.fileName), renamed);
    EXPECT_EQ(WindowText(window_), "renamed - Cofferly");
    // Read back from disk with the new digest, so records still enciphered under the old password
    // would not match.
    const std::vector<AccountRecord> written =
        ClassicFileRecords(ReadWholeFile(renamed), PasswordDigest("new pass"));
    ASSERT_EQ(written.size(), records.size());
    EXPECT_TRUE(SameTexts(written.data(), records.data(), records.size()));
}

TEST_F(FileCommandsTest, OpenAsksFileModifiedFirstAndCancelThereShowsNoDialog) {
    const std::string other = folder_.File("other.cfy");
    // The file to be opened later is written first, because OpenWritten leaves Document on the
    // last file it wrote, here current.cfy.
    OpenWritten(other, 2, "other");
    OpenWritten(folder_.File("current.cfy"), 1, "current");
    Document.modified = 1;

    std::string text;
    // The open dialog is not expected: Cancel in this box must end the command before it comes.
    ExpectBox("File Modified", IDCANCEL, &text);
    Command(IDM_OPEN);
    driver_.Finish();
    EXPECT_EQ(text, "File: '" + folder_.File("current.cfy") +
                        "'\r\rThis document has been modified or edited.\r"
                        "Do you want to save the changes before closing?");
    EXPECT_TRUE(Document.modified);
    EXPECT_EQ(std::string(Document.fileName), folder_.File("current.cfy"));

    // With AutoSave the changes are written without a question; the read
    // only box of the dialog carries over to the document.
    Document.autoSave = 1;
    // Document.modified is still 1 from the cancelled try, so this edit counts as unsaved. The
    // sample names start with 'A', so a 'Z' on disk can come only from here.
    Document.records[0].accountName[0] = 'Z';
    DialogDriver driver;
    driver.Expect(kOpenCaption, [&](DialogView& dialog) {
        EXPECT_EQ(FolderShown(dialog), WithoutSlash(folder_.Path()));
        SendDlgItemMessageA(dialog.get(), 0x410, BM_SETCHECK, BST_CHECKED, 0);
        TypeFileName(dialog, other);
        dialog.Press(IDOK);
    });
    // This is the password of other.cfy; current.cfy is saved with the digest already in Document
    // and asks nothing.
    driver.Expect("Document Access Password", [](DialogView& dialog) {
        dialog.SetText(101, "other");
        dialog.Press(IDOK);
    });
    Command(IDM_OPEN);
    driver.Finish();
    EXPECT_EQ(std::string(Document.fileName), other);
    EXPECT_EQ(Document.recordCount, 2u);
    EXPECT_TRUE(Document.readOnly);
    EXPECT_EQ(WindowText(window_), "other - Cofferly");
    EXPECT_EQ(ListEntries(), "No Selection|Account 0|Account 1");
    const std::string saved = ReadWholeFile(folder_.File("current.cfy"));
    // One record follows the header: 256 + 1024 = 1280 bytes.
    ASSERT_EQ(saved.size(), 256u + 1024);
    std::string area = saved.substr(256);
    // Deciphers the record area in place, without the header, which is not enciphered. The account
    // name comes first in a record, so area[0] is its first letter.
    RecordCipher(&area[0], area.size(), PasswordDigest("current"), CipherDirection::Decipher);
    EXPECT_EQ(area[0], 'Z') << "AutoSave wrote the change before opening";
}

// Every damaged or unreadable file gives its one message; the document
// that was open stays, with its digest and read-only state.
TEST_F(FileCommandsTest, HostileFilesOpenedOverADocumentLeaveItAsItWas) {
    const std::string current = folder_.File("current.cfy");
    OpenWritten(current, 2, "current");
    // Set by hand, so that a failed open that resets the flag shows below.
    Document.readOnly = 1;
    const std::vector<AccountRecord> records(Document.records, Document.records + 2);
    const uint32_t digest = Document.header.passwordDigest;

    const std::string good =
        FileImage(3, 5, "pw", {CurrentRecord(SampleRecord(7)), CurrentRecord(SampleRecord(8))});
    std::string tooMany = good;
    // One more than the 1024 accounts a document may have. It goes to offset 12, where the header
    // keeps the count, while the file still holds two records.
    const uint32_t huge = 1025;
    memcpy(&tooMany[12], &huge, 4);
    // The two cut files differ in where they end. 256 + 1024 bytes keep the first of the two
    // records whole, and 256 + 1500 bytes keep 476 bytes of the second as well. The header still
    // lists two, so both must be reported as ending early.
    struct Case {
        const char* name;
        std::string bytes;
        const char* password;
        std::string message; // the start of the one error text
    } cases[] = {
        {"wrong signature", "\x01\x02\x03\x04" + good.substr(4), "pw",
         "Invalid file header signature detected"},
        {"wrong password", good, "not it", "Invalid document access password."},
        {"count above 1024", tooMany, "pw", "This document is damaged: its header lists 1025"},
        {"cut at a record boundary", good.substr(0, 256 + 1024), "pw",
         "This document is damaged: the file ends"},
        {"cut inside a record", good.substr(0, 256 + 1500), "pw",
         "This document is damaged: the file ends"},
        {"zero length", "", "pw", "Invalid file header signature detected"},
        {"held open without sharing", good, "pw", "Error detected opening this disk file"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder_.File("hostile" + std::to_string(++number) + ".cfy");
        ASSERT_TRUE(WriteWholeFile(path, c.bytes));
        HANDLE held = INVALID_HANDLE_VALUE;
        // Share mode 0 makes other opens of the file fail for as long as this handle is held,
        // which has to last until the command is over.
        if (std::string(c.name) == "held open without sharing")
            held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        std::string text;
        DialogDriver driver;
        driver.Expect(kOpenCaption, [&](DialogView& dialog) {
            TypeFileName(dialog, path);
            dialog.Press(IDOK);
        });
        // The password is expected in each case, even for the empty file and the wrong signature,
        // so the command asks for it before it reports anything about the file.
        driver.Expect("Document Access Password", [&](DialogView& dialog) {
            dialog.SetText(101, c.password);
            dialog.Press(IDOK);
        });
        driver.Expect("Cofferly", [&](DialogView& box) {
            text = box.Text(IDC_BOX_TEXT);
            box.Press(IDOK);
        });
        Command(IDM_OPEN);
        driver.Finish();
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        // With a start position of 0, rfind can match only at the beginning, so this checks that
        // the text starts with the path.
        EXPECT_EQ(text.rfind("File: " + path + "\r\r", 0), 0u) << text;
        // The message is searched for as a part, since the box may say more after it.
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        // From here on each check covers a part of the open document that a half-finished open
        // could have changed: name, digest, flags, records, list and caption.
        EXPECT_EQ(std::string(Document.fileName), current);
        EXPECT_EQ(Document.header.passwordDigest, digest);
        EXPECT_TRUE(Document.readOnly);
        EXPECT_TRUE(Document.loaded);
        EXPECT_TRUE(SameRecords(records));
        EXPECT_EQ(ListEntries(), "No Selection|Account 0|Account 1");
        EXPECT_EQ(WindowText(window_), "current - Cofferly");
    }

    // A folder typed into the dialog opens the folder, not a document.
    DialogDriver driver;
    driver.Expect(kOpenCaption, [&](DialogView& dialog) {
        TypeFileName(dialog, WithoutSlash(folder_.Path()));
        dialog.Press(IDOK);
    });
    // OK on a folder leaves the dialog up, so it is answered a second time under the same caption,
    // now with Cancel.
    driver.Expect(kOpenCaption, [](DialogView& dialog) { dialog.Press(IDCANCEL); });
    Command(IDM_OPEN);
    driver.Finish();
    EXPECT_EQ(std::string(Document.fileName), current);
    EXPECT_TRUE(SameRecords(records));
}

TEST_F(FileCommandsTest, FilePasswordIsRefusedWhileChangedAndRewritesAtOnce) {
    const std::string path = folder_.File("secret.cfy");
    OpenWritten(path, 1, "first");
    Document.modified = 1;
    Select(0); // renews the menu
    EXPECT_EQ(MenuState(IDM_FILE_PASSWORD) & MF_GRAYED, UINT(MF_GRAYED));
    // A message sent directly gets past the grayed menu item, so the command itself has to refuse.
    Command(IDM_FILE_PASSWORD); // no dialog comes
    EXPECT_EQ(ReadFacts(path).digest, PasswordDigest("first"));

    // Clears the flag by hand; nothing in the records was changed, so memory and file still agree.
    Document.modified = 0;
    driver_.Expect("Change Document Access Password", [](DialogView& dialog) {
        // Field 103 takes the present password, 101 and 102 the new one twice.
        dialog.SetText(103, "first");
        dialog.SetText(101, "second");
        dialog.SetText(102, "second");
        dialog.Press(IDOK);
    });
    ExpectBox("New Password Assigned", IDOK);
    Command(IDM_FILE_PASSWORD);
    driver_.Finish();
    // The file has the new digest without a save command in between, and Document must agree with
    // it, or the next save would put the old password back.
    EXPECT_EQ(ReadFacts(path).digest, PasswordDigest("second"));
    EXPECT_EQ(Document.header.passwordDigest, PasswordDigest("second"));

    // Cancel keeps the digest and the file.
    DialogDriver driver;
    driver.Expect("Change Document Access Password",
                  [](DialogView& dialog) { dialog.Press(IDCANCEL); });
    Command(IDM_FILE_PASSWORD);
    driver.Finish();
    EXPECT_EQ(ReadFacts(path).digest, PasswordDigest("second"));
    EXPECT_EQ(Document.header.passwordDigest, PasswordDigest("second"));
}

TEST_F(FileCommandsTest, ReadOnlyTogglesOnAWritableFileAndStaysOnAProtectedOne) {
    const std::string path = folder_.File("ro.cfy");
    OpenWritten(path, 1, "pw");
    Command(IDM_READ_ONLY);
    EXPECT_TRUE(Document.readOnly);
    EXPECT_EQ(MenuState(IDM_READ_ONLY) & MF_CHECKED, UINT(MF_CHECKED));
    Command(IDM_READ_ONLY);
    EXPECT_FALSE(Document.readOnly);

    // Turned on while the file is still writable. The next toggle then tries to turn it off on a
    // protected file, which is what must be refused.
    Command(IDM_READ_ONLY);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    std::string text;
    ExpectBox("Cofferly", IDOK, &text);
    Command(IDM_READ_ONLY);
    driver_.Finish();
    // Lifted before the close below, so that a write made there by mistake would succeed and be
    // seen in the file.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(text, "File: " + path +
                        "\r\rThis disk file is write-protected on the drive\r"
                        "No editing is allowed for this document.");
    EXPECT_TRUE(Document.readOnly);

    // A read-only document that was changed before closes without a
    // question, its changes dropped.
    Document.modified = 1;
    Document.records[0].accountName[0] = 'Q';
    // No answer is queued, as a read-only document must close without a box although modified is
    // set.
    Command(IDM_CLOSE);
    EXPECT_FALSE(Document.loaded);
    std::string area = ReadWholeFile(path).substr(256);
    RecordCipher(&area[0], area.size(), PasswordDigest("pw"), CipherDirection::Decipher);
    EXPECT_NE(area[0], 'Q');
}

TEST_F(FileCommandsTest, AutoSaveCloseWhoseWriteFailsIsRefused) {
    const std::string path = folder_.File("locked.cfy");
    OpenWritten(path, 1, "pw");
    Document.modified = 1;
    Document.autoSave = 1;
    // Protects the disk file but does not set Document.readOnly, so the close still tries to save
    // and meets the error.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    std::string text;
    ExpectBox("Cofferly", IDOK, &text);
    Command(IDM_CLOSE);
    driver_.Finish();
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_NE(text.find("Error detected opening this disk file"), std::string::npos) << text;
    // The failed write must leave the document open and marked as changed, or the edit would be
    // lost with it.
    EXPECT_TRUE(Document.loaded);
    EXPECT_TRUE(Document.modified);
    EXPECT_EQ(WindowText(window_), "locked - Cofferly");
}

TEST_F(FileCommandsTest, SaveChangesAnswersYesNoAndCancel) {
    const std::string path = folder_.File("asked.cfy");
    struct Case {
        const char* name;
        int button;
        bool closed;
        bool written;
    } cases[] = {
        {"Yes saves, then closes", IDYES, true, true},
        {"No drops the changes", IDNO, true, false},
        {"Cancel keeps the document", IDCANCEL, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the file afresh for each case. The Yes case leaves a 'Y' on disk, which would
        // make the No case after it look as if it had saved.
        OpenWritten(path, 1, "pw");
        Document.modified = 1;
        Document.records[0].accountName[0] = 'Y';
        DialogDriver driver;
        driver.Expect("File Modified", [&](DialogView& box) {
            EXPECT_TRUE(box.IsDefaultButton(IDYES));
            EXPECT_TRUE(box.HasIcon(IDC_BOX_ICON));
            EXPECT_TRUE(box.IsTopMost());
            box.Press(c.button);
        });
        Command(IDM_CLOSE);
        driver.Finish();
        EXPECT_EQ(Document.loaded == 0, c.closed);
        std::string area = ReadWholeFile(path).substr(256);
        RecordCipher(&area[0], area.size(), PasswordDigest("pw"), CipherDirection::Decipher);
        EXPECT_EQ(area[0] == 'Y', c.written);
        // After Cancel the document is still open and changed; clearing the flag keeps a later
        // close from asking again.
        Document.modified = 0;
    }
}

// The README's sample opens with the password it gives.
TEST_F(FileCommandsTest, SampleDocumentOpensWithItsPassword) {
    // Wine maps drive Z: to the root of the host's file system. The source folder is a string
    // literal joined at compile time, and its slashes become backslashes for the dialog.
    std::string sample = "Z:" COFFERLY_SOURCE_DIR "/docs/sample.cfy";
    for (char& c : sample)
        c = c == '/' ? '\\' : c;
    ExpectFileDialog(kOpenCaption, sample);
    ExpectEnterPassword("sample");
    Command(IDM_OPEN);
    driver_.Finish();
    EXPECT_TRUE(Document.loaded);
    EXPECT_EQ(Document.recordCount, 12u);
    EXPECT_STREQ(Document.records[0].accountName, "Bank - Lakeside Savings");
    EXPECT_EQ(WindowText(window_), "sample - Cofferly");
}

// From the toolbar: the open dialog comes at its remembered place, kept 35
// pixels inside the screen, and OK remembers where it was.
TEST_F(FileCommandsTest, ToolbarOpenPlacesTheDialogWhereItWasLeft) {
    const std::string path = folder_.File("placed.cfy");
    OpenWritten(path, 1, "pw");
    // Far outside the screen, so the dialog has to be pulled back. The checks below need a screen
    // less than 5035 pixels wide and high.
    ProgramSettings.dialogPositions.getFileDialog = {5000, 5000, 0, 0, 1};
    RECT shownAt = {};
    driver_.Expect(kOpenCaption, [&](DialogView& dialog) {
        shownAt = dialog.WindowRect();
        TypeFileName(dialog, path);
        dialog.Press(IDOK);
    });
    ExpectEnterPassword("pw");
    HWND toolbar = Item(IDC_TOOLBAR);
    RECT button;
    // TB_GETRECT takes the command number, not the button's index, and answers in the toolbar's
    // client coordinates, which the mouse messages below use too.
    SendMessageA(toolbar, TB_GETRECT, IDM_OPEN, reinterpret_cast<LPARAM>(&button));
    const LPARAM at =
        MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    // Press and release at the same point inside the button make the toolbar send its command, as
    // a real click would.
    SendMessageA(toolbar, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(toolbar, WM_LBUTTONUP, 0, at);
    Pump(50);
    driver_.Finish();
    // On a screen 1024 pixels wide the dialog's left edge comes to 1024 - 35 = 989.
    EXPECT_EQ(shownAt.left, GetSystemMetrics(SM_CXSCREEN) - 35);
    EXPECT_EQ(shownAt.top, GetSystemMetrics(SM_CYSCREEN) - 35);
    EXPECT_EQ(ProgramSettings.dialogPositions.getFileDialog.left, shownAt.left);
    EXPECT_EQ(ProgramSettings.dialogPositions.getFileDialog.top, shownAt.top);
    EXPECT_TRUE(Document.loaded);
}

// The save dialog keeps a place of its own, apart from the open dialog's.
TEST_F(FileCommandsTest, SaveAsPlacesTheDialogWhereItWasLeft) {
    OpenWritten(folder_.File("first.cfy"), 1, "pw");
    // A place well inside the screen and unlike the save dialog's, so that a mix-up of the two
    // shows in the last check.
    ProgramSettings.dialogPositions.getFileDialog = {10, 10, 0, 0, 1};
    ProgramSettings.dialogPositions.putFileDialog = {5000, 5000, 0, 0, 1};
    RECT shownAt = {};
    driver_.Expect(kSaveCaption, [&](DialogView& dialog) {
        shownAt = dialog.WindowRect();
        TypeFileName(dialog, folder_.File("second.cfy"));
        dialog.Press(IDOK);
    });
    ExpectSetPassword("second");
    Command(IDM_SAVE_AS);
    driver_.Finish();
    EXPECT_EQ(shownAt.left, GetSystemMetrics(SM_CXSCREEN) - 35);
    EXPECT_EQ(shownAt.top, GetSystemMetrics(SM_CYSCREEN) - 35);
    EXPECT_EQ(ProgramSettings.dialogPositions.putFileDialog.left, shownAt.left);
    EXPECT_EQ(ProgramSettings.dialogPositions.putFileDialog.top, shownAt.top);
    EXPECT_EQ(ProgramSettings.dialogPositions.getFileDialog.left, 10);
}

// Stopped writers' temporaries are looked for at the first save of a file
// opened and after a save that failed, not at every save.
TEST_F(FileCommandsTest, StaleTemporariesAreClearedOnceAFileIsOpenedAndAfterAFailedSave) {
    const std::string path = folder_.File("mine.cfy");
    const std::string stale = folder_.File("~cfy00c0ffee.tmp");
    const auto planted = [&] {
        return GetFileAttributesA(stale.c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    // This writes the file once, so the first save's search is over before the stale file is
    // planted.
    OpenWritten(path, 1, "pw");
    ASSERT_TRUE(WriteWholeFile(stale, ""));
    ASSERT_TRUE(WriteDocument(window_, Document, ProgramKey, ProgramSettings.dialogPositions));
    EXPECT_TRUE(planted()) << "looked for again at a later save";

    // Reading the file makes the next save search again, though the stale file has been there all
    // along.
    ASSERT_TRUE(ReadDocumentWithDigest(window_, Document, ProgramKey, ProgramSettings.options,
                                       PasswordDigest("pw")));
    ASSERT_TRUE(WriteDocument(window_, Document, ProgramKey, ProgramSettings.dialogPositions));
    EXPECT_FALSE(planted()) << "not looked for after the file was opened";

    ASSERT_TRUE(WriteWholeFile(stale, ""));
    // Makes the save below fail, with one error box.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    ExpectBox("Cofferly", IDOK);
    EXPECT_FALSE(WriteDocument(window_, Document, ProgramKey, ProgramSettings.dialogPositions));
    driver_.Finish();
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The failed save leaves the stale file where it is; it is the next save that searches. The
    // protection must be lifted first, or that save would fail too.
    ASSERT_TRUE(planted());
    ASSERT_TRUE(WriteDocument(window_, Document, ProgramKey, ProgramSettings.dialogPositions));
    EXPECT_FALSE(planted()) << "not looked for after a failed save";
}
