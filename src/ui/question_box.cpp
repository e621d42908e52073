// The question box: a question bubble, Yes and No, Esc and the close box
// answering No.
#include "ui/message_boxes.h"

#include "app/splash.h"
#include "resources/resource_ids.h"
#include "ui/box_dialog.h"
#include "ui/strings.h"
#include "ui/text_ops.h"

namespace {

enum { kYes = IDYES, kNo = IDNO };

// Caption and default button of the next question box; only the dialog's
// initialisation reads them.
char QuestionBoxTitle[kStringBufferSize];
int QuestionDefault;

BOOL InitQuestion(HWND dialog, const char* text) {
    InitBox(dialog, IDI_QUESTION_BUBBLE, QuestionBoxTitle, text);
    int defaultButton = QuestionDefault ? kYes : kNo;
    int otherButton = QuestionDefault ? kNo : kYes;
    SendDlgItemMessageA(dialog, defaultButton, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    SendDlgItemMessageA(dialog, otherButton, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SetFocus(GetDlgItem(dialog, defaultButton));
    return FALSE; // the focus is set
}

BOOL QuestionCommand(HWND dialog, int command) {
    switch (command) {
    case kYes: EndDialog(dialog, kYes); return TRUE;
    case kNo:
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK QuestionDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return InitQuestion(dialog, reinterpret_cast<const char*>(lParam));
    case WM_COMMAND: return QuestionCommand(dialog, LOWORD(wParam));
    }
    return FALSE;
}

int AskQuestion(HWND owner, int defaultYes, const char* title, const char* text) {
    QuestionDefault = defaultYes ? 1 : 0;
    BoundedCopy(QuestionBoxTitle, sizeof QuestionBoxTitle, title);
    return RunBox(owner, 2, QuestionDialogProc, text) == kYes ? 1 : 0;
}

} // namespace

int QuestionBoxText(HWND owner, int defaultYes, const char* title, const char* format, ...) {
    char text[kBoxTextSize];
    va_list arguments;
    va_start(arguments, format);
    BoundedFormatV(text, sizeof text, format, arguments);
    va_end(arguments);
    return AskQuestion(owner, defaultYes, title, text);
}

int QuestionBox(HWND owner, int defaultYes, unsigned titleNumber, unsigned textNumber, ...) {
    CloseSplash();
    char title[kStringBufferSize];
    if (!GetString(title, titleNumber))
        return 0;
    char text[kBoxTextSize];
    va_list arguments;
    va_start(arguments, textNumber);
    int fetched = FormatBoxText(text, textNumber, arguments);
    va_end(arguments);
    return fetched ? AskQuestion(owner, defaultYes, title, text) : 0;
}
