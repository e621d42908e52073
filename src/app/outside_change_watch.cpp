#include "app/outside_change_watch.h"

#include "app/document_lock.h"
#include "app/program_records.h"
#include "app/main_window.h"
#include "document/outside_change.h"
#include "ui/timer_ids.h"

namespace {

struct Watch {
    UINT period = 30000;
    bool looking = false;
    OutsideChangeSeen seen;
};
Watch watch;

void CALLBACK OnOutsideChangeTimer(HWND window, UINT, UINT_PTR, DWORD) {
    SetTimer(window, kOutsideChangeTimerId, watch.period, OnOutsideChangeTimer);
    // A disabled window has a dialog open over it, whose command owns the
    // document until it ends; the password asked here must not recur.
    if (watch.looking || !IsWindowEnabled(window) || DocumentLocked())
        return;
    watch.looking = true;
    ProgramRecords& program = RecordsOf(window);
    TakeOutsideChange(window, program.document, program.key, watch.seen);
    watch.looking = false;
}

} // namespace

void WatchOutsideChanges(HWND window, bool activated) {
    // The first timer message comes only once the queue is otherwise empty.
    SetTimer(window, kOutsideChangeTimerId, activated ? USER_TIMER_MINIMUM : watch.period,
             OnOutsideChangeTimer);
}

void SetOutsideChangePeriod(UINT milliseconds) {
    watch.period = milliseconds;
}
