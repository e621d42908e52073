// Every field of every account as UTF-8 text: CSV (RFC 4180, a header row,
// CRLF line ends) or JSON (an array of objects with the five field names).
#pragma once
#include "cli/secret_memory.h"
#include "document/account_document.h"

#include <cstdint>
#include <string_view>

// A spreadsheet runs a cell that starts with = + - @ (or a tab or CR before
// one) as a formula. Guarded, such a cell gets an apostrophe in front, which
// spreadsheets take as "text", and the header gets a sixth column titled
// kGuardedCsvMark, empty in every row, so that our own import takes the
// apostrophes off again. Raw writes every text as it is, five columns.
enum class CsvCells { Guarded, Raw };
constexpr const char* kGuardedCsvMark = "Apostrophe added before = + - @ tab CR";

// A text that starts with apostrophes followed by one of = + - @ tab CR:
// those get one apostrophe more, so that taking one off is exact.
bool NeedsFormulaGuard(std::string_view text);
// The text as it was before the guard: `cell` without its first apostrophe
// when the export added one.
std::string_view WithoutFormulaGuard(std::string_view cell);

// The whole text at once.
SecretString ExportCsv(const AccountRecord* records, uint32_t count,
                       CsvCells cells = CsvCells::Guarded);
SecretString ExportJson(const AccountRecord* records, uint32_t count);

// The same text handed over in pieces of about 64 KB, each in a buffer that
// is cleared and reused afterwards; false when the sink refused one.
using ExportSink = bool (*)(const SecretString& piece, void* context);
bool ExportCsvTo(const AccountRecord* records, uint32_t count, ExportSink sink, void* context,
                 CsvCells cells = CsvCells::Guarded);
bool ExportJsonTo(const AccountRecord* records, uint32_t count, ExportSink sink, void* context);
