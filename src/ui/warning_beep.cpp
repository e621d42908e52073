#include "ui/message_boxes.h"

namespace {

// Copy of the Sounds option; set when the settings are loaded and when the
// Options sheet closes with OK.
int BeepSwitchOn;

} // namespace

int WarningBeep() {
    MessageBeep(MB_ICONASTERISK);
    return 0;
}

void SetBeepSwitch(int on) {
    BeepSwitchOn = on ? 1 : 0;
}

int BeepSwitch() {
    return BeepSwitchOn;
}
