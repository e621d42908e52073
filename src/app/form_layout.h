// The places of the main window's parts at one DPI: its client area, the
// form's controls and icons, the toolbar's images and the etched line under
// the toolbar. The figures are those of 96 DPI, scaled by ScaleForDpi.
#pragma once

const int kFormControlCount = 10;
const int kFormIconCount = 5;

struct LayoutRect {
    int x, y, width, height;
};

struct FormLayout {
    int clientWidth, clientHeight;
    // In the order the form makes them: the account caption and list, then
    // each field's caption and field.
    LayoutRect controls[kFormControlCount];
    // Square: card index, people, keys, globe, keyboard.
    LayoutRect icons[kFormIconCount];
    int toolbarImage; // side of one toolbar image
    // 0 at 96 DPI, where the toolbar sizes its buttons from the images.
    int toolbarButtonWidth, toolbarButtonHeight;
    int lineTop;       // of the etched line, below the toolbar's bottom
    int lineThickness; // of each of its two strokes
};

FormLayout LayoutForm(int dpi);
