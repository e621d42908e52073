/*
 * Picks a drawn size by a linear search that relies on the tables ascending.
 */
#include "win/picture_sizes.h"

namespace {

size_t AtOrAbove(const int* sizes, size_t count, int wanted) {
    for (size_t i = 0; i < count; ++i) {
        if (sizes[i] >= wanted)
            return i;
    }
    // Past the end: side 300 gives 256.
    return count - 1;
}

} // namespace

size_t PictureDpiIndex(int dpi) {
    return AtOrAbove(kPictureDpis, kPictureDpiCount, dpi);
}

int IconSideAtOrAbove(int side) {
    return kIconSides[AtOrAbove(kIconSides, kIconSideCount, side)];
}
