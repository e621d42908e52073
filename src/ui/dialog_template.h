// Classic in-memory dialog templates (one DLGTEMPLATE header followed by
// DLGITEMTEMPLATE items), laid out byte for byte without the platform
// headers, so that the layout is checked natively and every in-memory dialog
// and property-sheet page of the program is written the same way.
#pragma once
#include <cstddef>
#include <cstdint>

// The style bits and class ordinals the templates use, under names of their
// own so that they never meet the platform's macros.
namespace TemplateStyle {
constexpr uint32_t kPopup = 0x80000000;          // WS_POPUP
constexpr uint32_t kChild = 0x40000000;          // WS_CHILD
constexpr uint32_t kVisible = 0x10000000;        // WS_VISIBLE
constexpr uint32_t kCaption = 0x00C00000;        // WS_CAPTION
constexpr uint32_t kBorder = 0x00800000;         // WS_BORDER
constexpr uint32_t kSysMenu = 0x00080000;        // WS_SYSMENU
constexpr uint32_t kGroup = 0x00020000;          // WS_GROUP
constexpr uint32_t kTabStop = 0x00010000;        // WS_TABSTOP
constexpr uint32_t kModalFrame = 0x00000080;     // DS_MODALFRAME
constexpr uint32_t kSetFont = 0x00000040;        // DS_SETFONT
constexpr uint32_t kSysModal = 0x00000002;       // DS_SYSMODAL
constexpr uint32_t kCenter = 0x00000800;         // DS_CENTER
constexpr uint32_t kStaticIcon = 0x00000003;     // SS_ICON
constexpr uint32_t kStaticBitmap = 0x0000000E;   // SS_BITMAP
constexpr uint32_t kStaticNoPrefix = 0x00000080; // SS_NOPREFIX
constexpr uint32_t kPushButton = 0x00000000;     // BS_PUSHBUTTON
constexpr uint32_t kDefPushButton = 0x00000001;  // BS_DEFPUSHBUTTON
} // namespace TemplateStyle

enum : uint16_t {
    kButtonClass = 0x0080,
    kEditClass = 0x0081,
    kStaticClass = 0x0082,
    kUnaddressed = 0xFFFF, // control number of labels, frames and pictures
};

// Block sizes: the box template, and every other template.
enum : size_t { kBoxTemplateBlock = 2048, kTemplateBlock = 4098 };

struct DialogHeader {
    uint32_t style; // includes TemplateStyle::kSetFont for the face below
    uint32_t extendedStyle;
    int16_t x, y, width, height; // dialog units
    const char* caption;
    uint16_t pointSize = 8;
    const char* faceName = "MS Sans Serif";
};

struct DialogItem {
    uint32_t style;
    int16_t x, y, width, height;
    uint16_t id;
    uint16_t classOrdinal; // kButtonClass, kEditClass or kStaticClass
    const char* title;     // nullptr for none; "#1999" names a picture resource
};

// Widens text character by character into 16-bit little-endian units at
// destination, the terminating zero unit included; returns the unit count.
size_t WideCopy(void* destination, const char* text);

// The position rounded up to a multiple of 4.
constexpr uintptr_t AlignDword(uintptr_t position) {
    return (position + 3) & ~uintptr_t(3);
}

// Writes header and items into block (capacity bytes, zero-filled, 4-byte
// aligned); the header's item count is count. Each item starts on a 4-byte
// boundary; skipped bytes are left as they are. Returns the bytes used, or 0
// when the template does not fit.
size_t WriteDialogTemplate(unsigned char* block, size_t capacity, const DialogHeader& header,
                           const DialogItem* items, size_t count);

// The box template: icon IDC_BOX_ICON, text IDC_BOX_TEXT and one to three buttons (0 counts as
// 1, more than 3 as 3): OK (1); or Yes (6) and No (7), with Cancel (2) as the
// third. Returns the bytes used, or 0 when the block is too small.
size_t WriteBoxTemplate(unsigned char* block, size_t capacity, int buttons);
