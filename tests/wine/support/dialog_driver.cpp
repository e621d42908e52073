/*
 * Operates dialogs from inside the thread that shows them, so a test can call code that blocks in
 * a modal loop. A test queues captions with steps; a 20 ms thread timer, dispatched by whatever
 * message loop is running, looks for the first caption and runs its step on a DialogView. Views
 * post key and button input, so the dialog reacts only after the step returns to the loop. If an
 * expected dialog stays away too long, or one stays open with no steps queued, the driver records
 * a test failure and closes the open dialogs so that the test can end.
 */
#include "wine/support/dialog_driver.h"

#include <gtest/gtest.h>

#include <exception>
#include <vector>

namespace {

// A timer callback without a window receives only the timer's id, so this map leads from the id
// back to the driver. It has no lock; drivers are meant to stay on the thread that made them.
std::map<UINT_PTR, DialogDriver*>& Drivers() {
    static std::map<UINT_PTR, DialogDriver*> drivers;
    return drivers;
}

std::string WindowText(HWND window) {
    int length = GetWindowTextLengthA(window);
    // One extra character makes room for the terminator. The text is then cut to what was copied,
    // as the reported length may be larger than the real one.
    std::string text(length + 1, '\0');
    int got = GetWindowTextA(window, &text[0], length + 1);
    text.resize(got > 0 ? got : 0);
    return text;
}

// "#32770" is the window class of standard dialogs and message boxes. A longer class name is cut
// to 15 characters, which still cannot equal these six.
bool IsDialogClass(HWND window) {
    char name[16];
    return GetClassNameA(window, name, sizeof name) && std::string(name) == "#32770";
}

// This thread's visible, enabled top-level windows, topmost first.
std::vector<HWND> OpenWindows() {
    std::vector<HWND> found;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) CALLBACK -> BOOL {
            // A modal dialog disables its owner, so this leaves out windows waiting beneath
            // another dialog.
            if (IsWindowVisible(window) && IsWindowEnabled(window))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Two open windows can share a caption. The active one is preferred, then the topmost.
HWND FindByCaption(const std::string& caption) {
    std::vector<HWND> open = OpenWindows();
    HWND active = GetActiveWindow();
    for (HWND window : open)
        if (window == active && WindowText(window) == caption)
            return window;
    for (HWND window : open)
        if (WindowText(window) == caption)
            return window;
    return nullptr;
}

// What a failure message shows of a dialog: its caption and its texts.
std::string Describe(HWND window) {
    std::string what = "\"" + WindowText(window) + "\"";
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        std::string text = WindowText(child);
        if (!text.empty() && text != " ")
            what += " [" + text + "]";
    }
    return what;
}

std::string DescribeOpenDialogs() {
    std::string what;
    for (HWND window : OpenWindows())
        if (IsDialogClass(window))
            what += (what.empty() ? "" : ", ") + Describe(window);
    return what.empty() ? "none" : what;
}

// Keys go to the focused control, as typed ones would. If the focus is outside this dialog, the
// dialog itself gets them.
HWND FocusedIn(HWND dialog) {
    HWND focus = GetFocus();
    return focus && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
}

} // namespace

std::string DialogView::Caption() const {
    return WindowText(window_);
}

std::string DialogView::Text(int id) const {
    HWND item = Item(id);
    // A missing control fails the test but still returns an empty text, so the step can go on.
    EXPECT_TRUE(item) << "no control " << id << " in " << Describe(window_);
    return item ? WindowText(item) : std::string();
}

void DialogView::SetText(int id, const std::string& text) const {
    EXPECT_TRUE(SetDlgItemTextA(window_, id, text.c_str())) << "control " << id;
}

void DialogView::Press(int id) const {
    // Sends the dialog the same notification a clicked button would. Posting matters: a handler
    // that opens another modal dialog would otherwise hold up the step.
    PostMessageA(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(id)));
}

