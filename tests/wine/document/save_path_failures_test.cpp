// Every save path of the program through the failing file calls: Save, Save
// As onto an existing file, File Password, AutoSave on close and the close
// at log-off. Each failure leaves the file byte-identical, the records plain
// and unchanged, the document open (changed when it was), one message, no
// temporary file; the next save succeeds.
#include "app/program_records.h"
#include "document/document_key.h"
#include "document/account_document.h"
#include "document/store/cipher.h"
#include "document/document_file.h"
#include "resources/resource_ids.h"
#include "wine/support/box_answers.h"
#include "ui/message_table.h"
#include "wine/document/failing_file_operations.h"
#include "wine/document/file_commands_fixture.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// One way the file calls can fail, with the one message the user must then see. The write row
// alone gives atByte an offset; the other rows leave it 0.
struct StepCase {
    const char* what;
    Step step;
    uint64_t atByte;
    unsigned message;
};

// The write row stops at 256 + 2 * 1024 = 2304 bytes: the header and two whole records are out,
// and the third record has not begun. Each row expects a different message, so a save that fails
// at the wrong step does not pass.
const StepCase kSteps[] = {
    {"disk full at record 3", Step::Write, 256 + 2 * 1024, kMsgRecordWriteFailed},
    {"temporary file not created", Step::CreateTemporary, 0, kMsgFileOpenFailed},
    {"flush", Step::Flush, 0, kMsgFlushFailed},
    {"read back short", Step::ReadShort, 0, kMsgDataReadFailed},
    {"read back different", Step::ReadDifferent, 0, kMsgDataWriteFailed},
    {"replace refused", Step::Replace, 0, kMsgRenameFailed},
};

class SavePathFailures : public FileCommandsTest {
  protected:
    // The default file calls return before the base class cleans up, even when Try was left early
    // with the failing ones installed.
    void TearDown() override {
        SetDocumentFiles(nullptr);
        FileCommandsTest::TearDown();
    }

    BoxAnswers answers_{AnswerEveryBox};

    bool TemporaryLeft() const { return TemporaryFileLeft(folder_.File("*.tmp")); }

    // Runs one save path with one failing step; an empty text when the
    // document came through intact.
    std::string Try(const StepCase& step, const std::function<void(DialogDriver&)>& save,
                    const std::string& file, bool changed) {
        // These snapshots are taken before the fault is armed. For Save As the file is the target,
        // while the name is still that of the open document.
        const std::string before = ReadWholeFile(file);
        const std::string name = Document.fileName;
        const uint32_t digest = Document.header.passwordDigest;
        std::vector<AccountRecord> plain(Document.records, Document.records + Document.recordCount);
        answeredMessages.clear();
        fault = Fault{step.step, step.atByte, 0};
        SetDocumentFiles(&failingFiles);
        {
            // The save callback queues its dialog answers and sends the command itself. Finish
            // runs, and the driver goes, while the failing calls are still installed.
            DialogDriver driver;
            save(driver);
            driver.Finish();
        }
        SetDocumentFiles(nullptr);
        fault = Fault{};
        // No message would mean that the failure went unreported or was never reached, and two
        // that it was reported twice.
        if (answeredMessages.size() != 1 || answeredMessages[0] != step.message)
            return std::to_string(answeredMessages.size()) + " answeredMessages, the first " +
                   (answeredMessages.empty() ? std::string("none")
                                             : std::to_string(answeredMessages[0]));
        if (ReadWholeFile(file) != before)
            return "the file changed";
        // File Password starts from an unchanged document and must leave it unchanged; the other
        // paths start changed and must stay so.
        if (!Document.loaded || Document.modified != (changed ? 1 : 0))
            return "the document was closed or its state changed";
        // Save As and File Password both bring a new password, and Save As a new name too; neither
        // may stick when the write fails.
        if (name != Document.fileName || digest != Document.header.passwordDigest)
            return "the name or the password digest changed";
        if (memcmp(plain.data(), Document.records, plain.size() * sizeof(AccountRecord)) != 0)
            return "the records in memory changed";
        if (TemporaryLeft())
            return "a temporary file was left behind";
        // Comes last because it rewrites the document's file. The flag is set for File Password's
        // sake, whose document is unchanged at this point.
        Document.modified = 1;
        if (!WriteDocument(window_, Document, ProgramKey, ProgramSettings.dialogPositions))
            return "the next save failed";
        return "";
    }
};

} // namespace

