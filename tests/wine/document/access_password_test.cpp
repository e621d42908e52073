// The enter, set and change password dialogs: their templates, the checks
// behind OK, the three-attempt rule and what is left of a typed password.
#include "document/access_password.h"
#include "document/store/cipher.h"
#include "wine/document/template_check.h"
#include "wine/support/dialog_driver.h"
#include "wine/support/memory_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The captions are also what DialogDriver matches a dialog by, so a changed title fails the test
// that expects it.
const char kSet[] = "Set Document Access Password";
const char kChange[] = "Change Document Access Password";
const LONG kEdit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL;
const LONG kStatic = WS_CHILD | WS_VISIBLE;
const LONG kOk = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
const LONG kCancel = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// One press of OK: the texts typed into edits 103 (change only), 101, 102.
struct Attempt {
    // In order: the current password, the new one and its repeat. The set dialog has no edit 103,
    // so its attempts leave current empty.
    std::string current, first, second;
};

// Types the attempts one after the other; each refused one shows "Invalid
// Password", whose text is kept.
void ScriptAttempts(DialogDriver& driver, const char* caption, const std::vector<Attempt>& tries,
                    std::vector<std::string>* refusals, bool lastSucceeds,
                    const char* successCaption) {
    // Queues two steps for an attempt: the typing, then the box that answers it. Three refused
    // attempts therefore make six steps, and a fourth appearance of the dialog would find no step
    // waiting for it.
    for (size_t i = 0; i < tries.size(); ++i) {
        // Copied, because the step runs long after this pass of the loop has ended. The refusals
        // pointer is not copied in that way: the vector behind it must live until the driver has
        // finished.
        const Attempt a = tries[i];
        const bool change = caption == std::string(kChange);
        driver.Expect(caption, [a, change, i](DialogView& dialog) {
            if (i > 0) {
                // A refusal empties every entry and puts the focus back.
                EXPECT_EQ(dialog.Text(101), "");
                EXPECT_EQ(dialog.Text(102), "");
                EXPECT_EQ(dialog.FocusId(), change ? 103 : 101);
            }
            if (change)
                dialog.SetText(103, a.current);
            dialog.SetText(101, a.first);
            dialog.SetText(102, a.second);
            dialog.Press(IDOK);
        });
        const bool last = i + 1 == tries.size();
        // Success can only be the answer to the last attempt, as an accepted password ends the
        // dialog.
        if (last && lastSucceeds) {
            driver.Expect(successCaption, [](DialogView& box) { box.Press(IDOK); });
        } else {
            driver.Expect("Invalid Password", [refusals](DialogView& box) {
                refusals->push_back(box.Text(101));
                box.Press(IDOK);
            });
        }
    }
}

// These are the opening parts of the refusals. The tests add the closing line, which changes on
// the last attempt from an invitation to try again to the notice that it is over.
const char kMismatch[] = "\rThe passwords you entered do not match!\r\r";
const char kShort[] =
    "\rThe password you entered is too short!\rPasswords must be at least 4 characters.\r\r";
const char kWrongCurrent[] = "\rThe access password you entered is not correct!\r\r";
const char kNewMismatch[] = "\rThe new passwords you entered do not match!\r\r";
const char kNewShort[] = "\rThe new password you entered is too short!\rPasswords must be at "
                         "least 4 characters.\r\r";

} // namespace

