// Another program changes or removes the open document before the window
// writes over it: Save, AutoSave on close and File Password ask first, and
// each answer of the question is held to what it promises, on the real
// main window, real boxes and files changed by another process.
#include "app/program_records.h"
#include "document/account_document.h"
#include "document/store/cipher.h"
#include "document/three_answer_box.h"
#include "resources/resource_ids.h"
#include "win/file_checks.h"
#include "wine/document/document_fixture.h"
#include "wine/document/file_commands_fixture.h"

#include <cstring>

namespace {

enum class Trigger { Save, AutoSaveClose, FilePassword };
enum class Outside { Rewritten, RewrittenTimeKept, Removed };

const char kPassword[] = "pw";
const char kChangedPassword[] = "changed";
const char kSaveAsPassword[] = "saved as";

std::string QuestionText(const std::string& path) {
    return "File: '" + path +
           "'\r\rThis document was changed outside Cofferly since it was opened.\r"
           "Saving now would overwrite that change.\r\rMerge the two, overwrite it, save yours "
           "under another\rname, or cancel and keep both as they are?";
}

// The file holds exactly these records under this digest.
bool Holds(const std::string& path, const std::vector<AccountRecord>& records, uint32_t digest) {
    const std::string bytes = ReadWholeFile(path);
    const FileFacts facts = ReadFacts(path);
    if (facts.digest != digest || facts.count != records.size() ||
        bytes.size() != sizeof(DocumentHeader) + records.size() * sizeof(ClassicAccountRecord))
        return false;
    const std::vector<AccountRecord> written = ClassicFileRecords(bytes, digest);
    return SameTexts(written.data(), records.data(), records.size());
}

FILETIME WriteTime(const std::string& path) {
    FILETIME time = {};
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    GetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
    return time;
}

void SetWriteTime(const std::string& path, const FILETIME& time) {
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
}

class ChangedOutsideTest : public FileCommandsTest {
  protected:
    // Written, then opened through the window, so that what is remembered
    // of the file comes from the read.
    void OpenThroughWindow(const std::string& path) {
        // Closed first: what a previous case left at the path is not ours.
        Command(IDM_CLOSE);
        OpenWritten(path, 2, kPassword);
        DialogDriver driver;
        driver.Expect(kOpenCaption, [path](DialogView& dialog) {
            TypeFileName(dialog, path);
            dialog.Press(IDOK);
        });
        driver.Expect("Document Access Password", [](DialogView& dialog) {
            dialog.SetText(101, kPassword);
            dialog.Press(IDOK);
        });
        Command(IDM_OPEN);
        driver.Finish();
        ASSERT_EQ(std::string(Document.fileName), path);
    }

    void RunCmd(const std::string& command) {
        DWORD code = 0;
        ASSERT_TRUE(RunPumping("cmd.exe /c " + command, 20000, &code));
        EXPECT_EQ(code, 0u) << command;
    }

    // Another process puts its own version in place: the same size, one
    // record's bytes different; returns those bytes.
    std::string ChangeOutside(const std::string& path, Outside how) {
        if (how == Outside::Removed) {
            RunCmd("del \"" + path + "\"");
            EXPECT_FALSE(FileExists(path.c_str()));
            return "";
        }
        std::string theirs = ReadWholeFile(path);
        theirs.back() ^= 0x5A;
        const std::string staged = folder_.File("theirs.bin");
        EXPECT_TRUE(WriteWholeFile(staged, theirs));
        const FILETIME was = WriteTime(path);
        RunCmd("copy /y \"" + staged + "\" \"" + path + "\" >nul");
        // A copy that keeps the size and the time (as some sync tools do):
        // only the bytes tell.
        if (how == Outside::RewrittenTimeKept)
            SetWriteTime(path, was);
        EXPECT_EQ(ReadWholeFile(path), theirs);
        return theirs;
    }
};

} // namespace

