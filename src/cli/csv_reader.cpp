#include "cli/csv_reader.h"

#include <csv.h>
#include <malloc.h>

#include <cstring>

namespace {

// libcsv's state between rows; the header documents the field.
constexpr int kRowNotBegun = 0;

int NeverSpace(unsigned char) {
    return 0;
}

// libcsv keeps each field in a buffer of its own, which held passwords.
void WipingFree(void* block) {
    if (block)
        WipeMemory(block, malloc_usable_size(block));
    free(block);
}

// libcsv asks for its block size (128 bytes) more each time a field fills
// its buffer; copying the whole field every time made a long one quadratic.
// The buffer doubles instead, and a request it has room for costs nothing.
void* WipingRealloc(void* block, size_t size) {
    const size_t old = block ? malloc_usable_size(block) : 0;
    if (size <= old)
        return block;
    void* grown = old < size / 2 ? nullptr : malloc(2 * old);
    if (!grown)
        grown = malloc(size);
    if (grown && block)
        memcpy(grown, block, old);
    if (grown)
        WipingFree(block);
    return grown;
}

// Each call of csv_parse takes at most this much, so that a field too long
// is seen before its buffer grows much past the limit.
constexpr size_t kParseStep = 16 * 1024;

} // namespace

struct CsvStream::State {
    csv_parser parser;
    bool ready = false;
    CsvRowSink sink;
    void* context;
    bool stop = false;
    CsvRow row;
    unsigned line = 1;        // the line being fed
    unsigned fieldLine = 1;   // where the field in progress began
    bool tooLong = false;     // a field passed kLongestCsvField
    unsigned tooLongLine = 0; // where it began
};

namespace {

void EndField(void* text, size_t length, void* data) {
    CsvStream::State& state = *static_cast<CsvStream::State*>(data);
    if (length > kLongestCsvField && !state.tooLong) {
        state.tooLong = true;
        state.tooLongLine = state.fieldLine;
    }
    if (state.tooLong)
        return;
    state.row.cells.push_back(
        {SecretString(static_cast<const char*>(text), length), state.fieldLine});
    // The next field starts behind this delimiter, on this line.
    state.fieldLine = state.line;
}

void EndRow(int, void* data) {
    CsvStream::State& state = *static_cast<CsvStream::State*>(data);
    if (!state.stop && !state.tooLong && !state.sink(state.row, state.context))
        state.stop = true;
    state.row = CsvRow();
    // A bare CR ends a row inside a line: the next one starts on it too.
    state.row.line = state.line;
    state.fieldLine = state.line;
}

std::string TooLongMessage() {
    return "a field longer than " + std::to_string(kLongestCsvField) +
           " bytes (no field of a document holds more than a few thousand)";
}

bool KeepRow(CsvRow& row, void* context) {
    static_cast<std::vector<CsvRow>*>(context)->push_back(std::move(row));
    return true;
}

} // namespace

CsvStream::CsvStream(CsvRowSink sink, void* context) : state_(new State) {
    state_->sink = sink;
    state_->context = context;
    state_->ready = csv_init(&state_->parser, CSV_STRICT | CSV_STRICT_FINI) == 0;
    if (state_->ready) {
        csv_set_space_func(&state_->parser, NeverSpace);
        csv_set_realloc_func(&state_->parser, WipingRealloc);
        csv_set_free_func(&state_->parser, WipingFree);
    } else {
        failure_ = {true, 0, "out of memory"};
    }
}

CsvStream::~CsvStream() {
    if (state_->ready)
        csv_free(&state_->parser);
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
    csv_parser* parser = &state.parser;
    // A line at a time, so that every callback knows its line.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        const bool lineEnds = end != std::string_view::npos;
        end = lineEnds ? end + 1 : text.size();
        if (parser->pstate == kRowNotBegun && state.row.cells.empty()) {
            state.fieldLine = state.line;
            state.row.line = state.line;
        }
        for (size_t from = start; from < end;) {
            const size_t length = end - from < kParseStep ? end - from : kParseStep;
            if (csv_parse(parser, text.data() + from, length, EndField, EndRow, state_) != length) {
                failure_ = {true, state.line, csv_strerror(csv_error(parser))};
                return false;
            }
            from += length;
            if (state.tooLong || parser->entry_pos > kLongestCsvField) {
                failure_ = {true, state.tooLong ? state.tooLongLine : state.fieldLine,
                            TooLongMessage()};
                return false;
            }
        }
        if (lineEnds)
            ++state.line;
        start = end;
        if (state.stop) {
            stopped_ = true;
            return false;
        }
    }
    return true;
}

bool CsvStream::Finish() {
    if (failure_.failed || stopped_)
        return false;
    if (csv_fini(&state_->parser, EndField, EndRow, state_) != 0) {
        failure_ = {true, state_->fieldLine, "a quoted field is not closed"};
        return false;
    }
    if (state_->tooLong) {
        failure_ = {true, state_->tooLongLine, TooLongMessage()};
        return false;
    }
    stopped_ = state_->stop;
    return !stopped_;
}

CsvFailure ReadCsv(std::string_view text, std::vector<CsvRow>& rows) {
    CsvStream stream(KeepRow, &rows);
    if (stream.Feed(text))
        stream.Finish();
    return stream.Failure();
}
