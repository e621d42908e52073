// Whether the texts of a window's controls show whole, measured with each
// control's own font as Wine lays it out: a label cut off at its end reads
// as a different option.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct ClippedText {
    std::string window;
    std::string text;
    SIZE needed;
    SIZE room;
};

// Measures the text of every visible child of parent that draws its text in
// a box of its own (static texts, check boxes, radio and push buttons);
// appends those that need more room than they get, named by window. Returns
// how many it measured.
int MeasureTexts(HWND parent, const std::string& window, std::vector<ClippedText>& clipped);

// One test failure for each text that does not fit.
void ReportClipped(const std::vector<ClippedText>& clipped);
