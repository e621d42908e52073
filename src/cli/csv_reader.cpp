#include "cli/csv_reader.h"

#include <algorithm>

// RFC 4180 as the other keepers write it, read strictly: a quote may only
// open a field or be doubled inside a quoted one. The same reader serves
// both builds, so a file imports alike on Linux and on Windows.
struct CsvStream::State {
    enum class At { RowStart, FieldStart, Unquoted, Quoted, QuoteInQuoted };
    At at = At::RowStart;
    CsvRowSink sink;
    void* context;
    CsvRow row;
    SecretString field;
    unsigned line = 1;      // the line being read
    unsigned fieldLine = 1; // where the field in progress began
};

namespace {

using At = CsvStream::State::At;

std::string TooLongMessage() {
    return "a field longer than " + std::to_string(kLongestCsvField) +
           " bytes (no field of a document holds more than a few thousand)";
}

bool KeepRow(CsvRow& row, void* context) {
    static_cast<std::vector<CsvRow>*>(context)->push_back(std::move(row));
    return true;
}

void EndField(CsvStream::State& state) {
    state.row.cells.push_back({state.field, state.fieldLine});
    state.field.clear();
    // The next field starts behind this delimiter, on this line.
    state.fieldLine = state.line;
}

// False when the sink wants no more rows.
bool EndRow(CsvStream::State& state) {
    EndField(state);
    const bool more = state.sink(state.row, state.context);
    state.row = CsvRow();
    state.at = At::RowStart;
    return more;
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

CsvStream::CsvStream(CsvRowSink sink, void* context) : state_(new State) {
    state_->sink = sink;
    state_->context = context;
    // The longest field once, so that growing never leaves copies behind.
    state_->field.reserve(kLongestCsvField + 1);
}

CsvStream::~CsvStream() {
    delete state_;
}

bool CsvStream::Feed(std::string_view text) {
    if (failure_.failed || stopped_)
        return false;
    if (!started_) {
        // A mark split across two pieces is not worth the bookkeeping:
        // the first piece is a whole block of the file.
        started_ = true;
        if (text.substr(0, 3) == "\xEF\xBB\xBF")
            text.remove_prefix(3);
    }
    State& state = *state_;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        switch (state.at) {
        case At::RowStart:
            // Blank lines make no row.
            if (IsLineEnd(c)) {
                state.line += c == '\n';
                ++i;
                continue;
            }
            state.row.line = state.line;
            state.fieldLine = state.line;
            state.at = At::FieldStart;
            continue;
        case At::FieldStart:
        case At::Unquoted:
            if (c == '"' && state.at == At::FieldStart) {
                state.at = At::Quoted;
                ++i;
                continue;
            }
            if (c == '"') {
                failure_ = {true, state.line,
                            "a quote inside a field that does not start with one"};
                return false;
            }
            if (c == ',') {
                EndField(state);
                state.at = At::FieldStart;
                ++i;
                continue;
            }
            if (IsLineEnd(c)) {
                // The line break is counted where a blank line's would be.
                if (!EndRow(state)) {
                    stopped_ = true;
                    return false;
                }
                continue;
            }
            {
                // The whole run up to the next character that means something.
                size_t end = text.find_first_of(",\"\r\n", i);
                end = end == std::string_view::npos ? text.size() : end;
                state.field.append(text.data() + i,
                                   std::min(end - i, kLongestCsvField + 1 - state.field.size()));
                i = end;
                state.at = At::Unquoted;
            }
            break;
        case At::Quoted: {
            size_t end = text.find('"', i);
            end = end == std::string_view::npos ? text.size() : end;
            const size_t take = std::min(end - i, kLongestCsvField + 1 - state.field.size());
            state.line +=
                static_cast<unsigned>(std::count(text.data() + i, text.data() + i + take, '\n'));
            state.field.append(text.data() + i, take);
            i += take;
            if (i == end && end < text.size()) {
                state.at = At::QuoteInQuoted;
                ++i;
            }
            break;
        }
        case At::QuoteInQuoted:
            if (c == '"') {
                state.field.push_back('"');
                state.at = At::Quoted;
                ++i;
            } else if (c == ',') {
                EndField(state);
                state.at = At::FieldStart;
                ++i;
            } else if (IsLineEnd(c)) {
                if (!EndRow(state)) {
                    stopped_ = true;
                    return false;
                }
            } else {
                failure_ = {true, state.line, "text after the closing quote of a field"};
                return false;
            }
            continue;
        }
        if (state.field.size() > kLongestCsvField) {
            failure_ = {true, state.fieldLine, TooLongMessage()};
            return false;
        }
    }
    return true;
}

bool CsvStream::Finish() {
    if (failure_.failed || stopped_)
        return false;
    State& state = *state_;
    if (state.at == At::Quoted) {
        failure_ = {true, state.fieldLine, "a quoted field is not closed"};
        return false;
    }
    if (state.at != At::RowStart && !EndRow(state))
        stopped_ = true;
    return !stopped_;
}

CsvFailure ReadCsv(std::string_view text, std::vector<CsvRow>& rows) {
    CsvStream stream(KeepRow, &rows);
    if (stream.Feed(text))
        stream.Finish();
    return stream.Failure();
}
