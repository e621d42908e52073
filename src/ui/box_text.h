// How a box lays out a finished message text.
#pragma once

// An internal failure reads "Name(Call): description"; the first "): " has
// its colon and blank replaced by two carriage returns, so that the name and
// the call stand on a line of their own above an empty line. Only the first
// occurrence changes. Returns 1 when the text was changed.
int BreakAfterCall(char* text);
