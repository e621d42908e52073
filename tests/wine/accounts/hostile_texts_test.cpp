// Texts that look like formats, prefixes and line breaks, and texts that fill
// their field without a terminator, go everywhere the program shows them and
// come out verbatim: the list, the four fields, the editor, the title (which
// the tray tip copies), a message naming the path, the clipboard. The
// printed columns, header and footer are checked by the printing suite.
#include "account_fixture.h"

#include "accounts/account_list.h"
#include "app/program_records.h"
#include "document/document_key.h"
#include "app/title.h"
#include "app/tray_icon.h"
#include "document/account_document.h"
#include "document/document_file.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "wine/support/dialog_driver.h"

#include <shellapi.h>

#include <cstring>
#include <string>

namespace {

const char kHostile[] = "%s%n%p%x&&&\r\n";

// A field as long as a classic file's field holds, as a damaged or foreign
// file fills it: the reader cuts it at the end of its field.
template <size_t N> std::string FillWhole(char (&field)[N], char c) {
    const size_t length = N == sizeof(AccountRecord::accountName) ? 47
                          : N == sizeof(AccountRecord::webSite)   ? 127
                          : N == sizeof(AccountRecord::comments)  ? 751
                                                                  : 47;
    memset(field, 0, N);
    memset(field, c, length);
    return std::string(length, c);
}

} // namespace

TEST_F(AccountTest, HostileTextsAreShownAndCopiedVerbatim) {
    AccountRecord hostile = Account(kHostile, kHostile, kHostile, kHostile);
    snprintf(hostile.comments, sizeof hostile.comments, "%s", kHostile);
    AccountRecord full = {};
    const std::string name = FillWhole(full.accountName, 'N');
    const std::string login = FillWhole(full.loginName, 'L');
    const std::string password = FillWhole(full.password, 'P');
    const std::string site = FillWhole(full.webSite, 'W');
    const std::string comments = FillWhole(full.comments, 'C');
    LoadAccounts({hostile, full}, 0);
    RefillAccountList(Program.form, Document);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{kHostile, name}));

    UserSelects(1);
    for (int id : {IDC_USER_NAME, IDC_PASSWORD, IDC_WEB_SITE, IDC_COMMENTS})
        EXPECT_EQ(FieldText(id), kHostile) << "field " << id;
    UserSelects(2);
    EXPECT_EQ(FieldText(IDC_USER_NAME), login);
    EXPECT_EQ(FieldText(IDC_PASSWORD), password);
    EXPECT_EQ(FieldText(IDC_WEB_SITE), site);
    EXPECT_EQ(FieldText(IDC_COMMENTS), comments);

    // The editor shows the record as it is.
    UserSelects(1);
    DialogDriver driver;
    driver.Expect(" Edit Account Information", [](DialogView& editor) {
        EXPECT_EQ(editor.Text(101), kHostile);
        EXPECT_EQ(editor.Text(104), kHostile);
        EXPECT_EQ(editor.Text(102), kHostile);
        EXPECT_EQ(editor.Text(106), kHostile);
        EXPECT_EQ(editor.Text(103), kHostile);
        editor.Press(IDCANCEL);
    });
    Command(IDM_EDIT_ACCOUNT);
    driver.Finish();

    Command(IDM_COPY_PASSWORD);
    EXPECT_EQ(ClipboardText(), kHostile);
    UserSelects(2);
    Command(IDM_COPY_PASSWORD);
    EXPECT_EQ(ClipboardText(), password);
}

TEST_F(AccountTest, APathWithFormatAndPrefixCharactersIsShownVerbatim) {
    const std::string path = folder_.File("%s%n%p&&x.cfy");
    ProgramSettings.options.taskTray = 1;
    TrayIconAdd(window_, "Cofferly");
    LoadAccounts({Account("a", "b", "c", "d")}, 0);
    snprintf(Document.fileName, sizeof Document.fileName, "%s", path.c_str());
    UpdateTitle(window_, Document, ProgramSettings.options.taskTray);
    EXPECT_EQ(WindowText(window_), "%s%n%p&&x - Cofferly");

    // A message that names the path: the missing file's.
    DialogDriver driver;
    std::string text;
    driver.Expect("Cofferly", [&](DialogView& box) {
        text = box.Text(101);
        box.Press(IDOK);
    });
    static AccountDocument other;
    memset(&other, 0, sizeof other);
    snprintf(other.fileName, sizeof other.fileName, "%s", path.c_str());
    EXPECT_EQ(ReadDocument(window_, other, ProgramKey, ProgramSettings.options), 0);
    driver.Finish();
    EXPECT_EQ(text, "File: " + path + "\r\rFile not found.");
    TrayIconDelete(window_);
    ProgramSettings.options.taskTray = 0;
}
