// The test prefix links a CJK face to the faces of the program's dialogs
// and replaces Wine's bitmap "MS Sans Serif", which is linked to nothing,
// with a scalable face (tools/wine-prefix.sh), so that every script is drawn
// rather than the face's box; the printing test reads the printer's back.
#include "win/handles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kSide = 64;

// The pixels of one character drawn black on white.
std::vector<COLORREF> Glyph(HFONT font, const wchar_t* character) {
    WindowDC screen(nullptr);
    MemoryDC dc(CreateCompatibleDC(screen.get()));
    GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.get(), kSide, kSide));
    Selection drawn(dc.get(), bitmap.get());
    Selection face(dc.get(), font);
    RECT all = {0, 0, kSide, kSide};
    FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc.get(), RGB(0, 0, 0));
    SetBkMode(dc.get(), TRANSPARENT);
    DrawTextW(dc.get(), character, -1, &all, DT_SINGLELINE | DT_NOPREFIX);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x)
            pixels.push_back(GetPixel(dc.get(), x, y));
    }
    return pixels;
}

GdiObject<HFONT> Face(const char* name, LONG height) {
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strncpy(font.lfFaceName, name, sizeof font.lfFaceName - 1);
    return GdiObject<HFONT>(CreateFontIndirectA(&font));
}

} // namespace

TEST(FontLinks, CjkIsDrawnInTheDialogsFaces) {
    struct Case {
        const char* name;
        const char* face;
        LONG height;
    } cases[] = {
        {"dialogs", "MS Shell Dlg", -11},
        {"dialogs' face", "Tahoma", -11},
        {"the program's dialogs", "MS Sans Serif", -11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GdiObject<HFONT> font = Face(c.face, c.height);
        ASSERT_TRUE(font);
        // U+0378 is unassigned: every face draws its box for it.
        std::vector<COLORREF> box = Glyph(font.get(), L"\x0378");
        ASSERT_NE(box, Glyph(font.get(), L" "));
        for (const wchar_t* character : {L"\x5FAE", L"\x4FE1"})
            EXPECT_NE(Glyph(font.get(), character), box) << std::hex << int(character[0]);
        // The link must not take over the face's own scripts.
        EXPECT_NE(Glyph(font.get(), L"\x0416"), box) << "Cyrillic";
    }
}

TEST(FontLinks, TheFormsFontDrawsEveryScript) {
    HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    std::vector<COLORREF> box = Glyph(font, L"\x0378");
    ASSERT_NE(box, Glyph(font, L" "));
    // "Сбербанк Ελληνικά 微信", one script to a word.
    struct Word {
        const char* script;
        const wchar_t* text;
    } words[] = {
        {"Cyrillic", L"\x0421\x0431\x0435\x0440\x0431\x0430\x043D\x043A"},
        {"Greek", L"\x0395\x03BB\x03BB\x03B7\x03BD\x03B9\x03BA\x03AC"},
        {"CJK", L"\x5FAE\x4FE1"},
    };
    for (const Word& word : words) {
        SCOPED_TRACE(word.script);
        for (const wchar_t* c = word.text; *c; ++c) {
            const wchar_t character[] = {*c, 0};
            // A plain truth, as the pixels would fill the log.
            EXPECT_TRUE(Glyph(font, character) != box) << std::hex << int(*c);
        }
    }

    // Latin no wider than the bitmap face's 8 points, which the form's
    // fields were laid out for: the prefixes' scalable stand-in answers the
    // stock font's cell of 12 pixels with a slightly smaller em (the dialogs,
    // asked for the em itself, get the bitmap's widths exactly).
    WindowDC screen(nullptr);
    MemoryDC dc(CreateCompatibleDC(screen.get()));
    Selection face(dc.get(), font);
    const wchar_t latin[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent;
    ASSERT_TRUE(GetTextExtentPoint32W(dc.get(), latin, 52, &extent));
    const LONG bitmapMeasure = 323; // the 52 letters in the bitmap face at 8 points
    EXPECT_LE(extent.cx, bitmapMeasure);
    EXPECT_GE((extent.cx / 26 + 1) / 2, 5) << "average width " << extent.cx;
}
