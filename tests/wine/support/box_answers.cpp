#include "wine/support/box_answers.h"

#include "resources/resource_ids.h"
#include "ui/box_dialog.h"

#include <cstring>
#include <set>

namespace {

BoxAnswer activeAnswer = nullptr;
// A box refused activation is offered it again; it is answered once.
std::set<HWND> answered;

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
    // A CBT hook is called for a few events of a window, not for every
    // message sent on the thread, which under Wine costs a server call each.
    hook_ = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
}

BoxAnswers::~BoxAnswers() {
    UnhookWindowsHookEx(hook_);
    activeAnswer = nullptr;
}

// A box keeps the BoxMessage it shows as its record. Ended as it is first
// activated, it is never used.
LRESULT CALLBACK BoxAnswers::Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto dialog = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_DESTROYWND)
        answered.erase(dialog);
    if (code == HCBT_ACTIVATE && answered.count(dialog))
        return 1;
    if (code == HCBT_ACTIVATE && activeAnswer && IsBox(dialog)) {
        const auto* message =
            reinterpret_cast<const BoxMessage*>(GetWindowLongPtrA(dialog, DWLP_USER));
        if (message) {
            answered.insert(dialog);
            EndDialog(dialog, activeAnswer(BoxShown{message->number, message->caption,
                                                    message->text, Buttons(dialog)}));
            return 1; // not activated
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
