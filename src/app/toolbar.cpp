#include "app/toolbar.h"

#include "app/menu_state.h"
#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "ui/strings.h"
#include "win/app_values.h"

#include <commctrl.h>

namespace {

const int kImageCount = 13;
const int kImageSize = 16;

BYTE ButtonState(bool enabled) {
    // Indeterminate alone draws the button greyed and makes it unclickable.
    return enabled ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE;
}

// Made in the state the first menu update will ask for, so that it finds
// nothing to change and the toolbar is drawn once.
BYTE FirstState(int command, const MenuStates* first) {
    if (first) {
        for (const CommandState& state : *first) {
            if (state.command == static_cast<unsigned>(command))
                return ButtonState(state.enabled);
        }
    }
    return TBSTATE_ENABLED;
}

TBBUTTON Button(int image, int command, const MenuStates* first) {
    TBBUTTON b = {};
    b.iBitmap = image;
    b.idCommand = command;
    b.fsState = FirstState(command, first);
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

int CreateToolBar(HWND window, const MenuStates* first) {
    TBBUTTON buttons[] = {
        Separator(),
        Button(0, IDM_NEW, first),
        Separator(),
        Button(1, IDM_OPEN, first),
        Button(2, IDM_SAVE, first),
        Separator(),
        Button(3, IDM_PRINT, first),
        Button(4, IDM_PROPERTIES, first),
        Separator(),
        Button(5, IDM_COPY_PASSWORD, first),
        Button(6, IDM_VISIT_URL, first),
        Separator(),
        Button(7, IDM_ADD_ACCOUNT, first),
        Button(8, IDM_EDIT_ACCOUNT, first),
        Separator(),
        Button(9, IDM_DELETE_ACCOUNT, first),
        Separator(),
        Button(10, IDM_OPTIONS, first),
        Separator(),
        Button(11, IDM_HELP_CONTENTS, first),
        Button(12, IDM_ABOUT, first),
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
    // Either message repaints the button, or the whole bar, even when it
    // changes nothing; the menu update runs after every command.
    if (SendMessageA(toolbar, TB_ISBUTTONHIDDEN, command, 0))
        SendMessageA(toolbar, TB_HIDEBUTTON, command, MAKELPARAM(FALSE, 0));
    const LRESULT state = SendMessageA(toolbar, TB_GETSTATE, command, 0);
    if (state == -1 || state != ButtonState(enabled))
        SendMessageA(toolbar, TB_SETSTATE, command, MAKELPARAM(ButtonState(enabled), 0));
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
