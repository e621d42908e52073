// The error box: a warning triangle, the caller's caption and one OK button.
#include "ui/message_boxes.h"

#include "resources/resource_ids.h"
#include "ui/box_dialog.h"
#include "ui/shell_events.h"
#include "ui/strings.h"
#include "win/text_ops.h"

namespace {

// Returns 0 whatever RunBox reports, so callers can pass the result straight on as their own
// failure.
int ShowError(HWND owner, const char* title, const char* text, unsigned number) {
    RunBox(owner, 1, OkBoxProc, {IDI_WARNING_TRIANGLE, title, text, IDOK, number});
    return 0;
}

} // namespace

int ErrorBoxText(HWND owner, const char* title, const char* format, ...) {
    char text[kBoxTextSize];
    va_list arguments;
    va_start(arguments, format);
    BoundedFormatV(text, sizeof text, format, arguments);
    va_end(arguments);
    // Free text has no message number, so 0 goes in its place.
    return ShowError(owner, title, text, 0);
}

int ErrorBox(HWND owner, unsigned titleNumber, unsigned textNumber, ...) {
    // Comes before the texts are fetched, so it happens even when no box follows.
    CloseSplash();
    char title[kStringBufferSize];
    char text[kBoxTextSize];
    va_list arguments;
    va_start(arguments, textNumber);
    int fetched = FormatNumberedBox(title, text, titleNumber, textNumber, arguments);
    va_end(arguments);
    // A failed fetch leaves title and text unusable, so no box is opened here.
    return fetched ? ShowError(owner, title, text, textNumber) : 0;
}
