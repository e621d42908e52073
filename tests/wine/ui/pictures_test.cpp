// The icons and bitmaps linked into the program, loaded the ways the program
// and the shell load them.
#include "resources/resource_ids.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using IconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, decltype(&DestroyIcon)>;
using GdiHandle = std::unique_ptr<std::remove_pointer_t<HGDIOBJ>, decltype(&DeleteObject)>;
using DcHandle = std::unique_ptr<std::remove_pointer_t<HDC>, decltype(&DeleteDC)>;

// The number of entries, 17, is also what the shell test expects ExtractIconA to count in the
// module, so an icon added to or removed from the resources must be added or removed here too.
const unsigned kIcons[] = {
    IDI_KEYS,
    IDI_SMALL,
    IDI_DOCUMENT,
    IDI_PEOPLE,
    IDI_SPEAKER,
    IDI_KEYBOARD,
    IDI_LOCK,
    IDI_SHORTCUT,
    IDI_CALENDAR,
    IDI_PRINTER,
    IDI_TRAY,
    IDI_GLOBE,
    IDI_CARD_INDEX,
    IDI_FOLDER,
    IDI_WARNING_TRIANGLE,
    IDI_QUESTION_BUBBLE,
    IDI_STOP_SIGN,
};

HINSTANCE Module() {
    return GetModuleHandleA(nullptr);
}

// Without LR_SHARED the loaded icon belongs to the caller, so the handle destroys it. A failed
// load gives a null handle, which the callers check.
IconHandle LoadIconAt(unsigned id, int size) {
    return IconHandle(static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(id), IMAGE_ICON,
                                                    size, size, LR_DEFAULTCOLOR)),
                      &DestroyIcon);
}

// Width and height of an icon's colour image.
SIZE IconSize(HICON icon) {
    ICONINFO info{};
    SIZE size{0, 0};
    if (!GetIconInfo(icon, &info))
        return size;
    // GetIconInfo hands out new bitmaps that the caller must delete, so both are owned here even
    // though the mask is never read.
    GdiHandle colour(info.hbmColor, &DeleteObject), mask(info.hbmMask, &DeleteObject);
    BITMAP bitmap{};
    // A black and white icon has no colour bitmap. The size then stays 0 x 0, which equals no side
    // asked for, so the test fails rather than passing unnoticed.
    if (colour && GetObjectA(colour.get(), sizeof bitmap, &bitmap)) {
        size.cx = bitmap.bmWidth;
        size.cy = bitmap.bmHeight;
    }
    return size;
}

// The icon drawn on white into a 32 x 32 true-colour picture.
std::vector<DWORD> Render(HICON icon) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 32;
    // A negative height puts the top row first in memory, so the pixel at x, y is element y * 32 +
    // x of the result.
    info.bmiHeader.biHeight = -32;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    GdiHandle dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0),
                  &DeleteObject);
    DcHandle dc(CreateCompatibleDC(nullptr), &DeleteDC);
    if (!dib || !dc)
        return {};
    HGDIOBJ old = SelectObject(dc.get(), dib.get());
    // The transparent parts of an icon keep whatever lies beneath, so each picture starts from the
    // same white and two renderings can be compared pixel by pixel.
    PatBlt(dc.get(), 0, 0, 32, 32, WHITENESS);
    DrawIconEx(dc.get(), 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    // GDI may batch its drawing. The batch has to be finished before the pixels are read straight
    // from memory.
    GdiFlush();
    // The pixels are copied out because the section's memory goes away with the bitmap when this
    // function returns.
    std::vector<DWORD> pixels(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + 32 * 32);
    SelectObject(dc.get(), old);
    return pixels;
}

std::string ModulePath() {
    char path[MAX_PATH];
    // The returned length leaves out the terminator, so the string holds the path alone; a failed
    // call returns 0 and gives an empty string.
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, length);
}

} // namespace

// Every side is one the icon's own directory lists, so that none has to be
// enlarged from a smaller image (which the loader would still hand back at
// the size asked for), and each loads at its size.
TEST(Pictures, EveryIconLoadsAtEverySideItCarries) {
    for (unsigned id : kIcons) {
        // An icon from LoadIconA is shared and must not be destroyed, so unlike those of
        // LoadIconAt it gets no owning handle.
        EXPECT_NE(LoadIconA(Module(), MAKEINTRESOURCEA(id)), nullptr) << id;
        HRSRC group = FindResourceA(Module(), MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(14));
        ASSERT_TRUE(group) << id;
        const BYTE* directory =
            static_cast<const BYTE*>(LockResource(LoadResource(Module(), group)));
        ASSERT_TRUE(directory) << id;
        // The directory opens with three 16-bit words, the last of them the number of images.
        // Entries of 14 bytes follow from offset 6, each beginning with its width, so the width of
        // image 2 is at 6 + 28 = 34.
        const WORD count = *reinterpret_cast<const WORD*>(directory + 4);
        std::vector<int> sides;
        for (WORD i = 0; i < count; ++i) {
            const BYTE width = directory[6 + 14 * i];
            // The width is held in one byte, which cannot hold 256, so that side is stored as 0.
            const int side = width ? width : 256;
            // A directory may list one side several times, for instance at different colour
            // depths. Each side is kept once, so the comparison below is about sides and not about
            // the number of images.
            if (std::find(sides.begin(), sides.end(), side) == sides.end())
                sides.push_back(side);
        }
        std::sort(sides.begin(), sides.end());
        EXPECT_EQ(sides, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256})) << id;
        for (int size : sides) {
            IconHandle icon = LoadIconAt(id, size);
            ASSERT_TRUE(icon) << id << " at " << size;
            SIZE got = IconSize(icon.get());
            EXPECT_EQ(got.cx, size) << id;
            EXPECT_EQ(got.cy, size) << id;
        }
    }
}

