// Unicode's normal form C and case folding, from the platform's own library
// (utf8proc natively, Windows' NormalizeString and LCMapStringEx), so that
// a password typed decomposed on one keyboard and composed on another is
// one password, and a search matches either spelling in any case.
#pragma once
#include "cli/secret_memory.h"

#include <string_view>

// The well-formed UTF-8 text in normal form C; false when the library
// failed (out of memory), `out` then empty.
bool NormalizeNfc(std::string_view utf8, SecretString& out);

// The well-formed UTF-8 text in normal form C with its case folded, for
// comparing; the text itself when the library failed.
SecretString FoldedForSearch(std::string_view utf8);
