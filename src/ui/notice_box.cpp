// The plainest box, captioned "Error": used where no owner or title is at
// hand, and for failures of the message machinery itself.
#include "ui/message_boxes.h"

#include "resources/resource_ids.h"
#include "ui/box_dialog.h"
#include "ui/box_text.h"
#include "ui/strings.h"
#include "win/app_values.h"
#include "win/text_ops.h"

namespace {

// The text is finished: it is shown, never used as a format again.
int ShowNotice(char* text, unsigned number) {
    BreakAfterCall(text);
    HWND owner = IsWindow(App.mainWindow) ? App.mainWindow : nullptr;
    RunBox(owner, 1, OkBoxProc, {IDI_STOP_SIGN, "Error", text, IDOK, number});
    return 0;
}

} // namespace

int NoticeBoxText(const char* format, ...) {
    char text[kBoxTextSize];
    va_list arguments;
    va_start(arguments, format);
    BoundedFormatV(text, sizeof text, format, arguments);
    va_end(arguments);
    return ShowNotice(text, 0);
}

int NoticeBox(unsigned textNumber, ...) {
    char text[kBoxTextSize];
    va_list arguments;
    va_start(arguments, textNumber);
    int fetched = FormatBoxText(text, textNumber, arguments);
    va_end(arguments);
    return fetched ? ShowNotice(text, textNumber) : 0;
}
