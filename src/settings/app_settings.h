// The user's options and remembered window places, as the rest of the
// program reads them. Loading and saving: settings/settings_io.h.
#pragma once
#include "win/window_position.h"

#include <cstdint>

enum : unsigned { kSettingsTextSize = 256 }; // FileSpec, Header, Footer

// One-shot requests of the Setup page; carried out and cleared when the
// Options sheet closes with OK, never stored.
struct ShortcutRequests {
    int AddStartMenu;
    int RemoveStartMenu;
    int AddDesktop;
    int RemoveDesktop;
    int AddStartup;
    int RemoveStartup;
    WindowPosition* SheetPosition; // the working copy's OptionsSheet
};

// Print layout; margins in thousandths of an inch.
struct PageSetup {
    int32_t LeftMargin;
    int32_t TopMargin;
    int32_t RightMargin;
    int32_t BottomMargin;
    char Header[kSettingsTextSize];
    char Footer[kSettingsTextSize];
    int ShowHeader;
    int CenterHeader;
    int ShowFooter;
    int CenterFooter;
    int Landscape;                 // kept and written back; printing ignores it
    WindowPosition* SheetPosition; // the working copy's OptionsSheet
};

struct AppSettings {
    char FileSpec[kSettingsTextSize]; // the last document
    ::ShortcutRequests ShortcutRequests;
    WindowPosition MainWindow;
    WindowPosition EditorDialog;
    int TopMost;
    int Show; // always show the selected account
    int ReadOnly;
    int Tips;
    int Sounds;
    uint32_t TimeOut; // seconds, in kTimeOutRule's range
    int AutoLoad;
    int CommandLineFile; // never stored
    int TaskTray;
    int Gray;
    int AutoSave;
    int Confirm;
    WindowPosition OptionsSheet;
    uint32_t RandomSize; // generated password length
    ::PageSetup PageSetup;
    uint32_t HelpViewer;     // 0 automatic, 1 WinHelp, 2 the HTML guide
    uint32_t ClipboardClear; // seconds until a copied password is cleared, 0 never
    uint32_t LockIdle;       // minutes without use until the document locks, 0 never
    int LockOnSessionLock;   // the document locks with the session
    int HideOnMinimize;      // minimising hides the shown account
    int StrongProtection;    // new passwords make protected documents
    // The code page of classic documents (and protected ones of version
    // 4.0) that an older release wrote; the system's own unless set.
    uint32_t LegacyCodePage;
    // A second start hands its document to the running window instead of
    // only bringing it forward.
    int OpenInRunningWindow;
};

struct DialogPositions {
    WindowPosition GetFileDialog;
    WindowPosition PutFileDialog;
    WindowPosition SetupDialog; // kept and written back; no window uses it
    WindowPosition PropertyDialog;
};
