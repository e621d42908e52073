// The running program's records: its one document and its one settings
// record. WinMain hands them to the main window, which hands them on; no
// function below reads them behind its parameters.
#pragma once
#include "accounts/account_list.h"
#include "settings/settings_record.h"
#include "win/handles.h"

struct AccountDocument;
class DocumentKey;

// The process's one document, zero-filled at start.
extern AccountDocument Document;
extern SettingsRecord ProgramSettings;
// The open document's key, wiped at its close and at exit.
extern DocumentKey ProgramKey;

// The DPI the main window is laid out at, and what is made for it: the
// form's font and the toolbar's images. Neither at 96 DPI, where the
// controls keep the stock font and the toolbar its bitmap.
struct WindowScale {
    int dpi = 96;
    GdiObject<HFONT> font;
    GdiObject<HBITMAP> toolbarImages;
};

// What the main window works on, given to it at its creation.
struct ProgramRecords {
    AccountDocument& document;
    SettingsRecord& settings;
    DocumentKey& key;
    // The main window's form, filled in as the window makes it.
    AccountForm form = {};
    WindowScale scale;
};

// Document, ProgramSettings and ProgramKey.
extern ProgramRecords Program;
