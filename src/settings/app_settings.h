// The user's options and remembered window places, as the rest of the
// program reads them. Loading and saving: settings/settings_io.h.
#pragma once
#include "win/window_position.h"

#include <cstdint>

enum : unsigned { kSettingsTextSize = 256 }; // FileSpec, Header, Footer

// One-shot requests of the Setup page; carried out and cleared when the
// Options sheet closes with OK, never stored.
struct ShortcutRequests {
    int addStartMenu;
    int removeStartMenu;
    int addDesktop;
    int removeDesktop;
    int addStartup;
    int removeStartup;
    WindowPosition* sheetPosition; // the working copy's optionsSheet
};

// Print layout; margins in thousandths of an inch.
struct PageSetup {
    int32_t leftMargin;
    int32_t topMargin;
    int32_t rightMargin;
    int32_t bottomMargin;
    char header[kSettingsTextSize];
    char footer[kSettingsTextSize];
    int showHeader;
    int centerHeader;
    int showFooter;
    int centerFooter;
    int landscape;                 // kept and written back; printing ignores it
    WindowPosition* sheetPosition; // the working copy's optionsSheet
};

struct AppSettings {
    char fileSpec[kSettingsTextSize]; // the last document
    ::ShortcutRequests shortcutRequests;
    WindowPosition mainWindow;
    WindowPosition editorDialog;
    int topMost;
    int show; // always show the selected account
    int readOnly;
    int tips;
    int sounds;
    uint32_t timeOut; // seconds, in kTimeOutRule's range
    int autoLoad;
    int commandLineFile; // never stored
    int taskTray;
    int gray;
    int autoSave;
    int confirm;
    WindowPosition optionsSheet;
    uint32_t randomSize; // generated password length
    ::PageSetup pageSetup;
    uint32_t helpViewer;     // 0 automatic, 1 WinHelp, 2 the HTML guide
    uint32_t clipboardClear; // seconds until a copied password is cleared, 0 never
    uint32_t lockIdle;       // minutes without use until the document locks, 0 never
    int lockOnSessionLock;   // the document locks with the session
    int hideOnMinimize;      // minimising hides the shown account
    int strongProtection;    // new passwords make protected documents
    // The code page of classic documents (and protected ones of version
    // 4.0) that an older release wrote; the system's own unless set.
    uint32_t legacyCodePage;
    // A second start hands its document to the running window instead of
    // only bringing it forward.
    int openInRunningWindow;
};

struct DialogPositions {
    WindowPosition getFileDialog;
    WindowPosition putFileDialog;
    WindowPosition setupDialog; // kept and written back; no window uses it
    WindowPosition propertyDialog;
};
