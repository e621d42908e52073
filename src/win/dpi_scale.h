// Every pixel figure of the program is a 96-DPI figure; this is the one rule
// that turns it into pixels at another DPI.
#pragma once

const int kBaseDpi = 96;

// value * dpi / 96 rounded as MulDiv rounds it (halves away from zero), so
// that 96 DPI gives every figure back unchanged.
int ScaleForDpi(int value, int dpi);

// The pixel height of a font of this many points at dpi (MulDiv(points, dpi,
// 72)), positive: a font asked for with its negative has that em height.
int FontPixelsForDpi(int points, int dpi);
