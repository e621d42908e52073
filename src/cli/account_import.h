// Accounts from the rows of a CSV export: which column feeds which field,
// and what does not fit a record or the document.
#pragma once
#include "cli/account_fields.h"
#include "cli/csv_reader.h"
#include "cli/secret_memory.h"

#include <string>
#include <string_view>
#include <vector>

struct ColumnMapping {
    int column[kAccountFieldCount] = {-1, -1, -1, -1, -1}; // -1: no column
};

// The field a name stands for: the five field names and the usual column
// titles of other password keepers' exports (title, name, username, login,
// url, web site, notes, extra ...), compared without case, blanks,
// underscores or hyphens. False when it names none.
bool FieldForName(std::string_view name, AccountField& field);

// Fills the mapping from a header row; the first column for a field wins.
// `overrides` is the --columns text, "FIELD=HEADER,..." where an empty
// HEADER leaves the field out; its entries replace what the header gave.
// False with a message for an unknown field or header, or no account name.
bool MapColumns(const CsvRow& header, std::string_view overrides, ColumnMapping& mapping,
                std::string& error);

struct ImportPlan {
    std::vector<AccountRecord, WipingAllocator<AccountRecord>> accounts;
    std::vector<std::string> refused; // never imported: bad characters, no name, bad rows
    std::vector<std::string> tooLong; // texts longer than their field
    std::vector<std::string> surplus; // accounts past the document's last slot
};

// Rows after the header into records. With `cut` the long texts are cut
// and the surplus left out; without it they are only listed, and the
// caller refuses.
// `progress`, when given, hears of every `step` rows done.
using ImportProgress = void (*)(size_t done, size_t total, void* context);
ImportPlan PlanImport(const std::vector<CsvRow>& rows, const ColumnMapping& mapping,
                      uint32_t existingCount, bool cut, ImportProgress progress = nullptr,
                      void* context = nullptr, size_t step = 256);
