#include "app/toolbar.h"

#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "ui/strings.h"
#include "win/app_values.h"

#include <commctrl.h>

namespace {

const int kImageCount = 13;
const int kImageSize = 16;

TBBUTTON Button(int image, int command) {
    TBBUTTON b = {};
    b.iBitmap = image;
    b.idCommand = command;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = TBSTYLE_BUTTON;
    return b;
}

TBBUTTON Separator() {
    TBBUTTON b = {};
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = TBSTYLE_SEP;
    return b;
}

} // namespace

int CreateToolBar(HWND window) {
    TBBUTTON buttons[] = {
        Separator(),
        Button(0, IDM_NEW),
        Separator(),
        Button(1, IDM_OPEN),
        Button(2, IDM_SAVE),
        Separator(),
        Button(3, IDM_PRINT),
        Button(4, IDM_PROPERTIES),
        Separator(),
        Button(5, IDM_COPY_PASSWORD),
        Button(6, IDM_VISIT_URL),
        Separator(),
        Button(7, IDM_ADD_ACCOUNT),
        Button(8, IDM_EDIT_ACCOUNT),
        Separator(),
        Button(9, IDM_DELETE_ACCOUNT),
        Separator(),
        Button(10, IDM_OPTIONS),
        Separator(),
        Button(11, IDM_HELP_CONTENTS),
        Button(12, IDM_ABOUT),
    };
    HWND toolbar = CreateToolbarEx(
        window, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_TOOLTIPS | CCS_TOP, IDC_TOOLBAR,
        kImageCount, App.instance, IDB_TOOLBAR, buttons, sizeof buttons / sizeof buttons[0], 0, 0,
        kImageSize, kImageSize, sizeof(TBBUTTON));
    if (!toolbar)
        return ErrorBox(window, IDS_PRODUCT, kMsgChildWindowFailed, IDC_TOOLBAR,
                        static_cast<int>(GetLastError()));
    return 1;
}

void SetButtonState(HWND toolbar, unsigned command, bool enabled) {
    SendMessageA(toolbar, TB_HIDEBUTTON, command, MAKELPARAM(FALSE, 0));
    // Indeterminate alone draws the button greyed and makes it unclickable.
    SendMessageA(toolbar, TB_SETSTATE, command,
                 MAKELPARAM(enabled ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE, 0));
}

void ToolTipText(NMHDR* notification, int tips) {
    if (notification->code != TTN_NEEDTEXTA)
        return;
    // The tool-tip control reads the text after the notification returns.
    static char text[kStringBufferSize];
    text[0] = '\0';
    if (tips)
        GetString(text, IDS_TIP_BASE + static_cast<unsigned>(notification->idFrom));
    reinterpret_cast<NMTTDISPINFOA*>(notification)->lpszText = text;
}
