#include "cli/text_export.h"

#include "cli/account_fields.h"
#include "cli/cp1252.h"

#include <nlohmann/json.hpp>

namespace {

// Every string and node of the tree is freed through the wiping allocator,
// short strings inside their heap-held objects included.
using SecretJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, SecretString, bool,
                                        std::int64_t, std::uint64_t, double, WipingAllocator>;

constexpr AccountField kFields[kAccountFieldCount] = {
    AccountField::AccountName, AccountField::LoginName, AccountField::Password,
    AccountField::WebSite, AccountField::Comments};

// Quoted when another reader could take it apart or trim it.
bool NeedsQuotes(std::string_view text) {
    if (text.empty())
        return false;
    if (text.front() == ' ' || text.back() == ' ')
        return true;
    return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

void AppendCsvField(std::string_view text, SecretString& out) {
    if (!NeedsQuotes(text)) {
        Cp1252ToUtf8(text, out);
        return;
    }
    out.push_back('"');
    for (size_t start = 0;;) {
        size_t quote = text.find('"', start);
        Cp1252ToUtf8(text.substr(start, quote - start), out);
        if (quote == std::string_view::npos)
            break;
        out.append("\"\"");
        start = quote + 1;
    }
    out.push_back('"');
}

} // namespace

SecretString ExportCsv(const AccountRecord* records, uint32_t count) {
    SecretString out;
    out.reserve(64 + static_cast<size_t>(count) * 128);
    out.append("AccountName,LoginName,Password,WebSite,Comments\r\n");
    for (uint32_t i = 0; i < count; ++i) {
        for (size_t f = 0; f < kAccountFieldCount; ++f) {
            if (f)
                out.push_back(',');
            AppendCsvField(FieldText(records[i], kFields[f]), out);
        }
        out.append("\r\n");
    }
    return out;
}

SecretString ExportJson(const AccountRecord* records, uint32_t count) {
    SecretJson array = SecretJson::array();
    for (uint32_t i = 0; i < count; ++i) {
        SecretJson account = SecretJson::object();
        for (AccountField field : kFields) {
            SecretString text;
            Cp1252ToUtf8(FieldText(records[i], field), text);
            account[FieldName(field)] = std::move(text);
        }
        array.push_back(std::move(account));
    }
    SecretString out = array.dump(2);
    out.push_back('\n');
    return out;
}
