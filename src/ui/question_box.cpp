// The question box: a question bubble, Yes and No, Esc and the close box
// answering No.
#include "ui/message_boxes.h"

#include "resources/resource_ids.h"
#include "ui/box_dialog.h"
#include "ui/strings.h"
#include "win/text_ops.h"

namespace {

// Runs on WM_INITDIALOG: lets InitBox set up the box first, then moves the default button and the
// focus to the answer that AskQuestion chose.
BOOL InitQuestion(HWND dialog, const BoxMessage* message) {
    InitBox(dialog, *message);
    // The template makes Yes the default; the question default may move it.
    int defaultButton = message->defaultButton;
    // Any default other than IDYES makes Yes the plain button.
    int otherButton = defaultButton == IDYES ? IDNO : IDYES;
    // Both styles are set, so that one button alone is drawn as the default whatever the template
    // says; TRUE redraws it at once.
    SendDlgItemMessageA(dialog, defaultButton, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    SendDlgItemMessageA(dialog, otherButton, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SetFocus(GetDlgItem(dialog, defaultButton));
    // Returning TRUE here would let the dialog manager move the focus to its own first choice.
    return FALSE; // the focus is set
}

// Ends the box with IDYES for Yes and 0 for No or cancel; other commands return FALSE and stay
// unhandled.
BOOL QuestionCommand(HWND dialog, int command) {
    switch (command) {
    case IDYES: EndDialog(dialog, IDYES); return TRUE;
    case IDNO:
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK QuestionDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return InitQuestion(dialog, reinterpret_cast<const BoxMessage*>(lParam));
    case WM_COMMAND: return QuestionCommand(dialog, LOWORD(wParam));
    }
    return FALSE;
}

// Turns the dialog's result into 1 or 0. Everything except IDYES counts as No, including 0 from
// QuestionCommand and any error value from RunBox.
int AskQuestion(HWND owner, int defaultYes, const char* title, const char* text, unsigned number) {
    INT_PTR answer = RunBox(owner, 2, QuestionDialogProc,
                            {IDI_QUESTION_BUBBLE, title, text, defaultYes ? IDYES : IDNO, number});
    return answer == IDYES ? 1 : 0;
}

} // namespace

// Formats the text itself, keeping at most 1023 characters, and passes 0 as the message number.
// The local buffer stays valid because AskQuestion returns only once RunBox has delivered the
// answer.
int QuestionBoxText(HWND owner, int defaultYes, const char* title, const char* format, ...) {
    char text[kBoxTextSize];
    va_list arguments;
    va_start(arguments, format);
    BoundedFormatV(text, sizeof text, format, arguments);
    va_end(arguments);
    return AskQuestion(owner, defaultYes, title, text, 0);
}

// Takes title and text by number. If they cannot be fetched, no question is shown and the result
// is 0, the same as No.
int QuestionBox(HWND owner, int defaultYes, unsigned titleNumber, unsigned textNumber, ...) {
    char title[kStringBufferSize];
    char text[kBoxTextSize];
    va_list arguments;
    va_start(arguments, textNumber);
    int fetched = FormatNumberedBox(title, text, titleNumber, textNumber, arguments);
    va_end(arguments);
    return fetched ? AskQuestion(owner, defaultYes, title, text, textNumber) : 0;
}
