#include "document/three_answer_box.h"

#include "ui/box_dialog.h"

namespace {

// The box's message first: the dialog is handed the message, and finds the
// answers' words behind it.
struct Shown {
    BoxMessage message;
    ThreeAnswers answers;
};

BOOL InitThreeAnswers(HWND dialog, const Shown& shown) {
    InitBox(dialog, shown.message);
    if (shown.answers.yes)
        SetDlgItemTextA(dialog, IDYES, shown.answers.yes);
    if (shown.answers.no)
        SetDlgItemTextA(dialog, IDNO, shown.answers.no);
    if (!shown.answers.cancelFirst)
        return TRUE;
    // Enter keeps both the file and the document as they are.
    SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0);
    SetFocus(GetDlgItem(dialog, IDCANCEL));
    return FALSE;
}

INT_PTR CALLBACK ThreeAnswersProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return InitThreeAnswers(dialog, *reinterpret_cast<const Shown*>(lParam));
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDYES:
        case IDNO:
        case IDCANCEL: EndDialog(dialog, LOWORD(wParam)); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

} // namespace

int AskThreeAnswers(HWND owner, const BoxMessage& message, const ThreeAnswers& answers) {
    const Shown shown{message, answers};
    switch (RunBox(owner, 3, ThreeAnswersProc, shown.message)) {
    case IDYES: return IDYES;
    case IDNO: return IDNO;
    default: return IDCANCEL;
    }
}
