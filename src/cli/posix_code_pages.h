// The code pages of Windows other than 1252, natively through glibc's
// iconv, for classic documents written on a system of another code page.
#pragma once
#include "document/store/text_encoding.h"

#include <cstdint>

class IconvCodePages : public CodePageConverter {
  public:
    IconvCodePages() = default;
    ~IconvCodePages() override;
    IconvCodePages(const IconvCodePages&) = delete;
    IconvCodePages& operator=(const IconvCodePages&) = delete;

    TextProblem ToUtf8(uint32_t codePage, const char* bytes, size_t size, char* out, size_t room,
                       size_t& written) override;
    TextProblem FromUtf8(uint32_t codePage, const char* utf8, size_t size, char* out, size_t room,
                         size_t& written) override;

    // iconv's name for a Windows code page, or nullptr for one it is not
    // known by.
    static const char* IconvName(uint32_t codePage);

  private:
    // One descriptor each way, opened at the first use of a code page.
    void* Converter(uint32_t codePage, bool toUtf8);
    uint32_t codePage_[2] = {};
    void* converter_[2] = {};
};
