/*
 * Builds the source table row by row and, separately, decodes Base64 text. The constructor empties
 * the table and writes the five field titles as the first columns; BeginRow then opens a row, and
 * Set adds to the newest one, making a column for each title it has not met. Until Finish pads
 * them, rows reach only as far as their last filled column, so Finish belongs after the last Set.
 */
#include "cli/importers/source_table.h"

#include <cstdint>

SourceTableBuilder::SourceTableBuilder(SourceTable& table, const char* const (&fields)[5])
    : table_(table) {
    table_ = SourceTable();
    for (const char* title : fields)
        table_.header.cells.push_back({SecretString(title), 0});
    table_.header.line = 0;
}

void SourceTableBuilder::BeginRow(unsigned number) {
    CsvRow row;
    row.line = number;
    table_.rows.push_back(std::move(row));
}

size_t SourceTableBuilder::Column(std::string_view title) {
    std::vector<CsvCell>& cells = table_.header.cells;
    for (size_t c = 0; c < cells.size(); ++c)
        if (cells[c].text == title)
            return c;
    // One place is held back for the folded column: with 63 titles in the header, the next new one
    // goes to "Other fields", which becomes the 64th if it is not there yet.
    if (cells.size() >= kMostSourceColumns - 1) {
        for (size_t c = 0; c < cells.size(); ++c)
            if (cells[c].text == "Other fields")
                return c;
        cells.push_back({SecretString("Other fields"), 0});
        return cells.size() - 1;
    }
    cells.push_back({SecretString(title.data(), title.size()), 0});
    return cells.size() - 1;
}

void SourceTableBuilder::Set(std::string_view title, std::string_view text) {
    // Before the first BeginRow there is no row to take the text, so it is dropped.
    if (text.empty() || table_.rows.empty())
        return;
    const size_t column = Column(title);
    CsvRow& row = table_.rows.back();
    if (row.cells.size() <= column)
        row.cells.resize(column + 1, CsvCell{SecretString(), row.line});
    SecretString& cell = row.cells[column].text;
    const bool folded =
        table_.header.cells[column].text == "Other fields" && title != "Other fields";
    if (!cell.empty())
        cell.append("\r\n");
    if (folded) {
        cell.append(title.data(), title.size());
        cell.append(": ");
    }
    cell.append(text.data(), text.size());
}

void SourceTableBuilder::Finish() {
    for (CsvRow& row : table_.rows)
        row.cells.resize(table_.header.cells.size(), CsvCell{SecretString(), row.line});
}

bool DecodeBase64(std::string_view text, SecretString& out) {
    out.clear();
    uint32_t bits = 0;
    int have = 0;
    size_t padding = 0;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=') {
            ++padding;
            continue;
        } else if (c == ' ' || c == '\r' || c == '\n' || c == '\t')
            continue;
        else
            return false;
        // After an equals sign only more of them or white space may follow.
        if (padding)
            return false;
        // Only the low bits counted by have still matter; older ones fall off the top. "TWE="
        // gives "M" after two characters (1238 >> 4 is 77) and "a" after the third (19809 & 0xFF
        // is 97); the 2 bits left over are dropped.
        bits = bits << 6 | static_cast<uint32_t>(v);
        have += 6;
        if (have >= 8) {
            have -= 8;
            out.push_back(static_cast<char>(bits >> have & 0xFF));
        }
    }
    return padding <= 2;
}
