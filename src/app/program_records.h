// The running program's records: its one document and its one settings
// record. WinMain hands them to the main window, which hands them on; no
// function below reads them behind its parameters.
#pragma once
#include "settings/settings_record.h"

struct AccountDocument;

// The process's one document, zero-filled at start.
extern AccountDocument Document;
extern SettingsRecord ProgramSettings;

// What the main window works on, given to it at its creation.
struct ProgramRecords {
    AccountDocument& document;
    SettingsRecord& settings;
};

// Document and ProgramSettings.
extern ProgramRecords Program;