TEST(Pictures, ShellFindsTheDocumentIconAsIconNumberTwo) {
    const std::string path = ModulePath();
    // Index -1 asks for the number of icons in the file instead of a handle, so the result is
    // compared as a number and nothing is destroyed.
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(ExtractIconA(Module(), path.c_str(), UINT(-1))),
              UINT_PTR(std::size(kIcons)));
    // The index counts from 0, so 2 is the third icon in the file. It is a position, not a
    // resource identifier, and depends on the order of the icon resources.
    IconHandle second(ExtractIconA(Module(), path.c_str(), 2), &DestroyIcon);
    IconHandle document = LoadIconAt(IDI_DOCUMENT, 32);
    IconHandle keys = LoadIconAt(IDI_KEYS, 32);
    ASSERT_TRUE(second);
    ASSERT_TRUE(document);
    ASSERT_TRUE(keys);
    std::vector<DWORD> shown = Render(second.get());
    // Render gives an empty vector on failure, and two failures would compare equal below.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown, Render(document.get()));
    // The keys must look different, or the match above would prove nothing about which icon was
    // found.
    EXPECT_NE(shown, Render(keys.get()));
}

TEST(Pictures, EveryBitmapLoadsAtItsSizeAndDepth) {
    // The larger versions are the base size times 1.25, 1.5 and 2, with halves rounded up: the
    // title's width of 449 gives 561.25, 673.5 and 898, hence 561, 674 and 898.
    const struct {
        unsigned id;
        int width, height, bits;
    } bitmaps[] = {
        {IDB_TITLE, 449, 180, 4},      {IDB_TITLE_125, 561, 225, 4},  {IDB_TITLE_150, 674, 270, 4},
        {IDB_TITLE_200, 898, 360, 4},  {IDB_TOOLBAR, 208, 16, 8},     {IDB_TOOLBAR_125, 260, 20, 8},
        {IDB_TOOLBAR_150, 312, 24, 8}, {IDB_TOOLBAR_200, 416, 32, 8}, {IDB_SIDE, 154, 256, 8},
        {IDB_SIDE_125, 193, 320, 8},   {IDB_SIDE_150, 231, 384, 8},   {IDB_SIDE_200, 308, 512, 8},
    };
    for (const auto& b : bitmaps) {
        // LoadBitmapA converts the picture to the display's format, so this load can prove the
        // size but not the stored depth.
        GdiHandle loaded(LoadBitmapA(Module(), MAKEINTRESOURCEA(b.id)), &DeleteObject);
        ASSERT_TRUE(loaded) << b.id;
        BITMAP device{};
        ASSERT_EQ(GetObjectA(loaded.get(), sizeof device, &device), int(sizeof device)) << b.id;
        EXPECT_EQ(device.bmWidth, b.width) << b.id;
        EXPECT_EQ(device.bmHeight, b.height) << b.id;

        // As a DIB section the bitmap keeps the depth of its resource. Zero for both sides,
        // without LR_DEFAULTSIZE, means the resource's own size.
        GdiHandle dib(
            LoadImageA(Module(), MAKEINTRESOURCEA(b.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION),
            &DeleteObject);
        ASSERT_TRUE(dib) << b.id;
        DIBSECTION section{};
        // GetObjectA fills a whole DIBSECTION only for a DIB section; for another bitmap it
        // returns the smaller size of a BITMAP, and the depth read below would mean nothing.
        ASSERT_EQ(GetObjectA(dib.get(), sizeof section, &section), int(sizeof section)) << b.id;
        EXPECT_EQ(section.dsBmih.biBitCount, b.bits) << b.id;
    }
}

// The toolbar turns each strip's light grey into the button face; the bottom
// left corner of the first picture is background.
TEST(Pictures, ToolbarBackgroundBecomesTheButtonFace) {
    // The number beside each strip is its height, from which the bottom row is found.
    for (const auto& strip : {std::pair<unsigned, int>{IDB_TOOLBAR, 16},
                              {IDB_TOOLBAR_125, 20},
                              {IDB_TOOLBAR_150, 24},
                              {IDB_TOOLBAR_200, 32}}) {
        // With no colour map given, the call uses its default one, which replaces the standard
        // greys with the system's current button colours.
        GdiHandle mapped(CreateMappedBitmap(Module(), strip.first, 0, nullptr, 0), &DeleteObject);
        ASSERT_TRUE(mapped) << strip.first;
        DcHandle dc(CreateCompatibleDC(nullptr), &DeleteDC);
        ASSERT_TRUE(dc);
        HGDIOBJ old = SelectObject(dc.get(), mapped.get());
        // Rows count from 0, so the bottom one of a 16 pixel strip is 15.
        EXPECT_EQ(GetPixel(dc.get(), 0, strip.second - 1), GetSysColor(COLOR_BTNFACE))
            << strip.first;
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back before the handles are released.
        SelectObject(dc.get(), old);
    }
}
