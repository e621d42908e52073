#include "app/document_lock.h"
#include "ui/timer_ids.h"

#include "app/main_window.h"
#include "app/program_records.h"
#include "app/title.h"
#include "document/account_document.h"
#include "document/document_file.h"
#include "document/file_commands.h"
#include "settings/app_settings.h"

#include <wtsapi32.h>

namespace {

// One main window, whose input the message hook sees without being told.
struct LockState {
    HWND window = nullptr;
    HHOOK inputHook = nullptr;
    bool timerRunning = false;
    bool sessionWatched = false;
    bool locked = false;
    bool locking = false;
    bool sessionLockDue = false;
    int lockedReadOnly = 0;
    DWORD lastUse = 0;
    POINT cursor = {}; // where the last mouse message over the window found it
    DWORD minuteMs = 60000;
    uint32_t idleMinutes = 0;
};
LockState lock;

// A mouse message that finds the cursor where the last one did comes from
// a window appearing or going under it, not from the user.
bool CursorMoved(const MSG& message) {
    if (message.pt.x == lock.cursor.x && message.pt.y == lock.cursor.y)
        return false;
    lock.cursor = message.pt;
    return true;
}

bool IsUse(const MSG& message) {
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN: return true;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: return CursorMoved(message);
    default: return false;
    }
}

// The caption's buttons and its drag stay usable while locked: closing or
// moving the window is no use of the document.
bool OpensDocument(const MSG& message) {
    // Passing over the window is use, but no request.
    if (message.message == WM_MOUSEMOVE || message.message == WM_NCMOUSEMOVE)
        return false;
    if (message.message == WM_NCLBUTTONDOWN || message.message == WM_NCRBUTTONDOWN)
        return message.wParam == HTMENU;
    if (message.message == WM_SYSKEYDOWN)
        return message.wParam != VK_F4;
    return true;
}

bool ToMainWindow(HWND target) {
    return target && (target == lock.window || IsChild(lock.window, target));
}

// Every message the thread takes passes here, in dialogs' and menus' loops
// too: any input is use; while locked, the first input to the main window
// is taken for the request to open the document again.
LRESULT CALLBACK WatchInput(int code, WPARAM removal, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && removal == PM_REMOVE && IsUse(*message)) {
        lock.lastUse = GetTickCount();
        if (lock.locked && ToMainWindow(message->hwnd) && OpensDocument(*message)) {
            message->message = WM_NULL;
            PostMessageA(lock.window, kUnlockDocumentMessage, 0, 0);
        }
    }
    return CallNextHookEx(lock.inputHook, code, removal, lParam);
}

// A modal dialog or box disables the window; closing the document under it
// would pull the records from beneath it.
bool WindowFree(HWND window) {
    return IsWindowEnabled(window) && !lock.locking;
}

