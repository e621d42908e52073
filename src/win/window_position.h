// The remembered normal place of one window.
#pragma once
#include <cstdint>

// Windows are placed by Top and Left only.
struct WindowPosition {
    int32_t Top;
    int32_t Left;
    uint32_t Height;
    uint32_t Width;
    uint32_t Show; // kept and written back; no window uses it
};
