#include "accounts/clipboard_clearing.h"
#include "ui/timer_ids.h"

namespace {

// The copy still waiting to be cleared, known by the clipboard's sequence
// number right after it: any later change of the clipboard has another.
struct PendingCopy {
    bool pending = false;
    DWORD sequence = 0;
    HWND window = nullptr;
};
PendingCopy copied;

const UINT kRetryMs = 500;

void StopTimer() {
    if (copied.pending)
        KillTimer(copied.window, kClipboardClearTimerId);
}

bool EmptyOurCopy() {
    if (GetClipboardSequenceNumber() != copied.sequence)
        return true; // someone else's copy since: theirs stays
    if (!OpenClipboard(copied.window))
        return false;
    EmptyClipboard();
    CloseClipboard();
    return true;
}

void CALLBACK OnClearDue(HWND, UINT, UINT_PTR, DWORD) {
    KillTimer(copied.window, kClipboardClearTimerId);
    // Another program holding the clipboard open is waited for.
    if (!EmptyOurCopy()) {
        SetTimer(copied.window, kClipboardClearTimerId, kRetryMs, OnClearDue);
        return;
    }
    copied.pending = false;
}

} // namespace

void ClearClipboardLater(HWND window, uint32_t seconds) {
    StopTimer();
    copied.pending = false;
    if (seconds == 0)
        return;
    copied.window = window;
    copied.sequence = GetClipboardSequenceNumber();
    copied.pending = SetTimer(window, kClipboardClearTimerId, seconds * 1000, OnClearDue) != 0;
}

void ClearCopiedPasswordNow(HWND window) {
    if (!copied.pending)
        return;
    StopTimer();
    copied.window = window;
    EmptyOurCopy();
    copied.pending = false;
}
