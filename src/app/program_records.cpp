#include "app/program_records.h"

#include "accounts/system_random.h"
#include "document/account_document.h"
#include "document/document_key.h"

AccountDocument Document;
SettingsRecord ProgramSettings;
DocumentKey ProgramKey(SystemRandomBytes, nullptr);
ProgramRecords Program = {Document, ProgramSettings, ProgramKey, {}, {}};
