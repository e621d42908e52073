#include "app/program_records.h"

#include "document/account_document.h"

AccountDocument Document;
SettingsRecord ProgramSettings;
ProgramRecords Program = {Document, ProgramSettings};
