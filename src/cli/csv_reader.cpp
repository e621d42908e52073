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

} // namespace

struct CsvStream::State {
    csv_parser parser;
    bool ready = false;
    CsvRowSink sink;
    void* context;
    bool stop = false;
    CsvRow row;
    unsigned line = 1;      // the line being fed
    unsigned fieldLine = 1; // where the field in progress began
};

namespace {

void EndField(void* text, size_t length, void* data) {
    CsvStream::State& state = *static_cast<CsvStream::State*>(data);
    state.row.cells.push_back(
        {SecretString(static_cast<const char*>(text), length), state.fieldLine});
    // The next field starts behind this delimiter, on this line.
    state.fieldLine = state.line;
}

void EndRow(int, void* data) {
    CsvStream::State& state = *static_cast<CsvStream::State*>(data);
    if (!state.stop && !state.sink(state.row, state.context))
        state.stop = true;
    state.row = CsvRow();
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
        const size_t length = end - start;
        if (csv_parse(parser, text.data() + start, length, EndField, EndRow, state_) != length) {
            failure_ = {true, state.line, csv_strerror(csv_error(parser))};
            return false;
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
    stopped_ = state_->stop;
    return !stopped_;
}

CsvFailure ReadCsv(std::string_view text, std::vector<CsvRow>& rows) {
    CsvStream stream(KeepRow, &rows);
    if (stream.Feed(text))
        stream.Finish();
    return stream.Failure();
}
