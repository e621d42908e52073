// The message box template as it must be laid out, in dialog units: read
// once by the test of the template's bytes and once by the test of the box
// the platform runs from them.
#pragma once
#include <cstdint>
#include <vector>

struct BoxFrame {
    uint32_t style;
    int16_t x, y, width, height;
    const char* caption;
    uint16_t pointSize;
    const char* face;
};

struct BoxControl {
    uint16_t id;
    uint16_t classOrdinal; // 0x80 button, 0x82 static
    uint32_t style;
    int16_t x, y, width, height;
    const char* title;
};

inline const BoxFrame kBoxFrame = {0x90C800C2, 90, 70, 220, 85, "DialogTmp", 8, "MS Sans Serif"};

inline const BoxControl kBoxIcon = {100, 0x82, 0x50000003, 8, 9, 18, 20, " "};
inline const BoxControl kBoxText = {101, 0x82, 0x50000080, 37, 8, 175, 56, " "};

// The rows of one, two and three buttons; the first of each is the default.
inline const std::vector<BoxControl> kBoxButtonRows[] = {
    {{1, 0x80, 0x50010001, 91, 65, 36, 14, "OK"}},
    {{6, 0x80, 0x50010001, 69, 65, 36, 14, "&Yes"}, {7, 0x80, 0x50010000, 115, 65, 36, 14, "&No"}},
    {{6, 0x80, 0x50010001, 46, 65, 36, 14, "&Yes"},
     {7, 0x80, 0x50010000, 92, 65, 36, 14, "&No"},
     {2, 0x80, 0x50010000, 138, 65, 36, 14, "&Cancel"}},
};

// The box's controls in template order: icon, text, then the row.
inline std::vector<BoxControl> BoxControls(const std::vector<BoxControl>& row) {
    std::vector<BoxControl> controls = {kBoxIcon, kBoxText};
    controls.insert(controls.end(), row.begin(), row.end());
    return controls;
}
