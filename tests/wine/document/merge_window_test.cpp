// Another device's copy of the open document brought in through the real
// main window: Merge in the changed-outside question, the quiet read again
// of an unmodified document when the window is activated, and the offer of
// a sync tool's conflict copies at the open.
#include "app/program_records.h"
#include "document/account_document.h"
#include "document/document_file.h"
#include "document/document_key.h"
#include "document/store/cipher.h"
#include "document/store/safe_write.h"
#include "document/three_answer_box.h"
#include "resources/resource_ids.h"
#include "win/file_checks.h"
#include "wine/document/document_fixture.h"
#include "wine/document/file_commands_fixture.h"

#include <cstdio>
#include <cstring>

namespace {

// The password both copies share unless a test passes another one: OpenDocument puts its digest in
// the header, and WriteOtherCopy and FileRecords default to it.
const char kPassword[] = "pw";

// The record starts zeroed and snprintf cuts a name that is too long, so two calls with the same
// arguments give the same bytes. A test can therefore write Named("Bank") on both sides and have
// it count as unchanged.
AccountRecord Named(const char* name, const char* password = "secret") {
    AccountRecord r = {};
    snprintf(r.accountName, sizeof r.accountName, "%s", name);
    snprintf(r.password, sizeof r.password, "%s", password);
    return r;
}

// A classic document as another device writes it.
void WriteOtherCopy(const std::string& path, const std::vector<AccountRecord>& records,
                    const char* password = kPassword) {
    // The image goes straight to the disk, past the program's own writer, so Document learns
    // nothing of it and the file looks changed from outside.
    std::vector<std::string> images;
    for (const AccountRecord& r : records)
        images.push_back(CurrentRecord(r));
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(WriteWholeFile(path, FileImage(3, 5, password, images)));
}

std::vector<std::string> Names(const std::vector<AccountRecord>& records) {
    std::vector<std::string> names;
    for (const AccountRecord& r : records)
        names.push_back(r.accountName);
    return names;
}

// Decrypts what is on disk now, independently of Document, so a test can tell a real save from a
// change made only in memory. The password must be the one the file was last written with.
std::vector<AccountRecord> FileRecords(const std::string& path, const char* password = kPassword) {
    return ClassicFileRecords(ReadWholeFile(path), PasswordDigest(password));
}

// Returns a copy, so a snapshot taken before a command still holds the old records after it.
std::vector<AccountRecord> DocumentRecords() {
    return {Document.records, Document.records + Document.recordCount};
}

// Each test sets up three states: the base that OpenDocument writes, this side's edits made
// directly in Document, and the other side's file from WriteOtherCopy. The answers to boxes are
// queued before the command that raises them, and driver_.Finish() comes after it.
class MergeWindowTest : public FileCommandsTest {
  protected:
    // Open and clean, as last written by this window: the base of a merge.
    void OpenDocument(const std::string& path, const std::vector<AccountRecord>& records) {
        LoadAccounts(records, 0);
        snprintf(Document.fileName, sizeof Document.fileName, "%s", path.c_str());
        // Set before the write, which asks for no password; FileRecords later reads the file with
        // the digest of the same one.
        Document.header.passwordDigest = PasswordDigest(kPassword);
        // Written by the program's own writer, not by WriteWholeFile, because the next save must
        // know this file as its own and see only a later WriteOtherCopy as foreign.
        ASSERT_TRUE(WriteDocument(window_, Document, ProgramKey, ProgramSettings.dialogPositions));
    }
    // Save, answered Merge; the summary's text is kept.
    void SaveAndMerge(std::string* summary) {
        // This only queues the two answers. The caller still sends IDM_SAVE and then Finish, and
        // the summary is empty until then, so the string must outlive both.
        driver_.Expect("Cofferly", [](DialogView& box) {
            EXPECT_TRUE(box.IsDefaultButton(kLeadingAnswer));
            box.Press(kLeadingAnswer);
        });
        ExpectBox("Cofferly", IDOK, summary);
    }
    void Activate() {
        // The message is sent directly, so the test does not depend on the desktop really giving
        // the window the focus. Pumping afterwards lets queued messages run before the checks.
        SendMessageA(window_, WM_ACTIVATE, WA_ACTIVE, 0);
        Pump(300);
    }
};

} // namespace

