/*
 * Takes a snapshot of a box at the moment the driver reaches it, then lets the given step answer
 * it. The test reads the snapshot once the box has closed.
 */
#include "wine/ui/box_watch.h"

#include "resources/resource_ids.h"

#include <gtest/gtest.h>

std::shared_ptr<SeenBox> Watch(DialogDriver& driver, const std::string& caption,
                               DialogDriver::Step answer) {
    // The step runs later, inside the box's modal loop, so it shares ownership of the record with
    // the caller. If the box never comes, seen stays false.
    auto seen = std::make_shared<SeenBox>();
    driver.Expect(caption, [seen, answer](DialogView& box) {
        seen->seen = true;
        seen->text = box.Text(IDC_BOX_TEXT);
        seen->icon = box.Icon(IDC_BOX_ICON);
        seen->topMost = box.IsTopMost();
        seen->noPrefix = (box.Style(IDC_BOX_TEXT) & SS_NOPREFIX) != 0;
        seen->owner = box.Owner();
        seen->focus = box.FocusId();
        // A button the box lacks counts as not default.
        seen->yesIsDefault = box.Item(IDYES) && box.IsDefaultButton(IDYES);
        seen->noIsDefault = box.Item(IDNO) && box.IsDefaultButton(IDNO);
        seen->okIsDefault = box.Item(IDOK) && box.IsDefaultButton(IDOK);
        RECT desktop, outer = box.WindowRect();
        GetClientRect(GetDesktopWindow(), &desktop);
        // Sums of opposite edges are twice the centre, which avoids halves. A box from 313 to 712
        // on a 1024 wide desktop gives 1025 - 1024 = 1, half a pixel off; the limit of 2 allows
        // one whole pixel.
        int dx = (outer.left + outer.right) - (desktop.left + desktop.right);
        int dy = (outer.top + outer.bottom) - (desktop.top + desktop.bottom);
        seen->centred = dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2;
        answer(box);
    });
    return seen;
}

std::string Letters(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += char('a' + i % 26);
    return text;
}

PlainWindow::PlainWindow(const char* title)
    : window_(CreateWindowExA(0, "STATIC", title, WS_POPUP | WS_VISIBLE, 10, 10, 100, 50, nullptr,
                              nullptr, nullptr, nullptr)) {
    EXPECT_TRUE(window_) << title;
}

PlainWindow::~PlainWindow() {
    // The code under test may have destroyed the window already.
    if (IsWindow(window_))
        DestroyWindow(window_);
}

HICON ProgramIcon(int id) {
    return LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
}