// Runs five save paths against six failing steps, 30 cases in all, and goes on after a failed case
// so that one run shows every broken pairing.
TEST_F(SavePathFailures, EverySavePathSurvivesEveryFailingStep) {
    const std::string path = folder_.File("paths.cfy");
    const std::string target = folder_.File("target.cfy");
    struct Path {
        const char* what;
        bool changed; // the document is changed when the save starts
        std::function<void(DialogDriver&)> save;
        const std::string* file; // the file that must stay as it was
    } paths[] = {
        {"Save", true, [&](DialogDriver&) { Command(IDM_SAVE); }, &path},
        {"Save As onto an existing file", true,
         [&](DialogDriver& driver) {
             // The answers are queued before the command that opens the dialogs. The overwrite
             // question has the same caption as the file dialog, so only their order tells the two
             // apart; it comes up because the target already exists.
             driver.Expect(kSaveCaption, [&](DialogView& dialog) {
                 TypeFileName(dialog, target);
                 dialog.Press(IDOK);
             });
             driver.Expect(kSaveCaption, [](DialogView& question) { question.Press(IDYES); });
             driver.Expect("Set Document Access Password", [](DialogView& dialog) {
                 dialog.SetText(101, "other");
                 dialog.SetText(102, "other");
                 dialog.Press(IDOK);
             });
             Command(IDM_SAVE_AS);
         },
         &target},
        {"File Password", false,
         [&](DialogDriver& driver) {
             // Control 103 takes the current password, which must match the one given to
             // OpenWritten in the loop below; 101 and 102 take the new one twice.
             driver.Expect("Change Document Access Password", [](DialogView& dialog) {
                 dialog.SetText(103, "pw");
                 dialog.SetText(101, "newer");
                 dialog.SetText(102, "newer");
                 dialog.Press(IDOK);
             });
             Command(IDM_FILE_PASSWORD);
         },
         &path},
        {"AutoSave on close", true,
         [&](DialogDriver&) {
             // With autoSave on, closing saves by itself. The failed save must also stop the
             // close, which Try sees from Document.loaded. The flag is cleared again for the cases
             // that follow.
             Document.autoSave = 1;
             Command(IDM_CLOSE);
             Document.autoSave = 0;
         },
         &path},
        {"close at log-off", true,
         [&](DialogDriver&) {
             Document.autoSave = 1;
             // FALSE is the answer that refuses the end of the session. EXPECT rather than ASSERT
             // lets the callback go on and clear autoSave.
             EXPECT_FALSE(SendMessageA(window_, WM_QUERYENDSESSION, 0, 0))
                 << "the session may not end over a failed save";
             Document.autoSave = 0;
         },
         &path},
    };

    size_t intact = 0, tried = 0;
    for (const Path& p : paths) {
        for (const StepCase& step : kSteps) {
            // Each case starts from a newly written document, since the closing save in Try has
            // altered the one before.
            OpenWritten(path, 5, "pw");
            ASSERT_TRUE(WriteWholeFile(target, "another program's file, not to be lost"));
            if (p.changed) {
                // Makes the records differ from those on disk, so that a save which did reach the
                // file would show in the byte comparison.
                snprintf(Document.records[1].comments, sizeof Document.records[1].comments,
                         "changed for %s, %s", p.what, step.what);
                Document.modified = 1;
            }
            ++tried;
            // This local text hides the global fault of the same name, which Try has already
            // reset.
            std::string fault = Try(step, p.save, *p.file, p.changed);
            if (fault.empty())
                ++intact;
            else
                ADD_FAILURE() << p.what << ", " << step.what << ": " << fault;
        }
    }
    printf("%zu of %zu failed saves through the save paths left the document intact\n", intact,
           tried);
}
