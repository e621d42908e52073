/*
 * Builds the main window's caption from string resources and passes it on to the tray icon.
 * UpdateTitle and ShowLockedTitle set the caption through SetTitle first and call TrayIconModify
 * last, because that function reads its tip back from the window. Swapping the two steps would
 * leave the tip showing the former title.
 */
#include "app/title.h"

#include "app/title_text.h"
#include "app/tray_icon.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "ui/strings.h"
#include "win/text_ops.h"

#include <cstdarg>
#include <cstring>

namespace {
const size_t kTitleSize = 256;
}

int SetTitle(HWND window, unsigned number, ...) {
    char format[kStringBufferSize];
    if (!GetString(format, number))
        return 0;
    char title[kTitleSize];
    va_list arguments;
    va_start(arguments, number);
    BoundedFormatV(title, sizeof title, format, arguments);
    va_end(arguments);
    // A new title redraws the caption at once; saving, or opening the same
    // file again, leaves it as it is.
    char shown[kTitleSize];
    // GetWindowTextA returns 0 for an empty caption as well as for a failure; in both cases the
    // title is simply set.
    if (GetWindowTextA(window, shown, sizeof shown) && strcmp(shown, title) == 0)
        return 1;
    return SetWindowTextA(window, title) ? 1 : 0;
}

namespace {

void ShowDocumentName(HWND window, const AccountDocument& document) {
    char extension[kStringBufferSize];
    bool haveExtension = GetString(extension, IDS_EXTENSION) > 0;
    std::string name = DocumentTitleName(document.fileName, haveExtension ? extension : nullptr);
    SetTitle(window, IDS_TITLE_FORMAT, name.c_str());
}

} // namespace

void UpdateTitle(HWND window, const AccountDocument& document, int taskTray) {
    if (!document.loaded)
        SetTitle(window, IDS_PRODUCT);
    else
        ShowDocumentName(window, document);
    TrayIconModify(window, taskTray);
}

void ShowLockedTitle(HWND window, const AccountDocument& document, int taskTray) {
    ShowDocumentName(window, document);
    TrayIconModify(window, taskTray);
}
