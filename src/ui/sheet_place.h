// The place every page of a property sheet moves its sheet to, and records
// it in, so that the sheet reopens where it was left.
#pragma once
#include <windows.h>

struct WindowPosition;

// Moves the page's sheet (size unchanged, shown) to the remembered top-left
// corner, kept at least 70 pixels inside the screen's right and bottom edges.
void MoveSheetToPlace(HWND page, const WindowPosition& place);
// Records the sheet's normal position into place.
void StoreSheetPlace(HWND page, WindowPosition& place);
