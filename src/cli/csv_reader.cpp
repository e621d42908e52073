#include "cli/csv_reader.h"

#include <csv.h>
#include <malloc.h>

#include <cstring>

namespace {

// libcsv's state between rows; the header documents the field.
constexpr int kRowNotBegun = 0;

struct ParseState {
    std::vector<CsvRow>& rows;
    CsvRow row;
    unsigned line = 1;      // the line being fed
    unsigned fieldLine = 1; // where the field in progress began
};

int NeverSpace(unsigned char) {
    return 0;
}

// libcsv keeps each field in a buffer of its own, which held passwords.
void WipingFree(void* block) {
    if (block)
        WipeMemory(block, malloc_usable_size(block));
    free(block);
}

void* WipingRealloc(void* block, size_t size) {
    void* grown = malloc(size);
    if (grown && block) {
        const size_t old = malloc_usable_size(block);
        memcpy(grown, block, old < size ? old : size);
    }
    if (grown)
        WipingFree(block);
    return grown;
}

void EndField(void* text, size_t length, void* data) {
    ParseState& state = *static_cast<ParseState*>(data);
    state.row.cells.push_back(
        {SecretString(static_cast<const char*>(text), length), state.fieldLine});
    // The next field starts behind this delimiter, on this line.
    state.fieldLine = state.line;
}

void EndRow(int, void* data) {
    ParseState& state = *static_cast<ParseState*>(data);
    state.rows.push_back(std::move(state.row));
    state.row = CsvRow();
}

class Parser {
  public:
    Parser() : ok_(csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) == 0) {
        if (ok_) {
            csv_set_space_func(&parser_, NeverSpace);
            csv_set_realloc_func(&parser_, WipingRealloc);
            csv_set_free_func(&parser_, WipingFree);
        }
    }
    ~Parser() {
        if (ok_)
            csv_free(&parser_);
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    bool Ok() const { return ok_; }
    csv_parser* Get() { return &parser_; }

  private:
    csv_parser parser_;
    bool ok_;
};

} // namespace

CsvFailure ReadCsv(std::string_view text, std::vector<CsvRow>& rows) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    Parser parser;
    if (!parser.Ok())
        return {true, 0, "out of memory"};
    ParseState state{rows, {}, 1, 1};
    // Fed a line at a time so that every callback knows its line.
    for (size_t start = 0; start < text.size(); ++state.line) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        if (parser.Get()->pstate == kRowNotBegun) {
            state.fieldLine = state.line;
            state.row.line = state.line;
        }
        const size_t length = end - start;
        if (csv_parse(parser.Get(), text.data() + start, length, EndField, EndRow, &state) !=
            length)
            return {true, state.line, csv_strerror(csv_error(parser.Get()))};
        start = end;
    }
    if (csv_fini(parser.Get(), EndField, EndRow, &state) != 0)
        return {true, state.fieldLine, "a quoted field is not closed"};
    return {};
}