TEST(PasswordDialogs, TemplatesHoldTheirControlsInOrder) {
    // The order is part of what is checked. Windows sends a label's & letter to the next control
    // that can take the focus, so &Password has to stand right before edit 101, and Tab follows
    // the same order.
    const std::vector<ExpectedControl> set = {
        {100, "Static", nullptr, 8, 6, 18, 20, kStatic | SS_ICON},
        {-1, "Static", "&Password", 34, 12, 32, 8, kStatic},
        {101, "Edit", "", 70, 10, 90, 14, kEdit},
        {-1, "Static", "&Verify", 34, 30, 21, 8, kStatic},
        {102, "Edit", "", 70, 28, 90, 14, kEdit},
        {-1, "Static", " ", 5, 48, 210, 1, kStatic | SS_ETCHEDHORZ},
        {-1, "Static", nullptr, 8, 55, 18, 20, kStatic | SS_ICON},
        {-1, "Static",
         "Please enter a document access password\rfor this file and then type it again to "
         "verify it.\r\rRemember the password you assign to this\rdocument, you will need it to "
         "access the file.",
         34, 55, 146, 42, kStatic},
        {IDOK, "Button", "OK", 175, 10, 36, 14, kOk},
        {IDCANCEL, "Button", "Cancel", 175, 28, 36, 14, kCancel},
    };
    // The numbers 101 and 102 still mean the new password and its repeat. The current password is
    // the added edit 103, listed first so that it takes the focus.
    const std::vector<ExpectedControl> change = {
        {100, "Static", nullptr, 8, 6, 18, 20, kStatic | SS_ICON},
        {-1, "Static", "&Password", 34, 12, 32, 8, kStatic},
        {103, "Edit", "", 70, 10, 90, 14, kEdit},
        {-1, "Static", " ", 5, 30, 210, 1, kStatic | SS_ETCHEDHORZ},
        {-1, "Static", "&New", 34, 40, 21, 8, kStatic},
        {101, "Edit", "", 70, 38, 90, 14, kEdit},
        {-1, "Static", "&Verify", 34, 60, 21, 8, kStatic},
        {102, "Edit", "", 70, 58, 90, 14, kEdit},
        {-1, "Static", " ", 5, 78, 210, 1, kStatic | SS_ETCHEDHORZ},
        {-1, "Static", nullptr, 8, 85, 18, 20, kStatic | SS_ICON},
        {-1, "Static",
         "Enter the current document access password for\rthis file. Then type a new password "
         "and verify it.\r\rRemember the password you assign to this\rdocument, you will need it "
         "to access the file.",
         34, 85, 156, 42, kStatic},
        {IDOK, "Button", "OK", 175, 10, 36, 14, kOk},
        {IDCANCEL, "Button", "Cancel", 175, 38, 36, 14, kCancel},
    };
    // The height is in dialog units, and firstEdit is the control that must have the focus at the
    // opening.
    struct Case {
        const char* caption;
        const std::vector<ExpectedControl>* controls;
        int height;
        int firstEdit;
    } cases[] = {{kSet, &set, 100, 101}, {kChange, &change, 130, 103}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        DialogDriver driver;
        driver.Expect(c.caption, [&](DialogView& dialog) {
            ExpectControls(dialog, *c.controls);
            RECT client;
            GetClientRect(dialog.get(), &client);
            // Dialog units depend on the font, so the expected height is converted through the
            // dialog itself instead of being written in pixels.
            EXPECT_EQ(client.bottom, dialog.DialogUnitsToPixels(0, 0, 220, c.height).bottom);
            EXPECT_TRUE(dialog.HasIcon(100));
            EXPECT_TRUE(dialog.IsTopMost());
            EXPECT_EQ(dialog.FocusId(), c.firstEdit);
            // The edits take 255 characters, one more than the digest uses;
            // TakeTheFirst254Characters covers the difference.
            for (int id : {101, 102})
                EXPECT_EQ(SendDlgItemMessageA(dialog.get(), id, EM_GETLIMITTEXT, 0, 0), 255);
            // The entry is too short and has no repeat, yet Escape must bring no refusal: the
            // checks belong to OK.
            dialog.SetText(101, "typed");
            dialog.Key(VK_ESCAPE); // Cancel, whatever was typed
        });
        // The 0 passed as the current digest plays no part, since the dialog is cancelled before a
        // password is compared.
        const int64_t result = c.caption == std::string(kSet) ? SetAccessPassword(nullptr)
                                                              : ChangeAccessPassword(nullptr, 0);
        driver.Finish();
        EXPECT_EQ(result, kPasswordCancelled);
    }
}

