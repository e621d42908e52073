#include "cli/account_import.h"

#include "cli/cp1252.h"
#include "document/account_document.h"

#include <cctype>
#include <cstring>

namespace {

std::string Normalized(std::string_view name) {
    std::string key;
    for (char c : name)
        if (isalnum(static_cast<unsigned char>(c)))
            key.push_back(static_cast<char>(tolower(static_cast<unsigned char>(c))));
    return key;
}

struct Alias {
    const char* key;
    AccountField field;
};

constexpr Alias kAliases[] = {
    {"accountname", AccountField::AccountName},
    {"account", AccountField::AccountName},
    {"title", AccountField::AccountName},
    {"name", AccountField::AccountName},
    {"loginname", AccountField::LoginName},
    {"login", AccountField::LoginName},
    {"username", AccountField::LoginName},
    {"user", AccountField::LoginName},
    {"loginusername", AccountField::LoginName},
    {"password", AccountField::Password},
    {"loginpassword", AccountField::Password},
    {"website", AccountField::WebSite},
    {"web", AccountField::WebSite},
    {"url", AccountField::WebSite},
    {"loginuri", AccountField::WebSite},
    {"uri", AccountField::WebSite},
    {"comments", AccountField::Comments},
    {"comment", AccountField::Comments},
    {"notes", AccountField::Comments},
    {"note", AccountField::Comments},
    {"extra", AccountField::Comments},
};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool SameTitle(std::string_view a, std::string_view b) {
    a = Trimmed(a), b = Trimmed(b);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool ApplyOverride(std::string_view entry, const CsvRow& header, ColumnMapping& mapping,
                   std::string& error) {
    const size_t equals = entry.find('=');
    AccountField field;
    if (equals == std::string_view::npos || !FieldForName(entry.substr(0, equals), field)) {
        error = "--columns: \"" + std::string(entry) +
                "\" is not FIELD=HEADER with FIELD one of AccountName, LoginName, Password, "
                "WebSite, Comments";
        return false;
    }
    const std::string_view title = entry.substr(equals + 1);
    int& column = mapping.column[static_cast<size_t>(field)];
    column = -1;
    if (Trimmed(title).empty())
        return true;
    for (size_t i = 0; i < header.cells.size(); ++i) {
        if (SameTitle(header.cells[i].text, title)) {
            column = static_cast<int>(i);
            return true;
        }
    }
    error = "--columns: the header row has no column \"" + std::string(title) + "\"";
    return false;
}

std::string At(const CsvCell& cell, AccountField field) {
    return "line " + std::to_string(cell.line) + ", " + FieldName(field);
}

// One row into one record; false when the row is refused.
bool ConvertRow(const CsvRow& row, const ColumnMapping& mapping, bool cut, AccountRecord& record,
                ImportPlan& plan) {
    memset(&record, 0, sizeof record);
    bool ok = true;
    for (size_t f = 0; f < kAccountFieldCount; ++f) {
        const int column = mapping.column[f];
        if (column < 0)
            continue;
        const AccountField field = static_cast<AccountField>(f);
        const CsvCell& cell = row.cells[static_cast<size_t>(column)];
        SecretString text;
        const Utf8Problem problem = Utf8ToCp1252(cell.text, text);
        if (problem.fault == Utf8Fault::Malformed) {
            plan.refused.push_back(At(cell, field) + ": not valid UTF-8 (byte " +
                                   std::to_string(problem.offset + 1) + ")");
            ok = false;
            continue;
        }
        if (problem.fault == Utf8Fault::NotInCodePage) {
            plan.refused.push_back(At(cell, field) + ": " + CodePointName(problem.codePoint) +
                                   " is not a character of code page 1252");
            ok = false;
            continue;
        }
        FieldView view = FieldOf(record, field);
        size_t length = text.size();
        if (length > view.width - 1) {
            plan.tooLong.push_back(At(cell, field) + ": " + std::to_string(length) +
                                   " characters, the field holds " +
                                   std::to_string(view.width - 1) + (cut ? " (cut)" : ""));
            length = view.width - 1;
        }
        memcpy(view.text, text.data(), length);
    }
    if (ok && record.AccountName[0] == '\0') {
        plan.refused.push_back("line " + std::to_string(row.line) + ": no account name");
        ok = false;
    }
    return ok;
}

} // namespace

bool FieldForName(std::string_view name, AccountField& field) {
    const std::string key = Normalized(name);
    for (const Alias& alias : kAliases) {
        if (key == alias.key) {
            field = alias.field;
            return true;
        }
    }
    return false;
}

bool MapColumns(const CsvRow& header, std::string_view overrides, ColumnMapping& mapping,
                std::string& error) {
    mapping = ColumnMapping();
    for (size_t i = 0; i < header.cells.size(); ++i) {
        AccountField field;
        if (FieldForName(header.cells[i].text, field) &&
            mapping.column[static_cast<size_t>(field)] < 0)
            mapping.column[static_cast<size_t>(field)] = static_cast<int>(i);
    }
    while (!overrides.empty()) {
        const size_t comma = overrides.find(',');
        if (!ApplyOverride(overrides.substr(0, comma), header, mapping, error))
            return false;
        overrides =
            comma == std::string_view::npos ? std::string_view() : overrides.substr(comma + 1);
    }
    if (mapping.column[static_cast<size_t>(AccountField::AccountName)] < 0) {
        error = "no column for the account name; name it with --columns AccountName=HEADER";
        return false;
    }
    return true;
}

ImportPlan PlanImport(const std::vector<CsvRow>& rows, const ColumnMapping& mapping,
                      uint32_t existingCount, bool cut, ImportProgress progress, void* context,
                      size_t step) {
    ImportPlan plan;
    if (rows.empty())
        return plan;
    plan.accounts.reserve(rows.size() - 1 < MaxRecords ? rows.size() - 1 : MaxRecords);
    const size_t width = rows.front().cells.size();
    const size_t room = existingCount < MaxRecords ? MaxRecords - existingCount : 0;
    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        if (row.cells.size() != width) {
            plan.refused.push_back("line " + std::to_string(row.line) + ": " +
                                   std::to_string(row.cells.size()) + " fields, the header has " +
                                   std::to_string(width));
            continue;
        }
        AccountRecord record;
        const bool ok = ConvertRow(row, mapping, cut, record, plan);
        if (ok && plan.accounts.size() >= room) {
            const int column = mapping.column[static_cast<size_t>(AccountField::AccountName)];
            plan.surplus.push_back("line " + std::to_string(row.line) + ", \"" +
                                   std::string(row.cells[static_cast<size_t>(column)].text) +
                                   "\": the document is full (" + std::to_string(MaxRecords) +
                                   " accounts)" + (cut ? " (left out)" : ""));
        } else if (ok) {
            plan.accounts.push_back(record);
        }
        WipeMemory(&record, sizeof record);
        if (progress && step && r % step == 0)
            progress(r, rows.size() - 1, context);
    }
    return plan;
}
