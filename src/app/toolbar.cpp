#include "app/toolbar.h"

#include "app/menu_state.h"
#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "ui/strings.h"
#include "win/app_values.h"

#include <commctrl.h>

namespace {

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

const CommandRow* RowWithImage(int image) {
    for (const CommandRow& row : kCommandTable) {
        if (row.button.image == image)
            return &row;
    }
    return nullptr;
}

} // namespace

int CreateToolBar(HWND window, const MenuStates* first) {
    // The bitmap holds the images in button order, one per button.
    TBBUTTON buttons[2 * kCommandCount];
    UINT count = 0;
    int images = 0;
    for (int image = 0;; ++image) {
        const CommandRow* row = RowWithImage(image);
        if (!row)
            break;
        if (row->button.startsGroup)
            buttons[count++] = Separator();
        buttons[count++] = Button(image, static_cast<int>(row->id), first);
        images = image + 1;
    }
    HWND toolbar = CreateToolbarEx(
        window, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_TOOLTIPS | CCS_TOP, IDC_TOOLBAR,
        images, App.instance, IDB_TOOLBAR, buttons, count, 0, 0, kImageSize, kImageSize,
        sizeof(TBBUTTON));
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
