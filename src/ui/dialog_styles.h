// The window styles the program's in-memory dialogs and pages are built of,
// named once.
#pragma once
#include <windows.h>

#include <cstdint>

namespace DialogStyles {
constexpr uint32_t kModalDialog =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr uint32_t kModalDialogWithoutClose =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
constexpr uint32_t kControl = WS_CHILD | WS_VISIBLE;
constexpr uint32_t kText = kControl | SS_LEFT;
constexpr uint32_t kRightText = kControl | SS_RIGHT;
constexpr uint32_t kPlain = kControl | SS_LEFT | SS_NOPREFIX; // "&" shown as it is
constexpr uint32_t kIcon = kControl | SS_ICON;
constexpr uint32_t kPicture = kControl | SS_BITMAP | SS_SUNKEN;
constexpr uint32_t kLine = kControl | SS_ETCHEDHORZ;
constexpr uint32_t kSunkenLine = kControl | SS_ETCHEDHORZ | SS_SUNKEN;
constexpr uint32_t kButton = kControl | WS_TABSTOP | BS_PUSHBUTTON;
constexpr uint32_t kDefaultButton = kControl | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr uint32_t kCheckBox = kControl | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr uint32_t kNumber = kControl | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_RIGHT;
constexpr uint32_t kPasswordEntry =
    kControl | WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL;
} // namespace DialogStyles
