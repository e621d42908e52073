/*
 * Runs a modal dialog on a private copy of one account record and writes that copy back when the
 * dialog ends with OK. EditAccount keeps the working data on its stack and hands its address
 * through WM_INITDIALOG into DWLP_USER, where the later messages find it. One table ties controls
 * to record fields for filling, limiting and storing. In a protected document every change of such
 * a field is also measured in UTF-8 bytes and rolled back to the last accepted text if it is too
 * long. The working copies are wiped before EditAccount returns.
 */
#include "accounts/account_editor.h"

#include "accounts/random_password.h"
#include "accounts/system_random.h"
#include "document/account_document.h"
#include "document/store/record_fields.h"
#include "document/store/text_encoding.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "ui/help_topic.h"
#include "ui/icon_fit.h"
#include "ui/label_fit.h"
#include "ui/side_picture.h"
#include "ui/message_boxes.h"
#include "win/app_values.h"
#include "win/handles.h"
#include "win/utf8_text.h"
#include "win/window_dpi.h"
#include "win/window_services.h"

#include <algorithm>
#include <cstring>

namespace {

// The dialog's own record: the copy it edits, whether it is a new one, and
// for a protected document the texts last accepted, to go back to when an
// entry would outgrow its field.
struct EditorData {
    AccountRecord copy;
    int adding;
    AppSettings* settings; // the place and the random password's length
    EditorLimits limits;
    AccountRecord accepted;
};

const int kReadRoom = 256; // the random-password step reads up to 255 characters

struct FieldBinding {
    int control;
    AccountField field;
};

// A field missing here would be neither filled, limited nor stored on OK, and its changes would go
// unmeasured.
const FieldBinding kFields[] = {
    {IDC_EDITOR_ACCOUNT_NAME, AccountField::AccountName},
    {IDC_EDITOR_LOGIN_NAME, AccountField::LoginName},
    {IDC_EDITOR_PASSWORD, AccountField::Password},
    {IDC_EDITOR_WEB_SITE, AccountField::WebSite},
    {IDC_EDITOR_COMMENTS, AccountField::Comments},
};

char* Field(AccountRecord& record, const FieldBinding& field) {
    return FieldBytes(record, field.field);
}

// The field's whole size in the record, used for clearing and storing; Limit is how much may be
// typed.
size_t Width(const FieldBinding& field) {
    return LayoutOf(field.field).memory.width;
}

// A classic record counts characters, which the edit control limits
// itself; a protected one counts bytes of UTF-8, each character at least
// one, which OnFieldChange holds to.
size_t Limit(const EditorData& data, const FieldBinding& field) {
    return data.limits == EditorLimits::Protected ? WideFieldLimit(field.field)
                                                  : ClassicFieldLimit(field.field);
}

// Usable only once OnInitDialog has stored the pointer, as it is followed without a test.
EditorData& DataOf(HWND dialog) {
    return *reinterpret_cast<EditorData*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

void PlaceEditor(HWND dialog) {
    MoveToRememberedPlace(dialog, DataOf(dialog).settings->editorDialog, StartupDesktop(),
                          kPlaceMargin, HWND_TOPMOST, 0);
}

BOOL OnInitDialog(HWND dialog, EditorData* data) {
    // Comes first: PlaceEditor needs the pointer, and filling the controls below can already raise
    // EN_CHANGE, which looks for it.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(data));
    if (data->adding)
        SetWindowTextA(dialog, " Add a New Account");
    // Copied before the controls are filled, so that a rollback has a text to return to from the
    // first change on.
    std::memcpy(&data->accepted, &data->copy, sizeof data->copy);
    for (const FieldBinding& field : kFields) {
        SetWindowTextUtf8(GetDlgItem(dialog, field.control), Field(data->copy, field));
        SendDlgItemMessageA(dialog, field.control, EM_LIMITTEXT, Limit(*data, field), 0);
    }
    ScaleSidePictures(dialog, WindowDpi(dialog));
    PullBackGrownIcons(dialog, WindowDpi(dialog));
    WidenCutLabels(dialog, WindowDpi(dialog));
    PlaceEditor(dialog);
    return TRUE; // the dialog manager focuses the account name
}

// Refuses an empty account name, leaving the copy as it was.
bool StoreFields(HWND dialog, AccountRecord& copy) {
    char name[sizeof copy.accountName];
    // Only asks whether a name was entered; the loop below reads it again as UTF-8. A name of one
    // space passes.
    if (!GetDlgItemTextA(dialog, IDC_EDITOR_ACCOUNT_NAME, name, sizeof name)) {
        ErrorBox(dialog, IDS_PRODUCT, IDS_NO_ACCOUNT_NAME);
        return false;
    }
    for (const FieldBinding& field : kFields) {
        char* text = Field(copy, field);
        // Clears the whole width, so nothing of a longer old text stays behind the new one: "ann"
        // over "margaret" is followed by zeros, not by "aret".
        std::memset(text, 0, Width(field));
        GetWindowTextUtf8(GetDlgItem(dialog, field.control), text, static_cast<int>(Width(field)));
    }
    return true;
}

// An entry that would take more bytes than its protected field holds goes
// back to what it was, as the control itself refuses a character too many.
void OnFieldChange(HWND dialog, EditorData& data, const FieldBinding& field) {
    HWND edit = GetDlgItem(dialog, field.control);
    // Twice the widest field, leaving room to read and measure an entry that is over its limit.
    char text[WidestMemoryField() * 2];
    const int length = GetWindowTextUtf8(edit, text, sizeof text);
    char* accepted = Field(data.accepted, field);
    // With a limit of 100, 60 letters "é" pass the control's own count but take 120 bytes and are
    // refused here. A negative length is refused too.
    if (length >= 0 && static_cast<size_t>(length) <= Limit(data, field)) {
        // The copy below brings no terminator; these zeros supply it.
        std::memset(accepted, 0, Width(field));
        std::memcpy(accepted, text, static_cast<size_t>(length));
    } else {
        DWORD caret = 0;
        SendMessageA(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
        const int grown = GetWindowTextLengthW(edit);
        // This can raise EN_CHANGE and enter the function again. That call finds the accepted
        // text, which fits, and stores it over itself, so it goes no deeper.
        SetWindowTextUtf8(edit, accepted);
        const int now = GetWindowTextLengthW(edit);
        // Moves the caret back by the characters that were refused. Pasting 3 characters at
        // position 4 of a 10-character text gives caret 7, grown 13 and now 10, so back is 4.
        // Below 0 it is held at 0, since EM_SETSEL takes a start of -1 as a request to deselect.
        const int back = static_cast<int>(caret) - (grown - now);
        SendMessageA(edit, EM_SETSEL, back < 0 ? 0 : back, back < 0 ? 0 : back);
        WarningBeep();
    }
    // The text may have been the password, so both branches end here.
    WipeMemory(text, sizeof text);
}

BOOL OnEditNotification(HWND dialog, WORD control, WORD code) {
    auto* record = reinterpret_cast<EditorData*>(GetWindowLongPtrA(dialog, DWLP_USER));
    // The null test covers a notification that comes before WM_INITDIALOG has stored the pointer.
    // Classic fields need nothing more than the control's own character limit.
    if (!record || code != EN_CHANGE || record->limits != EditorLimits::Protected)
        return FALSE;
    EditorData& data = *record;
    for (const FieldBinding& field : kFields)
        if (field.control == control) {
            OnFieldChange(dialog, data, field);
            return TRUE;
        }
    return FALSE;
}

// The place is taken while the dialog is still on screen, before EndDialog hides it. Cancel comes
// through here too, so the place is remembered even when the edits are dropped.
void Finish(HWND dialog, INT_PTR result) {
    StorePlacement(dialog, DataOf(dialog).settings->editorDialog);
    EndDialog(dialog, result);
}

BOOL OnCommand(HWND dialog, WORD command) {
    switch (command) {
    case IDOK:
        // A refused name skips Finish, and the dialog stays open for another try.
        if (StoreFields(dialog, DataOf(dialog).copy))
            Finish(dialog, 1);
        return TRUE;
    // Esc and the close box arrive as IDCANCEL as well.
    case IDCANCEL: Finish(dialog, 0); return TRUE;
    case IDC_EDITOR_HELP: ShowHelpTopic(dialog, IDH_ACCOUNT_EDITOR); return TRUE;
    case IDC_EDITOR_RANDOM:
        RandomPassword(dialog, DataOf(dialog).settings->randomSize);
        return TRUE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK EditorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, reinterpret_cast<EditorData*>(lParam));
    case WM_COMMAND:
        // Sorted out first because OnCommand looks at the control number alone, not at the
        // notification code.
        if (HIWORD(wParam) == EN_CHANGE)
            return OnEditNotification(dialog, LOWORD(wParam), HIWORD(wParam));
        return OnCommand(dialog, LOWORD(wParam));
    default: return FALSE;
    }
}

} // namespace

int EditAccount(HWND mainWindow, AccountRecord& record, int adding, AppSettings& settings,
                EditorLimits limits) {
    EditorData data;
    std::memcpy(&data.copy, &record, sizeof record);
    data.adding = adding;
    data.settings = &settings;
    data.limits = limits;
    // Returns only after the dialog has ended, so the pointer to the local data stays valid for
    // every message.
    INT_PTR result = DialogBoxParamA(App.instance, MAKEINTRESOURCEA(IDD_ACCOUNT_EDITOR), mainWindow,
                                     EditorProc, reinterpret_cast<LPARAM>(&data));
    // A dialog that could not be created gives -1 or 0 and counts as cancelled.
    if (result > 0) {
        std::memcpy(&record, &data.copy, sizeof record);
        InvalidateRect(mainWindow, nullptr, FALSE);
    }
    // Done after the copy back and whatever the result, since both records hold the password in
    // plain text.
    WipeMemory(&data.copy, sizeof data.copy);
    WipeMemory(&data.accepted, sizeof data.accepted);
    return result > 0 ? 1 : 0;
}

int RandomPassword(HWND dialog, uint32_t length) {
    char name[kReadRoom];
    char current[kReadRoom];
    GetDlgItemTextA(dialog, IDC_EDITOR_ACCOUNT_NAME, name, sizeof name);
    GetDlgItemTextA(dialog, IDC_EDITOR_PASSWORD, current, sizeof current);
    // An empty field is filled without asking.
    bool keep = current[0] && !QuestionBox(dialog, 1, IDS_PRODUCT, IDS_REPLACE_PASSWORD,
                                           name[0] ? name : "Unnamed", current);
    // Wiped only now because the question shows it, and before the early return below.
    WipeMemory(current, sizeof current);
    if (keep)
        return 0;
    char password[kReadRoom];
    // The buffer takes 255 characters and the terminator; a length of 256 or more is refused.
    if (!GenerateRandomPassword(length, SystemRandomBytes, nullptr, password, sizeof password)) {
        // No strong random bytes (or an impossible length): the field stays.
        WarningBeep();
        return 0;
    }
    // Changes the control only. The record's copy gets the password from StoreFields on OK, so
    // Cancel still drops it.
    SetDlgItemTextA(dialog, IDC_EDITOR_PASSWORD, password);
    WipeMemory(password, sizeof password);
    return 1;
}
