// Every field of every account as UTF-8 text: CSV (RFC 4180, a header row,
// CRLF line ends) or JSON (an array of objects with the five field names).
#pragma once
#include "cli/secret_memory.h"
#include "document/account_document.h"

#include <cstdint>

// The whole text at once.
SecretString ExportCsv(const AccountRecord* records, uint32_t count);
SecretString ExportJson(const AccountRecord* records, uint32_t count);

// The same text handed over in pieces of about 64 KB, each in a buffer that
// is cleared and reused afterwards; false when the sink refused one.
using ExportSink = bool (*)(const SecretString& piece, void* context);
bool ExportCsvTo(const AccountRecord* records, uint32_t count, ExportSink sink, void* context);
bool ExportJsonTo(const AccountRecord* records, uint32_t count, ExportSink sink, void* context);
