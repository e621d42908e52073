// Every text of every page of the real sheet shows whole in its control,
// measured with the control's own font as Wine lays it out at 96 DPI: a
// label cut off at its end reads as a different option.
#include "options_fixture.h"

#include "app/program_records.h"
#include "document/account_document.h"
#include "options/options_sheet.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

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
RECT TextRoom(HWND control, LONG style) {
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
            // four pixels after it.
            room.left += 13 + 4;
            return room;
        }
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
            InflateRect(&room, -4, -3);
            return room;
        }
    }
    return {};
}

struct Clipped {
    std::string page;
    std::string text;
    SIZE needed;
    SIZE room;
};

// Where the text needs more than the control gives it.
void MeasurePage(HWND page, const std::string& caption, std::vector<Clipped>& clipped,
                 int& measured) {
    for (HWND control = GetWindow(page, GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongA(control, GWL_STYLE);
        if (!(style & WS_VISIBLE))
            continue;
        const RECT room = TextRoom(control, style);
        if (room.right <= room.left)
            continue;
        wchar_t buffer[512] = L"";
        const int length = GetWindowTextW(control, buffer, 512);
        if (length == 0)
            continue;
        HDC dc = GetDC(control);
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
        const std::string text = Narrow(std::wstring(buffer, size_t(length)));
        if (lackingWidth || lackingHeight)
            clipped.push_back({caption, text, {needed.right, needed.bottom}, {width, height}});
    }
}

} // namespace

TEST_F(OptionsTest, EveryTextOfEveryPageShowsWholeInItsControl) {
    std::vector<Clipped> clipped;
    int measured = 0;
    size_t pages = 0;
    DialogDriver driver;
    driver.Expect(kSheetCaption, [&](DialogView& sheet) {
        const std::vector<std::string> captions = TabCaptions(sheet);
        pages = captions.size();
        for (size_t i = 0; i < captions.size(); ++i) {
            SelectPage(sheet, int(i));
            MeasurePage(CurrentPage(sheet), captions[i], clipped, measured);
        }
        sheet.Press(IDCANCEL);
    });
    ShowOptions(nullptr, Document, ProgramSettings, kGeneralPage);
    driver.Finish();
    EXPECT_GE(pages, 5u);
    EXPECT_GT(measured, 20) << "the pages' texts were not found";
    for (const Clipped& c : clipped)
        ADD_FAILURE() << c.page << ": \"" << c.text << "\" needs " << c.needed.cx << " x "
                      << c.needed.cy << " pixels, its control gives " << c.room.cx << " x "
                      << c.room.cy;
}
