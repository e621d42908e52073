/*
 * Opens the account editor through the add and edit commands and checks its layout, text limits,
 * OK and Cancel, random password, help and remembered position; the last test measures the random
 * source without a window. The handlers queued on a DialogDriver follow the order in which dialogs
 * come to the front, so an editor that stays open behind a message box is expected again, under
 * the same caption, once the box has closed. Records, list and settings are looked at after
 * Finish.
 */
#include "account_fixture.h"

#include "accounts/account_editor.h"
#include "app/program_records.h"
#include "accounts/random_password.h"
#include "accounts/system_random.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "win/app_values.h"
#include "wine/support/dialog_driver.h"

#include <cmath>
#include <cstring>

namespace {

const char kAddCaption[] = " Add a New Account";
const char kEditCaption[] = " Edit Account Information";

// An empty text passes, so callers check the length as well. strchr also finds the terminator of
// the alphabet, hence the separate test for a zero character.
bool IsAlphabetText(const std::string& text) {
    for (char c : text)
        if (!std::strchr(kPasswordAlphabet, c) || c == '\0')
            return false;
    return true;
}

} // namespace

TEST_F(AccountTest, TheEditorIsLaidOutAsItsTemplateSays) {
    LoadAccounts({Account("Bank", "me", "secret", "http://bank")}, 1);
    DialogDriver driver;
    driver.Expect(kEditCaption, [](DialogView& d) {
        // Positions and sizes are in dialog units; limit is -1 for the buttons, which have no text
        // limit to check.
        struct Item {
            int id;
            int x, y, width, height;
            int limit;
        } items[] = {
            {IDC_EDITOR_ACCOUNT_NAME, 153, 16, 185, 12, 47},
            {IDC_EDITOR_LOGIN_NAME, 153, 44, 185, 12, 47},
            {IDC_EDITOR_PASSWORD, 153, 69, 168, 12, 47},
            {IDC_EDITOR_WEB_SITE, 153, 94, 185, 12, 127},
            {IDC_EDITOR_COMMENTS, 153, 122, 185, 46, 751},
            {IDC_EDITOR_RANDOM, 325, 69, 12, 12, -1},
            {IDOK, 284, 179, 42, 14, -1},
            {IDCANCEL, 224, 179, 42, 14, -1},
            {IDC_EDITOR_HELP, 164, 179, 42, 14, -1},
        };
        for (const Item& item : items) {
            // Dialog units depend on the dialog's font, so the dialog itself converts them to
            // pixels.
            RECT expected = d.DialogUnitsToPixels(item.x, item.y, item.width, item.height);
            RECT actual = d.ItemRect(item.id);
            EXPECT_TRUE(EqualRect(&expected, &actual)) << item.id;
            EXPECT_TRUE(d.Style(item.id) & WS_TABSTOP) << item.id;
            if (item.limit > 0) {

                EXPECT_EQ(SendMessageA(d.Item(item.id), EM_GETLIMITTEXT, 0, 0), item.limit);
            }
        }
        EXPECT_TRUE(d.IsDefaultButton(IDOK));
        EXPECT_TRUE(d.Style(IDC_EDITOR_COMMENTS) & ES_MULTILINE);
        EXPECT_TRUE(d.Style(IDC_EDITOR_COMMENTS) & ES_WANTRETURN);
        EXPECT_FALSE(GetWindowLongA(d.get(), GWL_STYLE) & WS_SYSMENU);
        EXPECT_TRUE(d.IsTopMost());
        EXPECT_EQ(d.Owner(), App.mainWindow);
        EXPECT_EQ(d.FocusId(), IDC_EDITOR_ACCOUNT_NAME);
        // Tab order: name, login, password, "...", web site, notes, OK, Cancel, Help.
        const int order[] = {IDC_EDITOR_LOGIN_NAME,
                             IDC_EDITOR_PASSWORD,
                             IDC_EDITOR_RANDOM,
                             IDC_EDITOR_WEB_SITE,
                             IDC_EDITOR_COMMENTS,
                             IDOK,
                             IDCANCEL,
                             IDC_EDITOR_HELP,
                             IDC_EDITOR_ACCOUNT_NAME};
        // The walk starts at the account name, and the list ends with it, so nine steps also prove
        // that the tab order closes into a ring.
        HWND at = d.Item(IDC_EDITOR_ACCOUNT_NAME);
        for (int id : order) {
            at = GetNextDlgTabItem(d.get(), at, FALSE);
            EXPECT_EQ(GetDlgCtrlID(at), id);
        }
        // The editor has to be closed here, or Command below would not return.
        d.Press(IDCANCEL);
    });
    Command(IDM_EDIT_ACCOUNT);
    driver.Finish();
}

