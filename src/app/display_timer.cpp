#include "app/display_timer.h"
#include "ui/timer_ids.h"

#include "accounts/account_list.h"
#include "app/main_window.h"
#include "app/program_records.h"
#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"

namespace {
bool running = false;
const UINT kPeriodMs = 1000;

void CALLBACK OnDisplayTimer(HWND window, UINT, UINT_PTR, DWORD tickTime) {
    // A timer callback gets no context of its own, so the records are reached through the window.
    ProgramRecords& program = RecordsOf(window);
    HideAccountWhenDue(program.form, program.document, program.settings.options, tickTime);
}
} // namespace

int StartDisplayTimer(HWND window) {
    if (!SetTimer(window, kHideTimerId, kPeriodMs, OnDisplayTimer))
        return ErrorBox(window, IDS_PRODUCT, kMsgTimerFailed, static_cast<int>(GetLastError()));
    running = true;
    return 1;
}

void StopDisplayTimer(HWND window) {
    if (!running)
        return;
    KillTimer(window, kHideTimerId);
    running = false;
}

bool DisplayTimerRunning() {
    return running;
}
