/*
 * Runs the modal dialog that enters or changes one account. EditAccount copies the record into an
 * EditorData on its stack and passes its address to the dialog, which keeps it in DWLP_USER, where
 * DataOf finds it again. The kFields table drives both directions, from the copy into the controls
 * on opening and back again on OK. The caller's record is written only after the dialog has ended
 * with OK, and the working copy is wiped either way.
 */
#include "accounts/account_editor.h"

#include "accounts/random_password.h"
#include "accounts/system_random.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "ui/help_topic.h"
#include "ui/message_boxes.h"
#include "win/app_values.h"
#include "win/handles.h"
#include "win/window_services.h"

#include <algorithm>
#include <cstring>

namespace {

// The dialog's own record: the copy it edits and whether it is a new one.
struct EditorData {
    AccountRecord copy;
    // In this dialog it only changes the title; the caller decides what becomes of a new record.
    int adding;
    AppSettings* settings; // the place and the random password's length
};

const int kReadRoom = 256; // the random-password step reads up to 255 characters

// Ties an edit control to one text array in AccountRecord by byte offset and size, so a further
// text field needs just another row in kFields.
struct FieldBinding {
    int control;
    size_t offset;
    size_t width;
};

const FieldBinding kFields[] = {
    {IDC_EDITOR_ACCOUNT_NAME, offsetof(AccountRecord, AccountName),
     sizeof AccountRecord::AccountName},
    {IDC_EDITOR_LOGIN_NAME, offsetof(AccountRecord, LoginName), sizeof AccountRecord::LoginName},
    {IDC_EDITOR_PASSWORD, offsetof(AccountRecord, Password), sizeof AccountRecord::Password},
    {IDC_EDITOR_WEB_SITE, offsetof(AccountRecord, WebSite), sizeof AccountRecord::WebSite},
    {IDC_EDITOR_COMMENTS, offsetof(AccountRecord, Comments), sizeof AccountRecord::Comments},
};

char* Field(AccountRecord& record, const FieldBinding& field) {
    return reinterpret_cast<char*>(&record) + field.offset;
}

EditorData& DataOf(HWND dialog) {
    return *reinterpret_cast<EditorData*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

void PlaceEditor(HWND dialog) {
    MoveToRememberedPlace(dialog, DataOf(dialog).settings->EditorDialog, StartupDesktop(),
                          kPlaceMargin, HWND_TOPMOST, 0);
}

BOOL OnInitDialog(HWND dialog, EditorData* data) {
    // Has to come first: PlaceEditor reaches the settings through DataOf, which reads this
    // pointer.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(data));
    if (data->adding)
        SetWindowTextA(dialog, " Add a New Account");
    for (const FieldBinding& field : kFields) {
        SetDlgItemTextA(dialog, field.control, Field(data->copy, field));
        // One character less than the array leaves room for the terminator.
        SendDlgItemMessageA(dialog, field.control, EM_LIMITTEXT, field.width - 1, 0);
    }
    PlaceEditor(dialog);
    return TRUE; // the dialog manager focuses the account name
}

// Refuses an empty account name, leaving the copy as it was.
bool StoreFields(HWND dialog, AccountRecord& copy) {
    char name[sizeof copy.AccountName];
    // The name is read into a local buffer first, so a refusal happens before any field of the
    // copy has been touched. A length of 0 means the field is empty.
    if (!GetDlgItemTextA(dialog, IDC_EDITOR_ACCOUNT_NAME, name, sizeof name)) {
        ErrorBox(dialog, IDS_PRODUCT, IDS_NO_ACCOUNT_NAME);
        return false;
    }
    for (const FieldBinding& field : kFields) {
        char* text = Field(copy, field);
        // Clears the whole array, since a shorter text would leave the old tail behind its
        // terminator: "abc" written over "secret99" would still keep "et99".
        std::memset(text, 0, field.width);
        GetDlgItemTextA(dialog, field.control, text, static_cast<int>(field.width));
    }
    return true;
}

// Both OK and Cancel end here, so the place is remembered either way, while the window still
// exists to be measured.
void Finish(HWND dialog, INT_PTR result) {
    StorePlacement(dialog, DataOf(dialog).settings->EditorDialog);
    EndDialog(dialog, result);
}

BOOL OnCommand(HWND dialog, WORD command) {
    switch (command) {
    case IDOK:
        // When the fields are refused the dialog stays open, with what was typed still in it.
        if (StoreFields(dialog, DataOf(dialog).copy))
            Finish(dialog, 1);
        return TRUE;
    case IDCANCEL: Finish(dialog, 0); return TRUE;
    case IDC_EDITOR_HELP: ShowHelpTopic(dialog, IDH_ACCOUNT_EDITOR); return TRUE;
    case IDC_EDITOR_RANDOM:
        RandomPassword(dialog, DataOf(dialog).settings->RandomSize);
        return TRUE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK EditorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, reinterpret_cast<EditorData*>(lParam));
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam));
    default: return FALSE;
    }
}

} // namespace

int EditAccount(HWND mainWindow, AccountRecord& record, int adding, AppSettings& settings) {
    EditorData data;
    std::memcpy(&data.copy, &record, sizeof record);
    data.adding = adding;
    data.settings = &settings;
    INT_PTR result = DialogBoxParamA(App.instance, MAKEINTRESOURCEA(IDD_ACCOUNT_EDITOR), mainWindow,
                                     EditorProc, reinterpret_cast<LPARAM>(&data));
    // DialogBoxParamA gives -1 when the dialog cannot be created, so testing for more than 0
    // treats that like a cancel.
    if (result > 0) {
        std::memcpy(&record, &data.copy, sizeof record);
        InvalidateRect(mainWindow, nullptr, FALSE);
    }
    // The copy holds the password in plain text, so it is wiped after a cancel as well as after
    // OK.
    WipeMemory(&data.copy, sizeof data.copy);
    return result > 0 ? 1 : 0;
}

int RandomPassword(HWND dialog, uint32_t length) {
    char name[kReadRoom];
    char current[kReadRoom];
    GetDlgItemTextA(dialog, IDC_EDITOR_ACCOUNT_NAME, name, sizeof name);
    GetDlgItemTextA(dialog, IDC_EDITOR_PASSWORD, current, sizeof current);
    // An empty password field skips the question, as there is nothing to lose. Otherwise the
    // question shows the account name and the current password, which is why current is wiped only
    // after it.
    bool keep = current[0] && !QuestionBox(dialog, 1, IDS_PRODUCT, IDS_REPLACE_PASSWORD,
                                           name[0] ? name : "Unnamed", current);
    WipeMemory(current, sizeof current);
    if (keep)
        return 0;
    char password[kReadRoom];
    if (!GenerateRandomPassword(length, SystemRandomBytes, nullptr, password, sizeof password)) {
        // No strong random bytes (or an impossible length): the field stays.
        WarningBeep();
        return 0;
    }
    // Only the control changes here; the password reaches the record through StoreFields when the
    // user presses OK.
    SetDlgItemTextA(dialog, IDC_EDITOR_PASSWORD, password);
    WipeMemory(password, sizeof password);
    return 1;
}
