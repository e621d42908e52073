#include "app/program_records.h"

#include "document/account_document.h"
#include "settings/settings_io.h"

SettingsRecord ProgramSettings;
ProgramRecords Program = {Document, ProgramSettings};
DialogPositions& LiveDialogPositions = ProgramSettings.dialogPositions;
