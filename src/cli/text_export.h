// Every field of every account as UTF-8 text: CSV (RFC 4180, a header row,
// CRLF line ends) or JSON (an array of objects with the five field names).
#pragma once
#include "cli/secret_memory.h"
#include "document/account_document.h"

#include <cstdint>

SecretString ExportCsv(const AccountRecord* records, uint32_t count);
SecretString ExportJson(const AccountRecord* records, uint32_t count);
