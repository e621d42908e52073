#include "app/form_layout.h"

#include "win/dpi_scale.h"

namespace {

const LayoutRect kControls96[kFormControlCount] = {
    {65, 40, 275, 16},  {65, 56, 295, 250}, {65, 85, 275, 16},  {65, 101, 275, 18},
    {65, 125, 275, 16}, {65, 141, 275, 18}, {65, 165, 275, 16}, {65, 181, 275, 18},
    {65, 205, 275, 16}, {65, 221, 275, 80},
};

const int kIconSide96 = 32;
const int kIconCorners96[kFormIconCount][2] = {
    {15, 45}, {15, 90}, {15, 130}, {15, 168}, {15, 210},
};

// What a toolbar makes of 16-pixel images on its own: a 7 x 6 border.
const int kToolbarImage96 = 16;
const int kToolbarButtonWidth96 = 23;
const int kToolbarButtonHeight96 = 22;

LayoutRect Scaled(LayoutRect r, int dpi) {
    return {ScaleForDpi(r.x, dpi), ScaleForDpi(r.y, dpi), ScaleForDpi(r.width, dpi),
            ScaleForDpi(r.height, dpi)};
}

} // namespace

FormLayout LayoutForm(int dpi) {
    FormLayout layout = {};
    layout.clientWidth = ScaleForDpi(369, dpi);
    layout.clientHeight = ScaleForDpi(311, dpi);
    for (int i = 0; i < kFormControlCount; ++i)
        layout.controls[i] = Scaled(kControls96[i], dpi);
    for (int i = 0; i < kFormIconCount; ++i)
        layout.icons[i] =
            Scaled({kIconCorners96[i][0], kIconCorners96[i][1], kIconSide96, kIconSide96}, dpi);
    layout.toolbarImage = ScaleForDpi(kToolbarImage96, dpi);
    if (dpi != kBaseDpi) {
        layout.toolbarButtonWidth = ScaleForDpi(kToolbarButtonWidth96, dpi);
        layout.toolbarButtonHeight = ScaleForDpi(kToolbarButtonHeight96, dpi);
    }
    layout.lineTop = ScaleForDpi(2, dpi);
    layout.lineThickness = ScaleForDpi(1, dpi);
    return layout;
}
