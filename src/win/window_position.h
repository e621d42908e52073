// The remembered normal place of one window.
#pragma once
#include <cstdint>

// Windows are placed by Top and Left only.
struct WindowPosition {
    int32_t top;
    int32_t left;
    uint32_t height;
    uint32_t width;
    uint32_t show; // kept and written back; no window uses it
};
