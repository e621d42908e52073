#include "wine/support/box_answers.h"

#include "resources/resource_ids.h"
#include "ui/box_dialog.h"

#include <cstring>

namespace {

BoxAnswer activeAnswer = nullptr;

bool IsClass(HWND window, const char* name) {
    char found[16] = "";
    return window && GetClassNameA(window, found, sizeof found) && _stricmp(found, name) == 0;
}

// A box is the dialog whose text control is a static beside the icon; other
// dialogs put an edit field there.
bool IsBox(HWND dialog) {
    return IsClass(GetDlgItem(dialog, IDC_BOX_ICON), "Static") &&
           IsClass(GetDlgItem(dialog, IDC_BOX_TEXT), "Static");
}

int Buttons(HWND dialog) {
    int count = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        count += IsClass(child, "Button");
    return count;
}

} // namespace

BoxAnswers::BoxAnswers(BoxAnswer answer) : answer_(answer) {
    activeAnswer = answer_;
    hook_ = SetWindowsHookExA(WH_CALLWNDPROCRET, Hook, nullptr, GetCurrentThreadId());
}

BoxAnswers::~BoxAnswers() {
    UnhookWindowsHookEx(hook_);
    activeAnswer = nullptr;
}

// A box's dialog parameter is the BoxMessage it shows. Ended while it starts,
// it is never shown.
LRESULT CALLBACK BoxAnswers::Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && activeAnswer && sent->message == WM_INITDIALOG && IsBox(sent->hwnd)) {
        const auto* message = reinterpret_cast<const BoxMessage*>(sent->lParam);
        EndDialog(sent->hwnd, activeAnswer(BoxShown{message->number, message->caption,
                                                    message->text, Buttons(sent->hwnd)}));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