// The innermost open dialog of the program: the one that a modal loop has
// left enabled. Boxes, the sheet and the common dialogs are all of the
// dialog class; the splash box and tooltips are not.
HWND InnermostDialog(HWND window) {
    struct Search {
        HWND main;
        HWND found;
    } search = {window, nullptr};
    EnumThreadWindows(
        GetWindowThreadProcessId(window, nullptr),
        [](HWND candidate, LPARAM context) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            char name[16] = "";
            GetClassNameA(candidate, name, sizeof name);
            if (candidate != s->main && IsWindowVisible(candidate) && IsWindowEnabled(candidate) &&
                lstrcmpA(name, "#32770") == 0) {
                s->found = candidate;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// An idle lock does not wait for a dialog left open: each tick cancels the
// innermost one, as its Cancel button would, until the window is free.
// What a dialog held goes with it; nothing typed into it is kept.
bool CancelOpenDialog(HWND window) {
    HWND dialog = InnermostDialog(window);
    if (!dialog)
        return false;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    return true;
}

void CALLBACK OnLockTimer(HWND window, UINT, UINT_PTR, DWORD tickTime) {
    if (lock.locked || lock.locking)
        return;
    const bool idle =
        lock.idleMinutes && tickTime - lock.lastUse >= lock.idleMinutes * lock.minuteMs;
    if (idle && !WindowFree(window)) {
        CancelOpenDialog(window);
        return;
    }
    if (!WindowFree(window) || (!idle && !lock.sessionLockDue))
        return;
    lock.sessionLockDue = false;
    ProgramRecords& program = RecordsOf(window);
    LockDocument(window, program.document, program.key, program.settings);
}

void StartTimer(HWND window) {
    if (lock.timerRunning)
        return;
    // 60000 / 60 gives a tick each 1000 ms; a minute shorter than 60 ms would give 0, so 1 is
    // used.
    const DWORD period = lock.minuteMs / 60 ? lock.minuteMs / 60 : 1;
    lock.timerRunning = SetTimer(window, kLockTimerId, period, OnLockTimer) != 0;
}

void StopTimer(HWND window) {
    if (lock.timerRunning)
        KillTimer(window, kLockTimerId);
    lock.timerRunning = false;
}

void WatchSession(HWND window, bool on) {
    if (on == lock.sessionWatched)
        return;
    if (on)
        lock.sessionWatched = WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION);
    else
        WTSUnRegisterSessionNotification(window);
    // A failed registration leaves this false, so the next call with the option on tries again.
    lock.sessionWatched = on && lock.sessionWatched;
}

void WatchInputs(bool on) {
    if (on && !lock.inputHook)
        lock.inputHook =
            SetWindowsHookExA(WH_GETMESSAGE, WatchInput, nullptr, GetCurrentThreadId());
    else if (!on && lock.inputHook) {
        UnhookWindowsHookEx(lock.inputHook);
        lock.inputHook = nullptr;
    }
}

} // namespace

void FollowLockOptions(HWND window, const AppSettings& settings) {
    lock.window = window;
    lock.idleMinutes = settings.lockIdle;
    lock.lastUse = GetTickCount();
    GetCursorPos(&lock.cursor);
    const bool any = settings.lockIdle || settings.lockOnSessionLock;
    WatchSession(window, settings.lockOnSessionLock != 0);
    WatchInputs(any || lock.locked);
    if (any)
        StartTimer(window);
    else
        StopTimer(window);
    if (!settings.lockOnSessionLock)
        lock.sessionLockDue = false;
}

void StopDocumentLock(HWND window) {
    StopTimer(window);
    WatchSession(window, false);
    WatchInputs(false);
    lock.locked = false;
    lock.sessionLockDue = false;
}

void OnSessionChange(HWND window, WPARAM event, AccountDocument& document, DocumentKey& key,
                     SettingsRecord& settings) {
    if (event != WTS_SESSION_LOCK || !settings.options.lockOnSessionLock)
        return;
    if (WindowFree(window)) {
        LockDocument(window, document, key, settings);
        return;
    }
    lock.sessionLockDue = true;
    StartTimer(window);
}

int LockDocument(HWND window, AccountDocument& document, DocumentKey& key,
                 SettingsRecord& settings) {
    if (lock.locked || lock.locking || !document.loaded)
        return 0;
    const int readOnly = document.readOnly;
    lock.locking = true;
    const int closed = CloseDocument(window, document, key, settings.dialogPositions);
    lock.locking = false;
    // Kept open: the next idle lock waits for a whole period again.
    lock.lastUse = GetTickCount();
    if (!closed)
        return 0;
    lock.window = window;
    lock.locked = true;
    lock.lockedReadOnly = readOnly;
    WatchInputs(true);
    ShowLockedTitle(window, document, settings.options.taskTray);
    return 1;
}

bool DocumentLocked() {
    return lock.locked;
}

int UnlockDocument(HWND window, AccountDocument& document, DocumentKey& key,
                   const AppSettings& settings) {
    if (!lock.locked)
        return 0;
    lock.locked = false;
    lock.lastUse = GetTickCount();
    document.readOnly = lock.lockedReadOnly;
    if (ReadDocument(window, document, key, settings))
        return 1;
    document.readOnly = 0;
    UpdateTitle(window, document, settings.taskTray);
    return 0;
}

// The idle limit follows at once, but a timer already running keeps its old period until it is
// stopped and started again.
void SetIdleLockMinute(DWORD milliseconds) {
    lock.minuteMs = milliseconds;
}
