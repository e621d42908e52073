// The main window's timers, one number each, so that no two share one.
#pragma once
#include <windows.h>

enum TimerId : UINT_PTR {
    kHideTimerId = 32868,           // hides a shown account after its timeout
    kClipboardClearTimerId = 32869, // empties the clipboard of a copied password
    kLockTimerId = 32870,           // locks the document after a time without use
    kOutsideChangeTimerId = 32871,  // looks for another device's change of the document
};
