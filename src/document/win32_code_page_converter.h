// The code pages other than 1252 on Windows, through the system's own
// conversions, for classic documents written on a system of another code
// page. Shared by the program and the Windows companion.
#pragma once
#include "document/store/text_encoding.h"

class Win32CodePageConverter : public CodePageConverter {
  public:
    TextProblem ToUtf8(uint32_t codePage, const char* bytes, size_t size, char* out, size_t room,
                       size_t& written) override;
    TextProblem FromUtf8(uint32_t codePage, const char* utf8, size_t size, char* out, size_t room,
                         size_t& written) override;
};
