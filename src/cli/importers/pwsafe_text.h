// Password Safe's plain-text export: a title row of its column headings
// and one entry a line, separated by tabs. Its "Group/Title" holds the
// group path and the title joined by periods, a period of the title
// written as its delimiter; the notes are quoted, their line breaks written
// as that delimiter too ("»" unless the export chose another).
#pragma once
#include "cli/importers/source_table.h"

// Whether the text begins with such a title row.
bool LooksLikePwsafeText(std::string_view text);

bool ReadPwsafeText(std::string_view text, SourceTable& table, std::string& error);
