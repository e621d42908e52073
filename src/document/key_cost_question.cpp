/*
 * Puts a protected document's key cost to the user before the key is derived, and shows a notice
 * while it is being derived. AgreeToKeyCost refuses, asks or passes silently, and hands back the
 * parameters of a costly key that was agreed to; DerivingKeyBox takes such parameters and ties its
 * window to its own lifetime.
 */
#include "document/key_cost_question.h"

#include "document/key_cost.h"
#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "ui/strings.h"
#include "win/app_values.h"
#include "win/file_paths.h"

bool AgreeToKeyCost(HWND owner, FileOperations& files, const char* path, KdfParameters* costly) {
    *costly = {};
    KdfParameters parameters;
    if (!PeekKdfParameters(files, path, parameters))
        return true; // not protected, or refused by the read before any key work
    const unsigned mib = KdfMemoryMiB(parameters);
    // Comes before the cost question, since agreeing would not help when the memory cannot be had.
    // With 8-byte pointers this is false.
    if (KdfBeyondAddressSpace(parameters, sizeof(void*))) {
        ErrorBox(owner, IDS_PRODUCT, IDS_KEY_BEYOND_32_BIT, path, mib);
        return false;
    }
    if (!KdfCostly(parameters))
        return true;
    if (!QuestionBox(owner, 0, IDS_PRODUCT, IDS_COSTLY_KEY, path, mib, parameters.iterations))
        return false;
    *costly = parameters;
    return true;
}

DerivingKeyBox::DerivingKeyBox(HWND owner, const char* path, const KdfParameters* parameters) {
    if (!parameters)
        return;
    char text[kFormatBufferSize];
    if (!FormatString(text, IDS_DERIVING_KEY, PathFileName(path).c_str(),
                      static_cast<unsigned>(KdfMemoryMiB(*parameters)), parameters->iterations))
        return;
    RECT area;
    // Without a usable owner rectangle the box is centred in the work area, which leaves out the
    // taskbar. A width of 1920 puts its left edge at (1920 - 360) / 2 = 780.
    if (!owner || !GetWindowRect(owner, &area))
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const int width = 360;
    const int height = 64;
    const int left = area.left + (area.right - area.left - width) / 2;
    const int top = area.top + (area.bottom - area.top - height) / 2;
    box_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", text,
                           WS_POPUP | WS_BORDER | SS_CENTER | SS_NOPREFIX, left, top, width, height,
                           owner, nullptr, App.instance, nullptr);
    if (!box_)
        return;
    SendMessageA(box_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    // Shown without taking the focus, then painted at once, so the text appears even if no
    // messages are handled until the key is done.
    ShowWindow(box_, SW_SHOWNOACTIVATE);
    UpdateWindow(box_);
}

DerivingKeyBox::~DerivingKeyBox() {
    if (box_)
        DestroyWindow(box_);
}