TEST_F(AccountTest, AddingRefusesAnEmptyNameAndStoresA47CharacterOne) {
    LoadAccounts({Account("Bank", "me", "secret", "")}, 1);
    // Starts sorted so that the reset to 0 after adding can be seen.
    Document.sortOrder = 1;
    std::string name = Repeat('N', 47);
    std::string comments = "line one\r\nline two";
    DialogDriver driver;
    // OK with an empty name brings up the message, and the editor then returns with the login name
    // still in it.
    driver.Expect(kAddCaption, [](DialogView& d) {
        for (int id : {IDC_EDITOR_ACCOUNT_NAME, IDC_EDITOR_LOGIN_NAME, IDC_EDITOR_PASSWORD,
                       IDC_EDITOR_WEB_SITE, IDC_EDITOR_COMMENTS})
            EXPECT_EQ(d.Text(id), "") << id;
        d.SetText(IDC_EDITOR_LOGIN_NAME, "typed");
        d.Press(IDOK);
    });
    driver.Expect("Cofferly", [](DialogView& box) {
        EXPECT_EQ(box.Text(IDC_BOX_TEXT), "\r\rPlease enter an account name for this entry.");
        box.Press(IDOK);
    });
    driver.Expect(kAddCaption, [&](DialogView& d) {
        EXPECT_EQ(d.Text(IDC_EDITOR_LOGIN_NAME), "typed");
        d.SetText(IDC_EDITOR_ACCOUNT_NAME, name);
        d.SetText(IDC_EDITOR_PASSWORD, "pw");
        d.SetText(IDC_EDITOR_WEB_SITE, "http://site");
        d.SetText(IDC_EDITOR_COMMENTS, comments);
        d.Press(IDOK);
    });
    // Taken before the command, so the hide time, set some moments later, cannot be less than this
    // plus timeOut seconds in milliseconds.
    DWORD before = GetTickCount();
    Command(IDM_ADD_ACCOUNT);
    driver.Finish();

    ASSERT_EQ(Document.recordCount, 2u);
    const AccountRecord& added = Document.records[1];
    EXPECT_EQ(std::string(added.accountName), name);
    EXPECT_STREQ(added.loginName, "typed");
    EXPECT_STREQ(added.password, "pw");
    EXPECT_STREQ(added.webSite, "http://site");
    EXPECT_EQ(std::string(added.comments), comments);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Bank", name}));
    EXPECT_EQ(ListSelection(), 2);
    EXPECT_EQ(FieldText(IDC_PASSWORD), "pw");
    EXPECT_EQ(Document.modified, 1);
    EXPECT_EQ(Document.sortOrder, 0);
    EXPECT_EQ(MenuState(IDM_SORT_ACCOUNT) & MF_CHECKED, 0u);
    EXPECT_GE(Document.hideTime, before + ProgramSettings.options.timeOut * 1000);
    EXPECT_EQ(GetFocus(), Item(IDC_ACCOUNT_LIST));
    ExpectSavedAndReadBack();
}

