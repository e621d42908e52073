// The question before a save would overwrite another program's change of
// the document: overwrite, save under another name, or cancel.
#include "document/account_document.h"
#include "document/file_commands.h"
#include "resources/resource_ids.h"
#include "ui/box_dialog.h"
#include "ui/strings.h"

namespace {

// The box's three buttons under their ids of the Yes, No, Cancel template.
constexpr int kOverwrite = IDYES;
constexpr int kSaveAs = IDNO;

BOOL InitChangedOutside(HWND dialog, const BoxMessage& message) {
    InitBox(dialog, message);
    SetDlgItemTextA(dialog, kOverwrite, "&Overwrite");
    SetDlgItemTextA(dialog, kSaveAs, "Save &As...");
    // Enter keeps both the file and the document as they are.
    SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0);
    SetFocus(GetDlgItem(dialog, IDCANCEL));
    return FALSE;
}

BOOL ChangedOutsideCommand(HWND dialog, int command) {
    switch (command) {
    case kOverwrite:
    case kSaveAs:
    case IDCANCEL: EndDialog(dialog, command); return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK ChangedOutsideProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return InitChangedOutside(dialog, *reinterpret_cast<const BoxMessage*>(lParam));
    case WM_COMMAND: return ChangedOutsideCommand(dialog, LOWORD(wParam));
    }
    return FALSE;
}

} // namespace

ChangedOutsideAnswer AskChangedOutside(HWND owner, const AccountDocument& document) {
    char title[kStringBufferSize];
    char text[kFormatBufferSize];
    if (!GetString(title, IDS_PRODUCT) ||
        !FormatString(text, IDS_CHANGED_OUTSIDE, document.FileName))
        return ChangedOutsideAnswer::Cancel;
    // A box that cannot be shown answers Cancel: nothing is overwritten.
    switch (RunBox(owner, 3, ChangedOutsideProc,
                   {IDI_DOCUMENT, title, text, IDCANCEL, IDS_CHANGED_OUTSIDE})) {
    case kOverwrite: return ChangedOutsideAnswer::Overwrite;
    case kSaveAs: return ChangedOutsideAnswer::SaveAs;
    default: return ChangedOutsideAnswer::Cancel;
    }
}
