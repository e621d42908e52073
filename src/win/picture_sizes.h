// The sizes the program's pictures are drawn at, and the choice among them:
// a picture is drawn at its size, or scaled down from the next drawn size
// up, never enlarged from a smaller one, which would blur it.
#pragma once

#include <cstddef>

// The scales the toolbar strip and the title picture are drawn at, as dots
// an inch (100%, 125%, 150% and 200%).
const int kPictureDpis[] = {96, 120, 144, 192};
const size_t kPictureDpiCount = sizeof kPictureDpis / sizeof kPictureDpis[0];

// The sides in pixels of the images every icon carries.
const int kIconSides[] = {16, 20, 24, 32, 40, 48, 64, 256};
const size_t kIconSideCount = sizeof kIconSides / sizeof kIconSides[0];

// The place in kPictureDpis of the smallest scale at or above dpi; above
// them all, the largest, as nothing larger is drawn.
size_t PictureDpiIndex(int dpi);

// The smallest icon side at or above side; above them all, the largest.
int IconSideAtOrAbove(int side);