// The summary counts only what the other copy brings: Desktop is the one added, Mail the one
// changed, Shop the one kept twice. Bank and Laptop, changed only here, are saved but not counted.
TEST_F(MergeWindowTest, MergeKeepsBothSidesChangesAndBothCopiesOfAnAccountChangedOnBoth) {
    const std::string path = folder_.File("shared.cfy");
    OpenDocument(path, {Named("Bank"), Named("Mail"), Named("Shop")});
    // Here: Bank changed, Laptop added, Shop changed one way.
    strcpy(Document.records[0].loginName, "mine");
    strcpy(Document.records[2].comments, "ours");
    Document.records[3] = Named("Laptop");
    Document.recordCount = 4;
    // The edits above go past the window, so the test must mark the document changed itself.
    Document.modified = 1;
    // There: Mail changed, Shop changed another way, Desktop added.
    AccountRecord mail = Named("Mail", "theirs");
    AccountRecord shop = Named("Shop");
    strcpy(shop.comments, "theirs");
    WriteOtherCopy(path, {Named("Bank"), mail, shop, Named("Desktop")});

    std::string summary;
    SaveAndMerge(&summary);
    Command(IDM_SAVE);
    driver_.Finish();

    EXPECT_EQ(summary, "File: " + path + "\r\rMerged with " + path +
                           ":\r1 added, 1 changed, 0 removed, 1 kept twice.\r\rChanged "
                           "differently in both, and so kept twice\r(the other copy's named "
                           "with (2)): \"Shop (2)\"");
    const std::vector<AccountRecord> saved = FileRecords(path);
    // Three base accounts, one new on each side and the second Shop make 6. The check stops the
    // test here on a shorter list, before the indexing below.
    ASSERT_EQ(saved.size(), 6u);
    // The second copy beside the first, then the other side's new account.
    EXPECT_EQ(Names(saved),
              (std::vector<std::string>{"Bank", "Mail", "Shop", "Shop (2)", "Laptop", "Desktop"}));
    EXPECT_STREQ(saved[0].loginName, "mine");
    EXPECT_STREQ(saved[1].password, "theirs");
    EXPECT_STREQ(saved[2].comments, "ours");
    EXPECT_STREQ(saved[3].comments, "theirs");
    EXPECT_TRUE(SameTexts(DocumentRecords().data(), saved.data(), saved.size()));
    EXPECT_FALSE(Document.modified);
    EXPECT_TRUE(FileExists(BackupPath(path, "\\").c_str()));

    // The merged document is the base now: the next save asks nothing.
    strcpy(Document.records[0].comments, "again");
    Document.modified = 1;
    // No answer is queued for this save, so a question would leave the document marked changed.
    Command(IDM_SAVE);
    EXPECT_FALSE(Document.modified);
}

