// CSV (RFC 4180, read strictly) split into rows of UTF-8
// cells, each with the line of the file it starts on, for messages.
#pragma once
#include "cli/secret_memory.h"

#include <string>
#include <string_view>
#include <vector>

struct CsvCell {
    SecretString text;
    unsigned line;
};

struct CsvRow {
    std::vector<CsvCell> cells;
    unsigned line;
};

struct CsvFailure {
    bool failed = false;
    unsigned line = 0;
    std::string message;
};

// No field of any document holds a sixtieth of this, and --cut would lose
// nearly all of it: a longer field is refused as soon as it passes it, so a
// hostile file's one endless field costs neither time nor memory.
constexpr size_t kLongestCsvField = 64 * 1024;

// Each row as soon as it is complete; false stops the reading.
using CsvRowSink = bool (*)(CsvRow& row, void* context);

// Reads a CSV text fed in pieces of any size, so that a file is never held
// whole nor all its rows at once. Blank lines are skipped; a leading UTF-8
// byte-order mark is dropped. Spaces around unquoted fields belong to them.
class CsvStream {
  public:
    CsvStream(CsvRowSink sink, void* context);
    ~CsvStream();
    CsvStream(const CsvStream&) = delete;
    CsvStream& operator=(const CsvStream&) = delete;
    // False when the text is not CSV (see Failure) or the sink stopped.
    bool Feed(std::string_view piece);
    // The end of the text: the last row without a line break.
    bool Finish();
    const CsvFailure& Failure() const { return failure_; }
    bool Stopped() const { return stopped_; }
    struct State;

  private:
    State* state_;
    CsvFailure failure_;
    bool stopped_ = false;
    bool started_ = false;
};

// A whole text at once, every row kept.
CsvFailure ReadCsv(std::string_view text, std::vector<CsvRow>& rows);
