// The running program's records: its one document and its one settings
// record. WinMain hands them to the main window, which hands them on; no
// function below reads them behind its parameters.
#pragma once
#include "settings/settings_record.h"

struct AccountDocument;
class DocumentKey;

extern SettingsRecord ProgramSettings;
// The open document's key, wiped at its close and at exit.
extern DocumentKey ProgramKey;

// What the main window works on, given to it at its creation.
struct ProgramRecords {
    AccountDocument& document;
    SettingsRecord& settings;
    DocumentKey& key;
};

// The program's document (Document, still defined beside the document's file
// code), ProgramSettings and ProgramKey.
extern ProgramRecords Program;
