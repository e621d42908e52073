#include "app/toolbar.h"

#include "app/form_layout.h"
#include "app/menu_state.h"
#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "ui/strings.h"
#include "win/app_values.h"
#include "win/dpi_scale.h"
#include "win/handles.h"
#include "win/picture_sizes.h"

#include <commctrl.h>

namespace {

const int kImageSize = 16;
// The strip drawn for each of kPictureDpis.
const unsigned kStrips[kPictureDpiCount] = {IDB_TOOLBAR, IDB_TOOLBAR_125, IDB_TOOLBAR_150,
                                            IDB_TOOLBAR_200};

int CountImages();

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

int CountImages() {
    int images = 0;
    while (RowWithImage(images))
        ++images;
    return images;
}

} // namespace

HBITMAP MakeToolbarImages(int side) {
    if (side == kImageSize)
        return nullptr;
    // The strip of the smallest images at or above the side, so that the
    // pictures are drawn at their size or made smaller, never enlarged.
    size_t drawn = 0;
    while (drawn + 1 < kPictureDpiCount && ScaleForDpi(kImageSize, kPictureDpis[drawn]) < side)
        ++drawn;
    const int drawnSide = ScaleForDpi(kImageSize, kPictureDpis[drawn]);
    GdiObject<HBITMAP> source(CreateMappedBitmap(App.instance, kStrips[drawn], 0, nullptr, 0));
    if (source && drawnSide == side)
        return source.release();
    WindowDC screen(nullptr);
    if (!source || !screen.get())
        return nullptr;
    const int images = CountImages();
    GdiObject<HBITMAP> scaled(CreateCompatibleBitmap(screen.get(), images * side, side));
    MemoryDC from(CreateCompatibleDC(screen.get()));
    MemoryDC to(CreateCompatibleDC(screen.get()));
    if (!scaled || !from || !to)
        return nullptr;
    Selection fromSelected(from.get(), source.get());
    Selection toSelected(to.get(), scaled.get());
    // Image by image, so that the filter never mixes two neighbours.
    SetStretchBltMode(to.get(), HALFTONE);
    SetBrushOrgEx(to.get(), 0, 0, nullptr);
    for (int i = 0; i < images; ++i)
        StretchBlt(to.get(), i * side, 0, side, side, from.get(), i * drawnSide, 0, drawnSide,
                   drawnSide, SRCCOPY);
    return scaled.release();
}

int CreateToolBar(HWND window, const FormLayout& layout, HBITMAP images, const MenuStates* first) {
    // The bitmap holds the images in button order, one per button.
    TBBUTTON buttons[2 * kCommandCount];
    UINT count = 0;
    int imageCount = 0;
    for (int image = 0;; ++image) {
        const CommandRow* row = RowWithImage(image);
        if (!row)
            break;
        if (row->button.startsGroup)
            buttons[count++] = Separator();
        buttons[count++] = Button(image, static_cast<int>(row->id), first);
        imageCount = image + 1;
    }
    HINSTANCE from = images ? nullptr : App.instance;
    const UINT_PTR bitmap = images ? reinterpret_cast<UINT_PTR>(images) : IDB_TOOLBAR;
    // CreateToolbarEx takes a button size as the images' size (as Windows
    // always has), so the buttons are sized once the toolbar exists.
    HWND toolbar = CreateToolbarEx(
        window, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_TOOLTIPS | CCS_TOP, IDC_TOOLBAR,
        imageCount, from, bitmap, buttons, count, 0, 0, layout.toolbarImage, layout.toolbarImage,
        sizeof(TBBUTTON));
    if (toolbar && layout.toolbarButtonWidth) {
        SendMessageA(toolbar, TB_SETBUTTONSIZE, 0,
                     MAKELPARAM(layout.toolbarButtonWidth, layout.toolbarButtonHeight));
        SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
    }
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