TEST_F(ChangedOutsideTest, EachWriteOverTheFileAsksAndEachAnswerKeepsItsPromise) {
    struct Case {
        const char* name;
        Trigger trigger;
        Outside outside;
        int button;
    } cases[] = {
        {"Save, Overwrite", Trigger::Save, Outside::Rewritten, IDYES},
        {"Save, Save As", Trigger::Save, Outside::Rewritten, IDNO},
        {"Save, Cancel", Trigger::Save, Outside::Rewritten, IDCANCEL},
        {"AutoSave on close, Overwrite", Trigger::AutoSaveClose, Outside::Rewritten, IDYES},
        {"AutoSave on close, Save As", Trigger::AutoSaveClose, Outside::Rewritten, IDNO},
        {"AutoSave on close, Cancel", Trigger::AutoSaveClose, Outside::Rewritten, IDCANCEL},
        {"File Password, Overwrite", Trigger::FilePassword, Outside::Rewritten, IDYES},
        {"File Password, Save As", Trigger::FilePassword, Outside::Rewritten, IDNO},
        {"File Password, Cancel", Trigger::FilePassword, Outside::Rewritten, IDCANCEL},
        {"size and time kept, Overwrite", Trigger::Save, Outside::RewrittenTimeKept, IDYES},
        {"size and time kept, Cancel", Trigger::Save, Outside::RewrittenTimeKept, IDCANCEL},
        {"removed, Save: Overwrite", Trigger::Save, Outside::Removed, IDYES},
        {"removed, AutoSave on close: Cancel", Trigger::AutoSaveClose, Outside::Removed, IDCANCEL},
    };
    const std::string path = folder_.File("shared.cfy");
    const std::string elsewhere = folder_.File("mine.cfy");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(elsewhere.c_str());
        OpenThroughWindow(path);
        const bool edits = c.trigger != Trigger::FilePassword;
        if (edits) {
            Document.records[1].accountName[0] = 'O';
            Document.modified = 1;
        }
        Document.autoSave = c.trigger == Trigger::AutoSaveClose;
        const std::vector<AccountRecord> ours(Document.records,
                                              Document.records + Document.recordCount);
        const std::string theirs = ChangeOutside(path, c.outside);

        DialogDriver driver;
        if (c.trigger == Trigger::FilePassword) {
            driver.Expect("Change Document Access Password", [](DialogView& dialog) {
                dialog.SetText(103, kPassword);
                dialog.SetText(101, kChangedPassword);
                dialog.SetText(102, kChangedPassword);
                dialog.Press(IDOK);
            });
            driver.Expect("New Password Assigned", [](DialogView& box) { box.Press(IDOK); });
        }
        std::string question;
        driver.Expect("Cofferly", [&](DialogView& box) {
            question = box.Text(IDC_BOX_TEXT);
            EXPECT_EQ(box.Text(IDYES), "&Overwrite");
            EXPECT_EQ(box.Text(IDNO), "Save &As...");
            EXPECT_EQ(box.Text(kLeadingAnswer), "&Merge");
            EXPECT_TRUE(box.IsDefaultButton(kLeadingAnswer));
            EXPECT_FALSE(box.IsDefaultButton(IDYES));
            box.Press(c.button);
        });
        if (c.button == IDNO) {
            driver.Expect(kSaveCaption, [&](DialogView& dialog) {
                TypeFileName(dialog, elsewhere);
                dialog.Press(IDOK);
            });
            driver.Expect("Set Document Access Password", [](DialogView& dialog) {
                dialog.SetText(101, kSaveAsPassword);
                dialog.SetText(102, kSaveAsPassword);
                dialog.Press(IDOK);
            });
            driver.Expect("Password Assigned", [](DialogView& box) { box.Press(IDOK); });
        }
        Command(c.trigger == Trigger::Save            ? IDM_SAVE
                : c.trigger == Trigger::AutoSaveClose ? IDM_CLOSE
                                                      : IDM_FILE_PASSWORD);
        driver.Finish();
        EXPECT_EQ(question, QuestionText(path));

        const bool closes = c.trigger == Trigger::AutoSaveClose && c.button != IDCANCEL;
        EXPECT_EQ(Document.loaded == 0, closes);
        const uint32_t ourDigest =
            PasswordDigest(c.trigger == Trigger::FilePassword ? kChangedPassword : kPassword);
        switch (c.button) {
        case IDYES:
            EXPECT_TRUE(Holds(path, ours, ourDigest));
            EXPECT_FALSE(Document.modified);
            break;
        case IDNO:
            // Theirs stays where it was; ours goes to the new name only.
            EXPECT_EQ(ReadWholeFile(path), theirs);
            EXPECT_EQ(FileExists(path.c_str()), c.outside != Outside::Removed);
            EXPECT_TRUE(Holds(elsewhere, ours, PasswordDigest(kSaveAsPassword)));
            EXPECT_EQ(std::string(Document.fileName), elsewhere);
            EXPECT_FALSE(Document.modified);
            break;
        default:
            // Both as they were: the file theirs (or still gone), the
            // document ours, still changed, and the close refused.
            EXPECT_EQ(ReadWholeFile(path), theirs);
            EXPECT_EQ(FileExists(path.c_str()), c.outside != Outside::Removed);
            EXPECT_FALSE(FileExists(elsewhere.c_str()));
            EXPECT_EQ(std::string(Document.fileName), path);
            EXPECT_EQ(Document.modified != 0, edits);
            EXPECT_EQ(Document.header.passwordDigest, PasswordDigest(kPassword));
            ASSERT_EQ(Document.recordCount, ours.size());
            EXPECT_EQ(memcmp(Document.records, ours.data(), ours.size() * sizeof ours[0]), 0);
            break;
        }
        Document.modified = 0;
        Document.autoSave = 0;
    }
}

TEST_F(ChangedOutsideTest, SavesOverTheFileAsLastReadOrWrittenAskNothing) {
    const std::string path = folder_.File("mine.cfy");
    OpenThroughWindow(path);
    const auto saveEdited = [&](char mark) {
        Document.records[0].accountName[0] = mark;
        Document.modified = 1;
        Command(IDM_SAVE);
    };
    // After the read, then after our own write: no question (a stray box
    // fails the test through the fixture's driver and leaves the document
    // changed).
    saveEdited('a');
    EXPECT_FALSE(Document.modified);
    saveEdited('b');
    EXPECT_FALSE(Document.modified);

    // After an overwrite the file is ours again, and the next save is quiet.
    ChangeOutside(path, Outside::Rewritten);
    DialogDriver driver;
    driver.Expect("Cofferly", [](DialogView& box) { box.Press(IDYES); });
    saveEdited('c');
    driver.Finish();
    EXPECT_FALSE(Document.modified);
    saveEdited('d');
    EXPECT_FALSE(Document.modified);
    EXPECT_TRUE(Holds(path, std::vector<AccountRecord>(Document.records, Document.records + 2),
                      PasswordDigest(kPassword)));
}
