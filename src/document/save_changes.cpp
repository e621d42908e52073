// The "File Modified" question: Yes, No and Cancel in the box template.
#include "document/file_commands.h"

#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "ui/box_dialog.h"
#include "ui/strings.h"
#include "win/text_ops.h"

namespace {

BOOL SaveChangesCommand(HWND dialog, int command) {
    switch (command) {
    case IDYES:
    case IDNO:
    case IDCANCEL: EndDialog(dialog, command); return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK SaveChangesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: InitBox(dialog, *reinterpret_cast<const BoxMessage*>(lParam)); return TRUE;
    case WM_COMMAND: return SaveChangesCommand(dialog, LOWORD(wParam));
    }
    return FALSE;
}

} // namespace

SaveAnswer AskSaveChanges(HWND owner, const AccountDocument& document) {
    char text[kBoxTextSize];
    BoundedFormat(text, sizeof text,
                  "File: '%s'\r\rThis document has been modified or edited.\r"
                  "Do you want to save the changes before closing?",
                  document.FileName);
    // A box that cannot be shown keeps the document: the caller stops.
    switch (RunBox(owner, 3, SaveChangesProc, {IDI_DOCUMENT, "File Modified", text, IDYES, 0})) {
    case IDYES: return SaveAnswer::Yes;
    case IDNO: return SaveAnswer::No;
    default: return SaveAnswer::Cancel;
    }
}
