// Feeds arbitrary bytes through the CSV import: the reader, the column
// mapping from the header row and the conversion into records.
#include "cli/account_import.h"
#include "cli/csv_reader.h"

#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<CsvRow> rows;
    if (ReadCsv(std::string_view(reinterpret_cast<const char*>(data), size), rows).failed)
        return 0;
    if (rows.empty())
        return 0;
    ColumnMapping mapping;
    std::string error;
    // The first line after the header may carry a --columns text too.
    std::string_view overrides;
    if (rows.size() > 1 && !rows[1].cells.empty())
        overrides = rows[1].cells[0].text;
    if (!MapColumns(rows.front(), overrides, mapping, error) &&
        !MapColumns(rows.front(), "", mapping, error))
        return 0;
    // Some inputs meet a document that is nearly or over full.
    static AccountRecord table[1030];
    const uint32_t existing = static_cast<uint32_t>(size % 1030);
    const size_t room = existing < kMaxRecords ? kMaxRecords - existing : 0;
    // Each pass for one kind of document: what the plan holds, the store
    // must take as it is.
    for (bool cut : {false, true}) {
        ImportRules rules;
        if (cut)
            rules.fields = {DocumentKind::Classic, TextCodec{}};
        rules.cut = cut;
        rules.replaceUnmappable = cut;
        rules.duplicates = cut ? Duplicates::Replace : Duplicates::Keep;
        ImportPlan plan = PlanImport(rows, mapping, rules, table, existing);
        if (plan.Appended() > room)
            __builtin_trap();
        for (const AccountRecord& r : plan.accounts) {
            if (strnlen(r.accountName, sizeof r.accountName) >= sizeof r.accountName ||
                strnlen(r.loginName, sizeof r.loginName) >= sizeof r.loginName ||
                strnlen(r.password, sizeof r.password) >= sizeof r.password ||
                strnlen(r.webSite, sizeof r.webSite) >= sizeof r.webSite ||
                strnlen(r.comments, sizeof r.comments) >= sizeof r.comments || !r.accountName[0])
                __builtin_trap();
            for (size_t f = 0; f < kAccountFieldCount; ++f)
                if (CheckField(rules.fields, static_cast<AccountField>(f),
                               FieldText(r, static_cast<AccountField>(f))))
                    __builtin_trap();
        }
    }
    return 0;
}