// Each side holds 800 accounts, which fits in a document; only the union, 400 + 400 + 400 = 1200,
// passes the limit of 1024.
TEST_F(MergeWindowTest, AMergeOfMoreThanADocumentHoldsIsRefusedAndNothingIsWritten) {
    const std::string path = folder_.File("full.cfy");
    // 400 in both, then 400 added on each side.
    std::vector<AccountRecord> common, ours, theirs;
    char name[32];
    for (int i = 0; i < 400; ++i) {
        snprintf(name, sizeof name, "both %d", i);
        common.push_back(Named(name));
    }
    ours = theirs = common;
    for (int i = 0; i < 400; ++i) {
        snprintf(name, sizeof name, "here %d", i);
        ours.push_back(Named(name));
        snprintf(name, sizeof name, "there %d", i);
        theirs.push_back(Named(name));
    }
    // Only the common 400 are written as the base. The next line then replaces the records in
    // memory alone, so the "here" accounts count as added on this side.
    OpenDocument(path, common);
    LoadAccounts(ours, 0);
    Document.modified = 1;
    WriteOtherCopy(path, theirs);
    const std::string onDisk = ReadWholeFile(path);
    const std::vector<AccountRecord> before = DocumentRecords();

    std::string question, refusal;
    driver_.Expect("Cofferly", [&](DialogView& box) {
        question = box.Text(IDC_BOX_TEXT);
        box.Press(kLeadingAnswer);
    });
    ExpectBox("Cofferly", IDOK, &refusal);
    Command(IDM_SAVE);
    driver_.Finish();

    EXPECT_NE(question.find("changed outside Cofferly"), std::string::npos) << question;
    EXPECT_EQ(refusal, "File: " + path + "\r\rMerging " + path +
                           " would give 1200 accounts,\rbut a document holds at most "
                           "1024.\r\rNothing was merged or saved.");
    EXPECT_EQ(ReadWholeFile(path), onDisk);
    EXPECT_TRUE(Document.modified);
    ASSERT_EQ(Document.recordCount, before.size());
    // Compares whole records, not just their texts, so even a partial merge left in memory would
    // show.
    EXPECT_EQ(memcmp(Document.records, before.data(), before.size() * sizeof before[0]), 0);
}

// The password is asked after Merge is chosen and before the summary, and the answers are queued
// in that order. Laptop is this side's own, so the summary counts only Desktop as added.
TEST_F(MergeWindowTest, AnotherPasswordOnDiskIsAskedAndTheMergedDocumentKeepsIt) {
    const std::string path = folder_.File("repassworded.cfy");
    OpenDocument(path, {Named("Bank")});
    Document.records[1] = Named("Laptop");
    Document.recordCount = 2;
    Document.modified = 1;
    WriteOtherCopy(path, {Named("Bank"), Named("Desktop")}, "newer");

    std::string summary;
    driver_.Expect("Cofferly", [](DialogView& box) { box.Press(kLeadingAnswer); });
    ExpectEnterPassword("newer");
    ExpectBox("Cofferly", IDOK, &summary);
    Command(IDM_SAVE);
    driver_.Finish();

    EXPECT_NE(summary.find("1 added, 0 changed, 0 removed, 0 kept twice."), std::string::npos);
    EXPECT_NE(summary.find("another access password, the newer one"), std::string::npos) << summary;
    EXPECT_EQ(ReadFacts(path).digest, PasswordDigest("newer"));
    EXPECT_EQ(Names(FileRecords(path, "newer")),
              (std::vector<std::string>{"Bank", "Laptop", "Desktop"}));
    EXPECT_EQ(Document.header.passwordDigest, PasswordDigest("newer"));
    EXPECT_FALSE(Document.modified);
}

TEST_F(MergeWindowTest, AnUnmodifiedDocumentIsReadAgainOnActivationAModifiedOneIsNot) {
    const std::string path = folder_.File("watched.cfy");
    OpenDocument(path, {Named("Bank")});
    WriteOtherCopy(path, {Named("Bank"), Named("Desktop")});
    Activate();
    EXPECT_EQ(Names(DocumentRecords()), (std::vector<std::string>{"Bank", "Desktop"}));
    EXPECT_FALSE(Document.modified);
    // The list on screen must follow the records, not only Document.
    EXPECT_EQ(ListEntries(), "No Selection|Bank|Desktop");
    // Read again, the file is the one the next save expects.
    Document.records[0].comments[0] = 'x';
    Document.modified = 1;
    Command(IDM_SAVE);
    EXPECT_FALSE(Document.modified);

    // Unsaved changes stay; the save asks.
    Document.records[0].comments[0] = 'y';
    Document.modified = 1;
    WriteOtherCopy(path, {Named("Bank"), Named("Desktop"), Named("Tablet")});
    Activate();
    EXPECT_EQ(Document.recordCount, 2u);
    EXPECT_TRUE(Document.modified);
    // Cancel must leave the other copy on disk, which the three names read back at the end show.
    ExpectBox("Cofferly", IDCANCEL);
    Command(IDM_SAVE);
    driver_.Finish();
    EXPECT_EQ(Names(FileRecords(path)), (std::vector<std::string>{"Bank", "Desktop", "Tablet"}));
}

