// Message texts by number: 60000..60111 from the built-in table, every
// other number from the program's string resources.
#pragma once

enum : unsigned { kStringBufferSize = 256, kFormatBufferSize = 512, kBoxTextSize = 1024 };

// buffer holds kStringBufferSize characters; returns the length, 0 on failure
// (after the notice box has reported it).
int GetString(char* buffer, unsigned number);
// buffer holds kFormatBufferSize characters; returns 1, or 0 when the format
// cannot be fetched.
int FormatString(char* buffer, unsigned number, ...);