void DialogView::Key(UINT virtualKey) const {
    HWND target = FocusedIn(window_);
    // The message carries a repeat count of 1 in the low word and the scan code from bit 16. For
    // Enter, scan code 0x1C, that is 0x001C0001; the release adds bits 30 and 31, giving
    // 0xC01C0001.
    LPARAM scan = LPARAM(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    PostMessageA(target, WM_KEYDOWN, virtualKey, scan | 1);
    PostMessageA(target, WM_KEYUP, virtualKey, scan | 1 | 0xC0000000);
}

void DialogView::Char(char character) const {
    // The cast stops characters above 127 from being sign-extended: 0xE4 must arrive as 0xE4, not
    // 0xFFFFFFE4.
    PostMessageA(FocusedIn(window_), WM_CHAR, static_cast<unsigned char>(character), 1);
}

void DialogView::AltKey(char letter) const {
    // Bit 29: the Alt key is down.
    PostMessageA(FocusedIn(window_), WM_SYSCHAR, static_cast<unsigned char>(letter), 0x20000001);
}

void DialogView::CloseBox() const {
    // Takes the path of the system menu, whose default handling then sends WM_CLOSE. Close below
    // skips that first stage.
    PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void DialogView::Close() const {
    PostMessageA(window_, WM_CLOSE, 0, 0);
}

HICON DialogView::Icon(int id) const {
    return reinterpret_cast<HICON>(SendDlgItemMessageA(window_, id, STM_GETICON, 0, 0));
}

bool DialogView::IsDefaultButton(int id) const {
    // The button type is a number in the low four bits, not a set of flags. BS_AUTORADIOBUTTON is
    // 9 and shares bit 0 with BS_DEFPUSHBUTTON, so testing the bit alone would mistake it for a
    // default button.
    return (Style(id) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

LONG DialogView::Style(int id) const {
    return GetWindowLongA(Item(id), GWL_STYLE);
}

bool DialogView::IsTopMost() const {
    return (GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

int DialogView::FocusId() const {
    HWND focus = GetFocus();
    // 0 means that no child of this dialog has the focus, which includes focus on the dialog
    // itself.
    return focus && IsChild(window_, focus) ? GetDlgCtrlID(focus) : 0;
}

RECT DialogView::WindowRect() const {
    RECT rect = {};
    GetWindowRect(window_, &rect);
    return rect;
}

RECT DialogView::ItemRect(int id) const {
    RECT rect = {};
    GetWindowRect(Item(id), &rect);
    // Turns screen coordinates into the dialog's client coordinates; the count of 2 treats the
    // rectangle as its two corner points.
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT DialogView::DialogUnitsToPixels(int x, int y, int width, int height) const {
    // The dialog manager converts a control's place and size separately.
    RECT rect = {x, y, width, height};
    MapDialogRect(window_, &rect);
    // right and bottom hold the converted width and height, so the corner is added only now. With
    // a base unit 6 pixels wide, x 1 and width 1 each round from 1.5 to 2 and end at 4, while
    // converting their sum would give 3.
    return {rect.left, rect.top, rect.left + rect.right, rect.top + rect.bottom};
}

DialogDriver::DialogDriver(unsigned watchdogMs)
    : watchdogMs_(watchdogMs), lastProgress_(GetTickCount()) {
    Start();
}

void DialogDriver::Start() {
    // Without a window the system picks the id and returns it, or 0 on failure.
    timer_ = SetTimer(nullptr, 0, 20, OnTimer);
    if (timer_)
        Drivers()[timer_] = this;
    else
        ADD_FAILURE() << "SetTimer failed: " << GetLastError();
    finished_ = false;
}

DialogDriver::~DialogDriver() {
    if (!finished_)
        Finish();
}

DialogDriver& DialogDriver::Expect(const std::string& caption, Step step) {
    // A finished driver given new steps runs again, watchdog included.
    if (finished_)
        Start();
    // Idle time before the first step must not count against the watchdog. With steps already
    // waiting, the clock keeps running.
    if (steps_.empty())
        lastProgress_ = GetTickCount();
    steps_.push_back({caption, std::move(step)});
    return *this;
}

bool DialogDriver::Pump(unsigned ms) {
    DWORD start = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    while (!steps_.empty() && GetTickCount() - start < ms) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    // True means that no steps are left. That is also so after the watchdog has dropped them, in
    // which case a failure has been recorded.
    return steps_.empty();
}

void DialogDriver::Finish() {
    if (timer_) {
        KillTimer(nullptr, timer_);
        // The map holds a plain pointer to this driver, so the entry must go before the driver
        // does.
        Drivers().erase(timer_);
        timer_ = 0;
    }
    for (const Expected& expected : steps_)
        ADD_FAILURE() << "expected dialog \"" << expected.caption << "\" never appeared";
    steps_.clear();
    finished_ = true;
}

void CALLBACK DialogDriver::OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    auto found = Drivers().find(timer);
    // A tick already queued when its timer was killed can still arrive; its id is no longer in the
    // map and it is ignored.
    if (found != Drivers().end())
        found->second->Tick();
}

void DialogDriver::Tick() {
    DWORD now = GetTickCount();
    if (!steps_.empty()) {
        HWND window = FindByCaption(steps_.front().caption);
        if (!window) {
            if (now - lastProgress_ > watchdogMs_)
                GiveUp(now);
            // While a step is waiting, other dialogs are left alone until the watchdog expires.
            return;
        }
        // Taken off before it runs: a step may open a nested modal loop in
        // which the following steps run.
        Expected expected = std::move(steps_.front());
        steps_.pop_front();
        // Reset before the step runs, because ticks inside a nested loop already measure the next
        // step's wait from here.
        lastProgress_ = now;
        strays_.clear();
        DialogView view(window);
        // An exception must not escape through the system code that called the timer callback, so
        // it becomes a test failure here.
        try {
            expected.step(view);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "step for \"" << expected.caption << "\" threw " << error.what();
        } catch (...) {
            ADD_FAILURE() << "step for \"" << expected.caption << "\" threw";
        }
        return;
    }
    CloseStrays(now);
}

void DialogDriver::GiveUp(DWORD now) {
    ADD_FAILURE() << "expected dialog \"" << steps_.front().caption << "\" did not appear within "
                  << watchdogMs_ << " ms; open dialogs: " << DescribeOpenDialogs();
    // The remaining steps depend on the missing dialog, so they are dropped and one failure stands
    // for them all.
    steps_.clear();
    for (HWND window : OpenWindows())
        if (IsDialogClass(window))
            closeTries_[window] = 0;
    // Rescue changes the counts but adds no entry here, as each key already exists, so the loop
    // stays valid.
    for (auto& entry : closeTries_)
        Rescue(entry.first);
    lastProgress_ = now;
}

void DialogDriver::CloseStrays(DWORD now) {
    std::map<HWND, DWORD> seen;
    std::map<HWND, int> closing;
    for (HWND window : OpenWindows()) {
        if (!IsDialogClass(window))
            continue;
        auto known = strays_.find(window);
        // A dialog's age runs from the tick that first saw it. With a watchdog of 5000 ms, one
        // first seen at 1000 is reported on the first tick after 6000.
        DWORD since = known == strays_.end() ? now : known->second;
        auto tried = closeTries_.find(window);
        if (tried != closeTries_.end()) {
            // A dialog already being closed keeps its count of tries and is not reported again.
            closing.insert(*tried);
        } else if (now - since > watchdogMs_) {
            ADD_FAILURE() << "unexpected dialog " << Describe(window) << " was left open for "
                          << watchdogMs_ << " ms";
            closing[window] = 0;
        }
        seen[window] = since;
    }
    strays_.swap(seen);
    // Windows gone since the last tick are forgotten, so that a new window
    // that gets a closed one's handle is not taken for it.
    closeTries_.swap(closing);
    for (auto& entry : closeTries_)
        Rescue(entry.first);
}

// Closing escalates: first the close box's WM_CLOSE, then ending the dialog.
void DialogDriver::Rescue(HWND window) {
    // The first try posts WM_CLOSE, tries 1 to 9 only wait, and from 10 on every tenth ends the
    // dialog. At 20 ms a tick, that gives it about 200 ms to close by itself.
    int tries = closeTries_[window]++;
    if (tries == 0) {
        ++rescued_;
        PostMessageA(window, WM_CLOSE, 0, 0);
    } else if (tries % 10 == 0) {
        // Some dialogs ignore WM_CLOSE, such as a message box with only Yes and No. This makes the
        // modal call return 0.
        EndDialog(window, 0);
    }
}
