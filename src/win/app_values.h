// Application-wide values, set once during start-up and read by every part
// of the program.
#pragma once
#include <windows.h>
#include <commdlg.h>

struct ApplicationValues {
    HINSTANCE instance;     // module that holds the resources
    char modulePath[256];   // program path, lower case
    char helpPath[256];     // modulePath with ".hlp"; empty when the file is missing
    RECT desktop;           // desktop client rectangle at start-up
    HBRUSH buttonFaceBrush; // COLOR_BTNFACE
    HBRUSH windowBrush;     // COLOR_WINDOW
    PRINTDLGA printer;      // shared printer-selection record
    HACCEL accelerators;    // table 1000
    HWND mainWindow;        // none until the main window exists
    char guidePath[256];    // modulePath with ".html", there or not
    unsigned helpViewer;    // the HelpViewer setting
};

// Zero-filled at load, except that instance is the running module, so tests
// that never run start-up still find the resources.
extern ApplicationValues App;
