// Every way a save can fail, through the write's file-call seam: the
// previous file stays byte-identical, the records in memory stay plain and
// unchanged, the document stays changed, exactly one message is shown, no
// temporary file is left, and the next save succeeds.
#include "app/program_records.h"
#include "document/document_key.h"
#include "document/document_file.h"
#include "wine/support/box_answers.h"
#include "ui/message_table.h"
#include "wine/document/document_fixture.h"
#include "wine/document/failing_file_operations.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives WriteDocument directly, without window or dialogs. The failing file calls stay installed
// for the whole test, and the global fault alone decides whether a save fails: a default Fault
// lets it through, as the first save of each test shows.
class WriteFailures : public DocumentFileTest {
  protected:
    WriteFailures() { SetDocumentFiles(&failingFiles); }
    ~WriteFailures() override { SetDocumentFiles(nullptr); }

    BoxAnswers answers_{AnswerEveryBox};

    // Gives every record new texts, so that each save has something to say.
    void Change(uint32_t round) {
        // The round number makes the texts new each time, so a file that was overwritten by a
        // failed save cannot equal the one before it.
        for (uint32_t i = 0; i < Document.recordCount; ++i)
            snprintf(Document.records[i].comments, sizeof Document.records[i].comments,
                     "round %u, record %u", round, i);
        Document.modified = 1;
    }

    bool TemporaryLeft() const { return TemporaryFileLeft(folder_.File("*.tmp")); }

    // One failed save, then one that succeeds; an empty text when all held.
    std::string FailAndRecover(Step step, uint64_t atByte, unsigned expectedMessage,
                               uint32_t round) {
        // The change comes before both snapshots: the file still holds the last good save, while
        // the copied records already hold the new texts.
        Change(round);
        const std::string before = ReadWholeFile(path_);
        const auto plain = std::make_unique<AccountRecord[]>(Document.recordCount);
        memcpy(plain.get(), Document.records, Document.recordCount * sizeof(AccountRecord));
        fault = Fault{step, atByte, 0};
        answeredMessages.clear();
        const int saved =
            WriteDocument(nullptr, Document, ProgramKey, ProgramSettings.dialogPositions);
        // Lifted before the first check, so that an early return does not leave the fault armed
        // for the next case.
        fault = Fault{};
        if (saved)
            return "the failed save reported success";
        if (answeredMessages.size() != 1 || answeredMessages[0] != expectedMessage)
            return std::to_string(answeredMessages.size()) + " messages, the first " +
                   (answeredMessages.empty() ? std::string("none")
                                             : std::to_string(answeredMessages[0]));
        if (ReadWholeFile(path_) != before)
            return "the previous file changed";
        if (memcmp(plain.get(), Document.records, Document.recordCount * sizeof(AccountRecord)))
            return "the records in memory changed";
        if (!Document.modified)
            return "the document no longer counts as changed";
        if (TemporaryLeft())
            return "a temporary file was left behind";
        answeredMessages.clear();
        // The recovery save must succeed without a message. It also writes the file that the next
        // round takes as its starting point.
        if (!WriteDocument(nullptr, Document, ProgramKey, ProgramSettings.dialogPositions) ||
            !answeredMessages.empty())
            return "the next save failed";
        return "";
    }

    // Each test sets this from UseFile before it saves; FailAndRecover reads the file there.
    std::string path_;
};

} // namespace

// One document goes through all 1036 cases: 4 header cuts, 1024 record boundaries, 3 cuts inside
// records and 5 other steps. Each case builds on the recovery save of the one before.
TEST_F(WriteFailures, EveryCutPointAndEveryFailingStepLeavesTheDocumentIntact) {
    path_ = UseFile("matrix.cfy");
    Fill(1024);
    ASSERT_TRUE(WriteDocument(nullptr, Document, ProgramKey, ProgramSettings.dialogPositions));

    struct Case {
        std::string what;
        Step step;
        uint64_t atByte;
        unsigned message;
    };
    std::vector<Case> cases;
    // All four offsets lie within the 256-byte header, from nothing written at 0 to one byte short
    // at 255, so the header's message is due.
    for (uint64_t at : {0u, 1u, 100u, 255u})
        cases.push_back(
            {"header cut at " + std::to_string(at), Step::Write, at, kMsgHeaderWriteFailed});
    // Boundary 0 is at byte 256, with the header whole and no record written; boundary 1023 is at
    // 1047808, with only the last record lacking. Boundary 1024 would be 1048832, the full length.
    for (uint64_t k = 0; k <= 1024; ++k) {
        const uint64_t at = 256 + k * 1024;
        // The full length is no cut: the whole file reached the disk.
        if (k < 1024)
            cases.push_back(
                {"record boundary " + std::to_string(k), Step::Write, at, kMsgRecordWriteFailed});
    }
    // One byte into the first record, 513 bytes into it, and one byte short of the end of the
    // record with index 700, at 718079.
    for (uint64_t at : {256u + 1u, 256u + 513u, 256u + 700u * 1024u + 1023u})
        cases.push_back(
            {"inside a record at " + std::to_string(at), Step::Write, at, kMsgRecordWriteFailed});
    cases.push_back({"temporary file not created", Step::CreateTemporary, 0, kMsgFileOpenFailed});
    cases.push_back({"flush", Step::Flush, 0, kMsgFlushFailed});
    cases.push_back({"read back short", Step::ReadShort, 0, kMsgDataReadFailed});
    cases.push_back({"read back different", Step::ReadDifferent, 0, kMsgDataWriteFailed});
    cases.push_back({"replace refused", Step::Replace, 0, kMsgRenameFailed});

    size_t intact = 0;
    uint32_t round = 0;
    for (const Case& c : cases) {
        // The local text hides the global fault, which FailAndRecover has reset by the time it
        // returns.
        std::string fault = FailAndRecover(c.step, c.atByte, c.message, ++round);
        if (fault.empty())
            ++intact;
        else
            ADD_FAILURE() << c.what << ": " << fault;
    }
    printf("%zu of %zu write failures left the document intact\n", intact, cases.size());
    RecordProperty("write_failures",
                   std::to_string(intact) + " of " + std::to_string(cases.size()));
}

// The backup is a courtesy copy: a refused copy does not stop the save.
TEST_F(WriteFailures, ARefusedBackupCopyStillSavesWithoutAMessage) {
    path_ = UseFile("backup.cfy");
    Fill(3);
    // Puts a first file in place, so that the save under test has a previous version to back up.
    ASSERT_TRUE(WriteDocument(nullptr, Document, ProgramKey, ProgramSettings.dialogPositions));
    Change(1);
    fault = Fault{Step::Backup, 0, 0};
    answeredMessages.clear();
    EXPECT_TRUE(WriteDocument(nullptr, Document, ProgramKey, ProgramSettings.dialogPositions));
    fault = Fault{};
    EXPECT_TRUE(answeredMessages.empty());
    // The save counts as complete despite the refused copy, so the changed mark must be gone.
    EXPECT_EQ(Document.modified, 0);
    EXPECT_FALSE(TemporaryLeft());
}
