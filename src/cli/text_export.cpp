#include "cli/text_export.h"

#include "cli/account_fields.h"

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
    // A plain loop without branches (it vectorises): find_first_of would
    // search the four characters anew for every byte.
    bool special = false;
    for (char c : text)
        special |= (c == ',') | (c == '"') | (c == '\r') | (c == '\n');
    return special;
}

bool FormulaStart(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

void AppendCsvField(std::string_view text, CsvCells cells, SecretString& out) {
    const bool quoted = NeedsQuotes(text);
    if (quoted)
        out.push_back('"');
    // Inside the quotes, where a spreadsheet sees it as the cell's first
    // character.
    if (cells == CsvCells::Guarded && NeedsFormulaGuard(text))
        out.push_back('\'');
    if (!quoted) {
        out.append(text.data(), text.size());
        return;
    }
    for (size_t start = 0;;) {
        size_t quote = text.find('"', start);
        const std::string_view part = text.substr(start, quote - start);
        out.append(part.data(), part.size());
        if (quote == std::string_view::npos)
            break;
        out.append("\"\"");
        start = quote + 1;
    }
    out.push_back('"');
}

} // namespace

bool NeedsFormulaGuard(std::string_view text) {
    const size_t start = text.find_first_not_of('\'');
    return start != std::string_view::npos && FormulaStart(text[start]);
}

std::string_view WithoutFormulaGuard(std::string_view cell) {
    if (cell.size() > 1 && cell.front() == '\'' && NeedsFormulaGuard(cell.substr(1)))
        cell.remove_prefix(1);
    return cell;
}

namespace {

// The length of a field with room for quotes around it, a guarding
// apostrophe and doubled quotes in it, so that an export is built in one
// buffer of about its size.
size_t FieldRoom(std::string_view text) {
    // Without branches, so that the loop vectorises.
    size_t room = text.size() + 4;
    for (char c : text)
        room += c == '"';
    return room;
}

size_t ExportRoom(const AccountRecord* records, uint32_t count, size_t perRecord) {
    size_t size = 128;
    for (uint32_t i = 0; i < count; ++i) {
        size += perRecord;
        for (AccountField field : kFields)
            size += FieldRoom(FieldText(records[i], field));
    }
    return size;
}

} // namespace

namespace {

constexpr size_t kPiece = 64 * 1024;

// A piece goes out once it passes kPiece; one record adds at most a few
// kilobytes, so the buffer never grows past its first size.
class PieceWriter {
  public:
    PieceWriter(ExportSink sink, void* context) : sink_(sink), context_(context) {
        text.reserve(kPiece + 16 * 1024);
    }
    bool Record() {
        if (text.size() < kPiece)
            return true;
        return Flush();
    }
    bool Flush() {
        const bool ok = text.empty() || sink_(text, context_);
        WipeMemory(&text[0], text.size());
        text.clear();
        return ok;
    }
    SecretString text;

  private:
    ExportSink sink_;
    void* context_;
};

bool AppendTo(const SecretString& piece, void* context) {
    static_cast<SecretString*>(context)->append(piece);
    return true;
}

} // namespace

bool ExportCsvTo(const AccountRecord* records, uint32_t count, ExportSink sink, void* context,
                 CsvCells cells) {
    PieceWriter writer(sink, context);
    SecretString& out = writer.text;
    const bool guarded = cells == CsvCells::Guarded;
    out.append("AccountName,LoginName,Password,WebSite,Comments");
    if (guarded) {
        out.push_back(',');
        out.append(kGuardedCsvMark);
    }
    out.append("\r\n");
    for (uint32_t i = 0; i < count; ++i) {
        for (size_t f = 0; f < kAccountFieldCount; ++f) {
            if (f)
                out.push_back(',');
            AppendCsvField(FieldText(records[i], kFields[f]), cells, out);
        }
        out.append(guarded ? ",\r\n" : "\r\n");
        if (!writer.Record())
            return false;
    }
    return writer.Flush();
}

SecretString ExportCsv(const AccountRecord* records, uint32_t count, CsvCells cells) {
    SecretString out;
    out.reserve(ExportRoom(records, count, 4));
    ExportCsvTo(records, count, AppendTo, &out, cells);
    return out;
}

namespace {

// Printable ASCII without quote or backslash: the JSON string is the text
// between quotes, exactly as the library writes it.
bool PlainJsonText(std::string_view text) {
    bool escaped = false;
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        escaped |= (byte < 0x20) | (byte > 0x7E) | (byte == '"') | (byte == '\\');
    }
    return !escaped;
}

void AppendJsonString(std::string_view text, SecretString& out) {
    if (PlainJsonText(text)) {
        out.push_back('"');
        out.append(text.data(), text.size());
        out.push_back('"');
        return;
    }
    // The store hands over well-formed UTF-8; anything else would not stop
    // the export but show as U+FFFD.
    out.append(SecretJson(SecretString(text.data(), text.size()))
                   .dump(-1, ' ', false, SecretJson::error_handler_t::replace));
}

} // namespace

bool ExportJsonTo(const AccountRecord* records, uint32_t count, ExportSink sink, void* context) {
    // The layout of dump(2) over the whole array, written around the field
    // strings directly: a tree of the document costs several times the rest
    // of the command. Strings that need escaping are written by the library.
    PieceWriter writer(sink, context);
    SecretString& out = writer.text;
    out.push_back('[');
    for (uint32_t i = 0; i < count; ++i) {
        out.append(i ? ",\n  {" : "\n  {");
        for (size_t f = 0; f < kAccountFieldCount; ++f) {
            out.append(f ? ",\n    \"" : "\n    \"");
            out.append(FieldName(kFields[f]));
            out.append("\": ");
            AppendJsonString(FieldText(records[i], kFields[f]), out);
        }
        out.append("\n  }");
        if (!writer.Record())
            return false;
    }
    out.append(count ? "\n]\n" : "]\n");
    return writer.Flush();
}

SecretString ExportJson(const AccountRecord* records, uint32_t count) {
    SecretString out;
    out.reserve(ExportRoom(records, count, 128));
    ExportJsonTo(records, count, AppendTo, &out);
    return out;
}
