#include "document/three_answer_box.h"

#include "ui/box_dialog.h"

#include <initializer_list>

namespace {

// The box's message first: the dialog is handed the message, and finds the
// answers' words behind it.
struct Shown {
    BoxMessage message;
    ThreeAnswers answers;
};

// The template has three buttons: a fourth is made like them, and the row
// spread over the box's width again, the new one first.
void AddLeadingAnswer(HWND dialog, const char* words) {
    const int buttonWidth = 40;
    const int gapUnits = 6;
    RECT box;
    GetClientRect(dialog, &box);
    RECT row = {0, 65, buttonWidth, 65 + 14};
    MapDialogRect(dialog, &row);
    RECT gap = {0, 0, gapUnits, 0};
    MapDialogRect(dialog, &gap);
    const int width = row.right - row.left;
    const int total = 4 * width + 3 * gap.right;
    int x = (box.right - total) / 2;
    HWND leading = CreateWindowExA(
        0, "BUTTON", words, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, x, row.top,
        width, row.bottom - row.top, dialog,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLeadingAnswer)), nullptr, nullptr);
    SendMessageA(leading, WM_SETFONT, SendMessageA(dialog, WM_GETFONT, 0, 0), FALSE);
    HWND after = leading;
    for (int id : {IDYES, IDNO, IDCANCEL}) {
        x += width + gap.right;
        HWND button = GetDlgItem(dialog, id);
        SetWindowPos(button, after, x, row.top, width, row.bottom - row.top, SWP_NOACTIVATE);
        after = button;
    }
    // The tab order follows the row: the new button goes first.
    SetWindowPos(leading, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendDlgItemMessageA(dialog, IDYES, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessageA(dialog, DM_SETDEFID, kLeadingAnswer, 0);
    SetFocus(leading);
}

BOOL InitThreeAnswers(HWND dialog, const Shown& shown) {
    InitBox(dialog, shown.message);
    if (shown.answers.yes)
        SetDlgItemTextA(dialog, IDYES, shown.answers.yes);
    if (shown.answers.no)
        SetDlgItemTextA(dialog, IDNO, shown.answers.no);
    if (shown.answers.leading) {
        AddLeadingAnswer(dialog, shown.answers.leading);
        return FALSE;
    }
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
        case kLeadingAnswer:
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
    case kLeadingAnswer: return kLeadingAnswer;
    default: return IDCANCEL;
    }
}
