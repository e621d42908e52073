#include "wine/support/text_fit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::string Narrow(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string narrow(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), &narrow[0], size, nullptr,
                        nullptr);
    return narrow;
}

std::string ClassOf(HWND control) {
    char name[64] = "";
    GetClassNameA(control, name, sizeof name);
    return name;
}

// The room a control gives its text, or an empty rectangle for a control
// whose text is not drawn in a box of its own (pictures, lines, fields).
RECT TextRoom(HWND control, LONG style, int dpi) {
    RECT room = {};
    GetClientRect(control, &room);
    const std::string kind = ClassOf(control);
    if (kind == "Static") {
        const LONG type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP)
            return {};
        return room;
    }
    if (kind == "Button") {
        const LONG type = style & BS_TYPEMASK;
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
            type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE) {
            // Wine draws the box 12 pixels and one wide at 96 DPI, its text
            // four pixels after it; both grow with the DPI.
            room.left += MulDiv(12, dpi, 96) + 1 + MulDiv(4, dpi, 96);
            return room;
        }
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
            InflateRect(&room, -4, -3);
            return room;
        }
    }
    return {};
}

} // namespace

int MeasureTexts(HWND parent, const std::string& window, std::vector<ClippedText>& clipped) {
    int measured = 0;
    for (HWND control = GetWindow(parent, GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongA(control, GWL_STYLE);
        if (!(style & WS_VISIBLE))
            continue;
        HDC dc = GetDC(control);
        const RECT room = TextRoom(control, style, GetDeviceCaps(dc, LOGPIXELSY));
        wchar_t buffer[512] = L"";
        const int length = room.right > room.left ? GetWindowTextW(control, buffer, 512) : 0;
        if (length == 0) {
            ReleaseDC(control, dc);
            continue;
        }
        HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
        HGDIOBJ before = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
        TEXTMETRICW metrics = {};
        GetTextMetricsW(dc, &metrics);
        UINT format = DT_CALCRECT | DT_LEFT;
        if (ClassOf(control) == "Static" && (style & SS_NOPREFIX))
            format |= DT_NOPREFIX;
        const int width = room.right - room.left, height = room.bottom - room.top;
        // A box of one line takes its text on one line; a taller one wraps.
        const bool wraps = height >= 2 * metrics.tmHeight && ClassOf(control) == "Static";
        RECT needed = {0, 0, wraps ? width : 0, 0};
        DrawTextW(dc, buffer, length, &needed, format | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
        SelectObject(dc, before);
        ReleaseDC(control, dc);
        ++measured;
        const int lackingWidth = std::max(0, int(needed.right) - width);
        const int lackingHeight = std::max(0, int(needed.bottom) - height);
        if (lackingWidth || lackingHeight)
            clipped.push_back({window,
                               Narrow(std::wstring(buffer, size_t(length))),
                               {needed.right, needed.bottom},
                               {width, height}});
    }
    return measured;
}

void ReportClipped(const std::vector<ClippedText>& clipped) {
    for (const ClippedText& c : clipped)
        ADD_FAILURE() << c.window << ": \"" << c.text << "\" needs " << c.needed.cx << " x "
                      << c.needed.cy << " pixels, its control gives " << c.room.cx << " x "
                      << c.room.cy;
}
