// What a reader of another keeper's own file hands the import: a header of
// column titles, the five fields' first under the source's own names, then
// one column for each kind of text without a field, and a row per account;
// and the lines the summary adds about what was left out.
#pragma once
#include "cli/csv_reader.h"

#include <string>
#include <string_view>
#include <vector>

struct SourceTable {
    CsvRow header;
    std::vector<CsvRow> rows;
    std::vector<std::string> leftOut; // each safe for a terminal
};

// Columns past this many are folded into one, "Other fields", as
// "title: value" lines: nothing is lost and no row grows without end.
constexpr size_t kMostSourceColumns = 64;

class SourceTableBuilder {
  public:
    // The titles of the five fields, in the fields' order.
    SourceTableBuilder(SourceTable& table, const char* const (&fields)[5]);
    void BeginRow(unsigned number);
    // Empty texts are dropped; a second text for one column joins the first
    // on a new line.
    void Set(std::string_view title, std::string_view text);
    // Every row as wide as the header.
    void Finish();

  private:
    size_t Column(std::string_view title);
    SourceTable& table_;
};

// Base64, as the formats carry binary values; false for anything else.
bool DecodeBase64(std::string_view text, SecretString& out);
