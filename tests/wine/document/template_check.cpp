/*
 * Walks a running dialog's child windows in their window order and checks each one against the
 * table row at the same position. A wrong property is reported and the walk goes on, while a
 * surplus control ends it before the index can run past the table.
 */
#include "wine/document/template_check.h"

#include <gtest/gtest.h>

#include <string>

void ExpectControls(const DialogView& dialog, const std::vector<ExpectedControl>& expected) {
    size_t index = 0;
    for (HWND child = GetWindow(dialog.get(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT), ++index) {
        ASSERT_LT(index, expected.size()) << "more controls than expected";
        const ExpectedControl& e = expected[index];
        SCOPED_TRACE("control " + std::to_string(index) + " (" + std::to_string(e.id) + ")");
        // The 16-bit id 0xFFFF may come back as 65535; the cast makes it the table's -1.
        EXPECT_EQ(static_cast<int16_t>(GetDlgCtrlID(child)), e.id);
        char name[32] = "";
        GetClassNameA(child, name, sizeof name);
        EXPECT_STREQ(name, e.className);
        if (e.text) {
            char text[512] = "";
            GetWindowTextA(child, text, sizeof text);
            EXPECT_STREQ(text, e.text);
        }
        RECT place;
        GetWindowRect(child, &place);
        // Turns both corners of the rectangle from screen into dialog coordinates.
        MapWindowPoints(nullptr, dialog.get(), reinterpret_cast<POINT*>(&place), 2);
        const RECT wanted = dialog.DialogUnitsToPixels(e.x, e.y, e.width, e.height);
        EXPECT_EQ(place.left, wanted.left);
        EXPECT_EQ(place.top, wanted.top);
        // Pictures take their picture's size, and lines their own height.
        const LONG kind = e.style & SS_TYPEMASK;
        if (std::string(e.className) != "Static" || (kind != SS_ICON && kind != SS_ETCHEDHORZ)) {
            EXPECT_EQ(place.right, wanted.right);
            EXPECT_EQ(place.bottom, wanted.bottom);
        }
        // Only the listed bits are compared; extra ones pass.
        EXPECT_EQ(GetWindowLongA(child, GWL_STYLE) & e.style, e.style);
    }
    EXPECT_EQ(index, expected.size()) << "fewer controls than expected";
}
