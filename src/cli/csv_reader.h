// CSV (RFC 4180, as libcsv reads it strictly) split into rows of UTF-8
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

// Blank lines are skipped; a leading UTF-8 byte-order mark is dropped.
// Spaces around unquoted fields belong to them.
CsvFailure ReadCsv(std::string_view text, std::vector<CsvRow>& rows);