namespace {

// Types a text where the caret is, as the keyboard or a paste puts it in.
void TypeInto(const DialogView& dialog, int id, const std::string& text) {
    // A start of -1 drops the selection, so the next message inserts at the caret instead of
    // replacing text. EM_REPLACESEL is used because WM_SETTEXT is not held to the control's text
    // limit.
    SendMessageA(dialog.Item(id), EM_SETSEL, static_cast<WPARAM>(-1), -1);
    SendMessageA(dialog.Item(id), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string Repeated(const char* piece, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

} // namespace

// A classic document's fields take its widths in characters; a protected
// one's take the wider widths in bytes of UTF-8, and a character that would
// outgrow the field is refused, in a one-line field and in the notes alike.
TEST_F(AccountTest, TheEditorTakesEachKindsWidthsAsItsRecordsCountThem) {
    const char zhe[] = "\xD0\x96"; // two bytes
    // Worked sizes: 47 two-byte characters are 94 bytes, yet fit the classic limit of 47
    // characters. In the protected name, 63 of them make 126 bytes, so another would reach 128 and
    // is refused, while one x fills the field at 127. The password is full at 85 times 3, or 255
    // bytes. The notes hold 255 times 4 plus 2, or 1022 bytes, and a three-byte character would
    // need 1025 of 1023.
    struct Case {
        int protect;
        int control;
        size_t limit; // what EM_GETLIMITTEXT says
        std::string fits, refused;
    } cases[] = {
        {0, IDC_EDITOR_ACCOUNT_NAME, 47, Repeated(zhe, 47), ""},
        {1, IDC_EDITOR_ACCOUNT_NAME, 127, Repeated(zhe, 63), zhe},
        {1, IDC_EDITOR_ACCOUNT_NAME, 127, Repeated(zhe, 63) + "x", "x"},
        {1, IDC_EDITOR_PASSWORD, 255, Repeated("\xE5\xAF\x86", 85), zhe},
        {1, IDC_EDITOR_COMMENTS, 1023, Repeated("\xF0\x9F\x94\x91", 255) + "ab", "\xE5\xAF\x86"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.control) + (c.protect ? " protected" : " classic"));
        LoadAccounts({Account("Bank", "me", "secret", "")}, 1);
        // Chooses the limits the editor takes when it opens; the end of the round puts it back to
        // 0 for the tests that follow.
        Document.strongProtection = c.protect;
        DialogDriver driver;
        driver.Expect(kEditCaption, [&](DialogView& d) {
            EXPECT_EQ(static_cast<size_t>(SendMessageA(d.Item(c.control), EM_GETLIMITTEXT, 0, 0)),
                      c.limit);
            // Emptied first, as the old text would use up part of the limit.
            d.SetText(c.control, "");
            TypeInto(d, c.control, c.fits);
            EXPECT_EQ(d.Text(c.control), c.fits);
            // The classic case has no refused text and skips this step.
            if (!c.refused.empty()) {
                TypeInto(d, c.control, c.refused);
                EXPECT_EQ(d.Text(c.control), c.fits) << "a character too many goes back";
            }
            d.Press(IDOK);
        });
        Command(IDM_EDIT_ACCOUNT);
        driver.Finish();
        const std::string kept = c.control == IDC_EDITOR_ACCOUNT_NAME
                                     ? Document.records[0].accountName
                                 : c.control == IDC_EDITOR_PASSWORD ? Document.records[0].password
                                                                    : Document.records[0].comments;
        EXPECT_EQ(kept, c.fits);
        Document.strongProtection = 0;
    }
}

TEST_F(AccountTest, CancelChangesNothingAndOkReplacesTheListEntry) {
    LoadAccounts({Account("One", "1", "a", ""), Account("Two", "2", "b", ""),
                  Account("Three", "3", "c", "")},
                 2);
    Document.sortOrder = 2;
    // A copy of the whole record lets memcmp notice a change to any byte of it.
    AccountRecord before = Document.records[1];

    // The Cancel button and the Escape key must have the same effect: none.
    for (bool cancelWithEscape : {false, true}) {
        DialogDriver driver;
        driver.Expect(kEditCaption, [&](DialogView& d) {
            EXPECT_EQ(d.Text(IDC_EDITOR_ACCOUNT_NAME), "Two");
            EXPECT_EQ(d.Text(IDC_EDITOR_PASSWORD), "b");
            d.SetText(IDC_EDITOR_ACCOUNT_NAME, "Changed");
            if (cancelWithEscape)
                d.Key(VK_ESCAPE);
            else
                d.Press(IDCANCEL);
        });
        Command(IDM_EDIT_ACCOUNT);
        driver.Finish();
        EXPECT_EQ(std::memcmp(&Document.records[1], &before, sizeof before), 0);
        EXPECT_EQ(ListNames(), (std::vector<std::string>{"One", "Two", "Three"}));
        EXPECT_EQ(Document.modified, 0);
        EXPECT_EQ(Document.sortOrder, 2);
    }

    DialogDriver driver;
    driver.Expect(kEditCaption, [](DialogView& d) {
        d.SetText(IDC_EDITOR_ACCOUNT_NAME, "Deux");
        // An empty password is accepted, unlike an empty name.
        d.SetText(IDC_EDITOR_PASSWORD, "");
        d.Press(IDOK);
    });
    Command(IDM_EDIT_ACCOUNT);
    driver.Finish();
    EXPECT_STREQ(Document.records[1].accountName, "Deux");
    EXPECT_STREQ(Document.records[1].password, "");
    EXPECT_STREQ(Document.records[1].loginName, "2");
    // The new name takes the old one's place in the list; nothing is sorted again.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"One", "Deux", "Three"}));
    EXPECT_EQ(ListSelection(), 2);
    EXPECT_EQ(FieldText(IDC_USER_NAME), "2");
    EXPECT_EQ(Document.modified, 1);
    EXPECT_EQ(Document.sortOrder, 0);
    ExpectSavedAndReadBack();

    // Nothing selected: no editor.
    Select(0);
    DialogDriver none;
    Command(IDM_EDIT_ACCOUNT);
    none.Finish();
    EXPECT_EQ(none.Rescued(), 0);
}

TEST_F(AccountTest, TheRandomButtonAsksBeforeReplacingAPassword) {
    ProgramSettings.options.randomSize = 8;
    LoadAccounts({Account("Bank", "me", "", "")}, 1);
    std::string first;
    DialogDriver driver;
    driver.Expect(kEditCaption, [&](DialogView& d) {
        // Empty: filled at once.
        SendMessageA(d.get(), WM_COMMAND, IDC_EDITOR_RANDOM, 0);
        // SendMessage returns after the button's handler has run, so the new password can be read
        // at once. It is kept to compare with later.
        first = d.Text(IDC_EDITOR_PASSWORD);
        // With no name in the field the question says 'Unnamed'.
        d.SetText(IDC_EDITOR_ACCOUNT_NAME, "");
        d.Press(IDC_EDITOR_RANDOM);
    });
    // first is captured by reference because it is still empty when this handler is queued and
    // gets its value in the one before.
    driver.Expect("Cofferly", [&](DialogView& box) {
        EXPECT_EQ(box.Text(IDC_BOX_TEXT),
                  "Account: 'Unnamed'\rPassword: '" + first +
                      "'\r\rThis account currently has a password assigned to it.\r"
                      "Are you sure you want to generate a new one?");
        EXPECT_TRUE(box.IsDefaultButton(IDYES));
        box.Press(IDNO);
    });
    driver.Expect(kEditCaption, [&](DialogView& d) {
        EXPECT_EQ(d.Text(IDC_EDITOR_PASSWORD), first);
        d.SetText(IDC_EDITOR_ACCOUNT_NAME, "Bank");
        d.Press(IDC_EDITOR_RANDOM);
    });
    driver.Expect("Cofferly", [&](DialogView& box) {
        EXPECT_NE(box.Text(IDC_BOX_TEXT).find("Account: 'Bank'"), std::string::npos);
        box.Press(IDYES);
    });
    driver.Expect(kEditCaption, [&](DialogView& d) {
        // With 62 characters and a length of 8, drawing the same password twice is practically
        // impossible.
        EXPECT_NE(d.Text(IDC_EDITOR_PASSWORD), first);
        d.Press(IDOK);
    });
    Command(IDM_EDIT_ACCOUNT);
    driver.Finish();
    EXPECT_EQ(first.size(), 8u);
    EXPECT_TRUE(IsAlphabetText(first)) << first;
    EXPECT_EQ(std::strlen(Document.records[0].password), 8u);
    EXPECT_TRUE(IsAlphabetText(Document.records[0].password));
}

TEST_F(AccountTest, HelpWithoutAHelpFileReportsTheTopicAndKeepsTheEditor) {
    LoadAccounts({Account("Bank", "me", "", "")}, 1);
    // An empty path leaves no help file to open, which leads to the message below.
    App.helpPath[0] = '\0';
    DialogDriver driver;
    driver.Expect(kEditCaption, [](DialogView& d) { d.Press(IDC_EDITOR_HELP); });
    driver.Expect("Cofferly", [](DialogView& box) {
        EXPECT_EQ(box.Text(IDC_BOX_TEXT),
                  "Help Topic ID: 300\r\rTopic not found in help file.\rCode: 2");
        box.Press(IDOK);
    });
    driver.Expect(kEditCaption, [](DialogView& d) { d.Press(IDCANCEL); });
    Command(IDM_EDIT_ACCOUNT);
    driver.Finish();
}

TEST_F(AccountTest, ARememberedPlaceBeyondTheDesktopIsPulledInside) {
    LoadAccounts({Account("Bank", "me", "", "")}, 1);
    RECT desktop = App.desktop;
    if (IsRectEmpty(&desktop))
        GetClientRect(GetDesktopWindow(), &desktop);
    // left and top are the remembered place, x and y the expected one. Only places too far right
    // or down are moved: on a desktop 1024 pixels wide, a left of 5000 becomes 1024 - 70 = 954,
    // while -300 and -20 stay as they are.
    struct Case {
        int left, top, x, y;
    } cases[] = {
        {40, 50, 40, 50},
        {5000, 50, static_cast<int>(desktop.right - 70), 50},
        {40, 5000, 40, static_cast<int>(desktop.bottom - 70)},
        {-300, -20, -300, -20},
    };
    for (const Case& c : cases) {
        // Set anew in each round, because the previous Cancel wrote its own place here.
        ProgramSettings.options.editorDialog.left = c.left;
        ProgramSettings.options.editorDialog.top = c.top;
        RECT place = {};
        DialogDriver driver;
        driver.Expect(kEditCaption, [&](DialogView& d) {
            place = d.WindowRect();
            d.Press(IDCANCEL);
        });
        Command(IDM_EDIT_ACCOUNT);
        driver.Finish();
        EXPECT_EQ(place.left, c.x) << c.left;
        EXPECT_EQ(place.top, c.y) << c.top;
        // Cancel remembers where the dialog was.
        EXPECT_EQ(ProgramSettings.options.editorDialog.left, c.x);
    }
}

TEST(SystemRandom, PasswordsUseTheWholeAlphabetUniformly) {
    // A million characters from the platform's source.
    std::vector<long> counts(256, 0);
    // Room for 40 characters and the terminator; 25000 rounds of 40 give the million.
    char out[41];
    for (int n = 0; n < 25000; ++n) {
        ASSERT_TRUE(GenerateRandomPassword(40, SystemRandomBytes, nullptr, out, sizeof out));
        ASSERT_EQ(std::strlen(out), 40u);
        // The cast keeps the index in 0 to 255 where char is signed.
        for (const char* c = out; *c; ++c)
            ++counts[static_cast<unsigned char>(*c)];
    }
    // About 16129 per character if all 62 are equally likely.
    double expected = 1000000.0 / 62;
    double chiSquare = 0;
    for (int c = 0; c < 256; ++c) {
        bool inAlphabet = c != 0 && std::strchr(kPasswordAlphabet, c);
        if (!inAlphabet) {
            EXPECT_EQ(counts[c], 0) << c;
            continue;
        }
        EXPECT_GT(counts[c], 0) << static_cast<char>(c);
        // Each character adds its squared distance from the expected count, divided by that count:
        // 16256 hits are 127 too many and add 127 * 127 / 16129 = 1.
        chiSquare += (counts[c] - expected) * (counts[c] - expected) / expected;
    }
    // 61 degrees of freedom: 120 is the 0.99999 quantile, so a sound source
    // fails once in 100000 runs; bytes taken modulo 62 without rejection
    // favour 8 characters and give several thousand.
    EXPECT_LT(chiSquare, 120.0);
}
