// Compares a running dialog's controls, in template order, with a table.
#pragma once
#include "wine/support/dialog_driver.h"

#include <windows.h>

#include <vector>

struct ExpectedControl {
    int id; // -1 for labels, lines and pictures
    const char* className;
    const char* text; // nullptr: not compared (pictures)
    int x, y, width, height;
    LONG style; // bits that must be set
};

// Every child of the dialog, in order, with its number, class, text, place
// in dialog units and style.
void ExpectControls(const DialogView& dialog, const std::vector<ExpectedControl>& expected);