// The cases fix the order of the checks. "ab" with "cd" is both too short and unequal and is
// reported as a mismatch, so equality is tested before length. "abcd" against "ABCD" shows that
// case counts. Failures of different kinds share one count of three, and a good entry on the third
// attempt is still accepted.
TEST(PasswordDialogs, SetRefusesMismatchAndShortEntriesThreeTimesAtMost) {
    struct Case {
        const char* name;
        std::vector<Attempt> tries;
        std::vector<std::string> refusals;
        // Holds either the digest of the accepted password or kPasswordCancelled, the value that
        // also tells the loop below whether the last attempt succeeds.
        int64_t result;
    } cases[] = {
        {"three mismatches cancel",
         {{"", "abcd", "abce"}, {"", "abcd", "ABCD"}, {"", "wxyz", "wxy"}},
         {std::string(kMismatch) + "Please enter them again",
          std::string(kMismatch) + "Please enter them again",
          std::string(kMismatch) + "Document access canceled"},
         kPasswordCancelled},
        {"two failures, then four characters",
         {{"", "abc", "abc"}, {"", "ab", "cd"}, {"", "abcd", "abcd"}},
         {std::string(kShort) + "Please enter them again",
          std::string(kMismatch) + "Please enter them again"},
         PasswordDigest("abcd")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> refusals;
        DialogDriver driver;
        ScriptAttempts(driver, kSet, c.tries, &refusals, c.result != kPasswordCancelled,
                       "Password Assigned");
        EXPECT_EQ(SetAccessPassword(nullptr), c.result);
        // Finish comes before the comparison, so that the refusals are complete when they are
        // looked at.
        driver.Finish();
        EXPECT_EQ(refusals, c.refusals);
    }
}

// The first attempt is wrong in all three ways, with "x" and "y" unequal and too short, but just
// the current password is complained of. The two later attempts give it correctly and reach the
// mismatch and length checks in turn.
TEST(PasswordDialogs, ChangeChecksTheCurrentPasswordFirst) {
    const uint32_t current = PasswordDigest("current");
    struct Case {
        const char* name;
        std::vector<Attempt> tries;
        std::vector<std::string> refusals;
        // Giving the current password again as the new one succeeds and returns the same digest,
        // so a caller cannot tell from a changed digest that a password was assigned.
        int64_t result;
    } cases[] = {
        {"wrong current, mismatch, short: cancelled",
         {{"wrong", "x", "y"}, {"current", "abcd", "abce"}, {"current", "abc", "abc"}},
         {std::string(kWrongCurrent) + "Please enter it again",
          std::string(kNewMismatch) + "Please enter them again",
          std::string(kNewShort) + "Document access password NOT changed"},
         kPasswordCancelled},
        {"the same password again is a change", {{"current", "current", "current"}}, {}, current},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> refusals;
        DialogDriver driver;
        ScriptAttempts(driver, kChange, c.tries, &refusals, c.result != kPasswordCancelled,
                       "New Password Assigned");
        EXPECT_EQ(ChangeAccessPassword(nullptr, current), c.result);
        driver.Finish();
        EXPECT_EQ(refusals, c.refusals);
    }
}

// The same typing gives the same digest in every dialog: 255 typed
// characters count as their first 254.
TEST(PasswordDialogs, TakeTheFirst254Characters) {
    // Fills the edits to their limit of 255. The letters repeat after 26, so the character at
    // index 254, the one left out of the digest, is a "u"; a digest over all 255 would be taken
    // from a different text.
    std::string typed;
    for (int i = 0; i < 255; ++i)
        typed += static_cast<char>('a' + i % 26);
    const int64_t expected = PasswordDigest(typed.substr(0, 254).c_str());
    {
        DialogDriver driver;
        driver.Expect("Document Access Password", [&](DialogView& dialog) {
            dialog.SetText(101, typed);
            dialog.Press(IDOK);
        });
        EXPECT_EQ(AskAccessPassword(nullptr), expected);
        driver.Finish();
    }
    {
        DialogDriver driver;
        std::vector<std::string> refusals;
        ScriptAttempts(driver, kSet, {{"", typed, typed}}, &refusals, true, "Password Assigned");
        EXPECT_EQ(SetAccessPassword(nullptr), expected);
        driver.Finish();
    }
    {
        DialogDriver driver;
        std::vector<std::string> refusals;
        ScriptAttempts(driver, kChange, {{typed, typed, typed}}, &refusals, true,
                       "New Password Assigned");
        // The current digest was made from 254 characters while 255 are typed into edit 103, so
        // the comparison succeeds only if that entry is cut in the same way as the new ones.
        EXPECT_EQ(ChangeAccessPassword(nullptr, static_cast<uint32_t>(expected)), expected);
        driver.Finish();
    }
}

// The test types from a buffer it wipes at once, so that any copy left is
// the program's or the platform's.
TEST(PasswordDialogs, LeaveNoCopyOfTheTypedPasswordInTheProgramsMemory) {
    // The test keeps the password in scrambled form, so its own variable does not match the scan.
    // The literal is no hit either, as the scan covers writable memory and string literals are
    // normally read-only.
    const std::string scrambled = Scramble("pw-7Qx-unique-typed-9218");
    auto type = [&](DialogView& dialog, int id) {
        // Must hold the 24 characters and the terminator; a longer sample password needs a larger
        // buffer.
        char text[64];
        for (size_t i = 0; i < scrambled.size(); ++i)
            text[i] = static_cast<char>(scrambled[i] ^ kScramble);
        text[scrambled.size()] = '\0';
        SetDlgItemTextA(dialog.get(), id, text);
        // An ordinary memset on a buffer that is not read again may be dropped by the compiler;
        // SecureZeroMemory is not.
        SecureZeroMemory(text, sizeof text);
    };
    DialogDriver driver;
    driver.Expect(kSet, [&](DialogView& dialog) {
        type(dialog, 101);
        type(dialog, 102);
        dialog.Press(IDOK);
    });
    driver.Expect("Password Assigned", [](DialogView& box) { box.Press(IDOK); });
    const int64_t digest = SetAccessPassword(nullptr);
    // The scans come after this, when both dialogs have ended, so what they find is a leftover and
    // not text still in use.
    driver.Finish();
    // Makes sure the password really was typed and accepted; after a cancelled dialog, finding no
    // copies would prove nothing.
    EXPECT_NE(digest, kPasswordCancelled);
    EXPECT_EQ(CountInWritableMemory(scrambled), 0) << "an 8-bit copy is left";
    // The edits keep 16-bit text in heap blocks that are freed unwiped when
    // the dialog ends, unless it was overwritten where it lay.
    EXPECT_EQ(CountInWritableMemory(scrambled, true), 0) << "an edit's text is left";
}
