// The document name that the main window's title shows.
#pragma once
#include <string>

// The file-name part of fileName, cut at the first ".<extension>"; the match
// is case-sensitive, so "A.CFY" keeps its extension when extension is "cfy".
// A missing extension text stands for three blanks, which no name matches
// after a dot in practice but keeps the rule the same.
std::string DocumentTitleName(const std::string& fileName, const char* extension);
