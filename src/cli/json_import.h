// The companion's own JSON export read back: an array of objects whose
// values are texts, each object a row under a header of the names found.
#pragma once
#include "cli/csv_reader.h"

#include <string>
#include <string_view>

// The header: the five field names, then every other name in the order
// first met, each cell's line 0. False with a message when the text is not
// such an array.
bool ReadJsonHeader(std::string_view text, CsvRow& header, std::string& error);

// Each object as a row of the header's width (a missing name an empty
// text), its line the object's number from 1, handed to `sink` until it
// returns false.
bool ReadJsonRows(std::string_view text, const CsvRow& header, CsvRowSink sink, void* context,
                  std::string& error);