TEST_F(MergeWindowTest, APasswordChangedOnDiskIsAskedBeforeTheQuietRead) {
    const std::string path = folder_.File("watched.cfy");
    OpenDocument(path, {Named("Bank")});
    WriteOtherCopy(path, {Named("Desktop")}, "newer");
    ExpectEnterPassword("newer");
    Activate();
    driver_.Finish();
    // Bank is gone: an unmodified document has nothing of its own to keep, so the file replaces it
    // and no merge is made.
    EXPECT_EQ(Names(DocumentRecords()), (std::vector<std::string>{"Desktop"}));
    EXPECT_EQ(Document.header.passwordDigest, PasswordDigest("newer"));

    // A copy that does not read is left alone, and not tried again.
    ASSERT_TRUE(WriteWholeFile(path, "not a document at all"));
    Activate();
    Activate();
    EXPECT_EQ(Names(DocumentRecords()), (std::vector<std::string>{"Desktop"}));
}

// There is no common base here, so nothing counts as changed or removed. The two Banks differ in
// password and both stay, Mail stays though the copy lacks it, and Desktop is added: four
// accounts.
TEST_F(MergeWindowTest, ConflictCopiesAreOfferedAtTheOpenYesMergesAndRenamesNoLeavesThem) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        Command(IDM_CLOSE);
        // Each answer gets a folder of its own, so the files left by the Yes round cannot be
        // offered in the No round.
        const std::string folder = folder_.File(yes ? "yes" : "no");
        CreateDirectoryA(folder.c_str(), nullptr);
        const std::string path = folder + "\\Passwords.cfy";
        const std::string copy = folder + "\\Passwords.sync-conflict-20270104-101500-ABCDEFG.cfy";
        WriteOtherCopy(path, {Named("Bank"), Named("Mail")});
        WriteOtherCopy(copy, {Named("Bank", "changed"), Named("Desktop")});

        std::string question, summary;
        ExpectFileDialog(kOpenCaption, path);
        // One password answer is enough, as the document and its conflict copy are written with
        // the same one.
        ExpectEnterPassword(kPassword);
        ExpectBox("Cofferly", yes ? IDYES : IDNO, &question);
        if (yes)
            ExpectBox("Cofferly", IDOK, &summary);
        Command(IDM_OPEN);
        driver_.Finish();

        EXPECT_EQ(question, "File: " + path +
                                "\r\rA sync tool left 1 conflict copies beside this document,\r"
                                "made when devices changed it while apart:\r"
                                "\"Passwords.sync-conflict-20270104-101500-ABCDEFG.cfy\"\r\rMerge "
                                "them into it now, keeping every account?");
        if (yes) {
            EXPECT_NE(summary.find("1 added, 0 changed, 0 removed, 1 kept twice."),
                      std::string::npos)
                << summary;
            // Read from the disk without any IDM_SAVE: answering Yes also saves the merged
            // document.
            EXPECT_EQ(Names(FileRecords(path)),
                      (std::vector<std::string>{"Bank", "Bank (2)", "Mail", "Desktop"}));
            EXPECT_FALSE(Document.modified);
            EXPECT_FALSE(FileExists(copy.c_str()));
            // The copy is kept under a new name, not deleted, so its contents can still be
            // recovered.
            EXPECT_TRUE(FileExists((copy + ".merged").c_str()));
        } else {
            EXPECT_EQ(Names(FileRecords(path)), (std::vector<std::string>{"Bank", "Mail"}));
            EXPECT_TRUE(FileExists(copy.c_str()));
            EXPECT_EQ(Document.recordCount, 2u);
        }
    }
}
