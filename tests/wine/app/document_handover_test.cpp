// A second start's document as the running window receives it: the message
// sent here in-process, as the second start sends it across processes
// (shell_open_test starts the real second program).
#include "app/document_handover.h"
#include "app/program_records.h"
#include "document/account_document.h"
#include "wine/document/document_fixture.h"
#include "wine/document/file_commands_fixture.h"

#include <string>

namespace {

LRESULT Hand(HWND window, const std::string& path, ULONG_PTR id = kHandedDocumentData) {
    COPYDATASTRUCT data = {};
    data.dwData = id;
    data.cbData = static_cast<DWORD>(path.size() + 1);
    data.lpData = const_cast<char*>(path.c_str());
    return SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

class DocumentHandoverTest : public FileCommandsTest {
  protected:
    void SetUp() override {
        FileCommandsTest::SetUp();
        other_ = folder_.File("other.cfy");
        current_ = folder_.File("current.cfy");
        OpenWritten(other_, 3, "other");
        OpenWritten(current_, 2, "current");
        ProgramSettings.options.openInRunningWindow = 1;
    }

    void ExpectCurrentKept() {
        EXPECT_EQ(std::string(Document.fileName), current_);
        EXPECT_TRUE(Document.loaded);
        EXPECT_EQ(Document.recordCount, 2u);
        EXPECT_EQ(WindowText(window_), "current - Cofferly");
    }

    std::string other_;
    std::string current_;
};

} // namespace

TEST_F(DocumentHandoverTest, AChangedDocumentIsAskedAboutFirstThenTheHandedOneOpens) {
    Document.modified = 1;
    ExpectBox("File Modified", IDCANCEL);
    EXPECT_EQ(Hand(window_, other_), TRUE);
    driver_.Finish();
    ExpectCurrentKept();
    EXPECT_TRUE(Document.modified) << "Cancel keeps the changes";

    ExpectBox("File Modified", IDNO);
    ExpectEnterPassword("other");
    EXPECT_EQ(Hand(window_, other_), TRUE);
    driver_.Finish();
    EXPECT_EQ(std::string(Document.fileName), other_);
    EXPECT_EQ(Document.recordCount, 3u);
    EXPECT_FALSE(Document.readOnly);
    EXPECT_EQ(WindowText(window_), "other - Cofferly");
    EXPECT_EQ(ListEntries(), "No Selection|Account 0|Account 1|Account 2");
}

// Each refusal leaves the open document as it was; those the window cannot
// take at all are answered FALSE, so that the second start beeps.
TEST_F(DocumentHandoverTest, RefusedHandOversLeaveTheOpenDocumentAsItWas) {
    ProgramSettings.options.openInRunningWindow = 0;
    EXPECT_EQ(Hand(window_, other_), FALSE) << "off: the running window keeps its document";
    ExpectCurrentKept();

    ProgramSettings.options.openInRunningWindow = 1;
    EXPECT_EQ(Hand(window_, other_, 1), FALSE) << "another program's data";
    EXPECT_EQ(Hand(window_, "other.cfy"), FALSE) << "not a complete path";
    EnableWindow(window_, FALSE); // as under a modal dialog
    EXPECT_EQ(Hand(window_, other_), FALSE) << "a dialog is open";
    EnableWindow(window_, TRUE);
    ExpectCurrentKept();

    // Refused as Open refuses them, with the same boxes.
    std::string text;
    ExpectBox("Cofferly", IDOK, &text);
    EXPECT_EQ(Hand(window_, folder_.File("gone.cfy")), TRUE);
    driver_.Finish();
    EXPECT_NE(text.find("gone.cfy"), std::string::npos) << text;
    ExpectCurrentKept();

    // A write-protected file: opened read only, or not at all.
    SetFileAttributesA(other_.c_str(), FILE_ATTRIBUTE_READONLY);
    ExpectEnterPassword("other");
    ExpectBox("Cofferly", IDNO, &text);
    EXPECT_EQ(Hand(window_, other_), TRUE);
    driver_.Finish();
    SetFileAttributesA(other_.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_NE(text.find("write protected"), std::string::npos) << text;
    ExpectCurrentKept();
    EXPECT_FALSE(Document.readOnly);
}
