#include "app/title.h"

#include "app/title_text.h"
#include "app/tray_icon.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "ui/strings.h"
#include "win/text_ops.h"

#include <cstdarg>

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
    return SetWindowTextA(window, title) ? 1 : 0;
}

void UpdateTitle(HWND window, const AccountDocument& document) {
    if (!document.Loaded) {
        SetTitle(window, IDS_PRODUCT);
    } else {
        char extension[kStringBufferSize];
        bool haveExtension = GetString(extension, IDS_EXTENSION) > 0;
        std::string name =
            DocumentTitleName(document.FileName, haveExtension ? extension : nullptr);
        SetTitle(window, IDS_TITLE_FORMAT, name.c_str());
    }
    TrayIconModify(window, LiveSettings.TaskTray);
}
