#include "document/win32_code_page_converter.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include <vector>

namespace {

// The UTF-16 form in between is a secret as often as not (a password, a
// record): wiped before it goes.
class WideBuffer {
  public:
    explicit WideBuffer(size_t length) : text_(length) {}
    ~WideBuffer() { SecureZeroMemory(text_.data(), text_.size() * sizeof(wchar_t)); }
    WideBuffer(const WideBuffer&) = delete;
    WideBuffer& operator=(const WideBuffer&) = delete;
    wchar_t* Data() { return text_.data(); }
    int Size() const { return static_cast<int>(text_.size()); }

  private:
    std::vector<wchar_t> text_;
};

bool KnownCodePage(uint32_t codePage) {
    CPINFO info;
    return GetCPInfo(codePage, &info) != 0;
}

// The text in UTF-16, at most a unit a byte; 0 units when it is malformed.
int Widen(uint32_t codePage, DWORD flags, const char* bytes, size_t size, WideBuffer& wide) {
    return MultiByteToWideChar(codePage, flags, bytes, static_cast<int>(size), wide.Data(),
                               wide.Size());
}

} // namespace

TextProblem Win32CodePageConverter::ToUtf8(uint32_t codePage, const char* bytes, size_t size,
                                           char* out, size_t room, size_t& written) {
    written = 0;
    if (!KnownCodePage(codePage))
        return {TextFault::UnknownCodePage, 0, 0};
    if (size == 0)
        return {};
    // Every byte is at most one UTF-16 unit, and every unit at most three
    // bytes of UTF-8.
    WideBuffer wide(size);
    const int units = Widen(codePage, 0, bytes, size, wide);
    if (units <= 0)
        return {TextFault::Malformed, 0, 0};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.Data(), units, out,
                                           static_cast<int>(room), nullptr, nullptr);
    if (length <= 0)
        return {TextFault::TooLong, 0, 0};
    written = static_cast<size_t>(length);
    return {};
}

TextProblem Win32CodePageConverter::FromUtf8(uint32_t codePage, const char* utf8, size_t size,
                                             char* out, size_t room, size_t& written) {
    written = 0;
    if (!KnownCodePage(codePage))
        return {TextFault::UnknownCodePage, 0, 0};
    if (size == 0)
        return {};
    WideBuffer wide(size);
    const int units = Widen(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, size, wide);
    if (units <= 0)
        return {TextFault::Malformed, 0, 0};
    // Character by character, so that the first one the code page cannot
    // hold is named; best-fit look-alikes are not the user's text.
    size_t offset = 0;
    for (int i = 0; i < units;) {
        const int step = IS_HIGH_SURROGATE(wide.Data()[i]) && i + 1 < units ? 2 : 1;
        char piece[8];
        BOOL defaulted = FALSE;
        const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.Data() + i,
                                               step, piece, sizeof piece, nullptr, &defaulted);
        char32_t c = wide.Data()[i];
        if (step == 2)
            c = 0x10000 + ((c - 0xD800) << 10) + (wide.Data()[i + 1] - 0xDC00);
        if (length <= 0 || defaulted)
            return {TextFault::NotInCodePage, offset, c};
        if (written + static_cast<size_t>(length) > room)
            return {TextFault::TooLong, offset, 0};
        memcpy(out + written, piece, static_cast<size_t>(length));
        written += static_cast<size_t>(length);
        SecureZeroMemory(piece, sizeof piece);
        char bytes[4];
        offset += EncodeUtf8(c, bytes);
        i += step;
    }
    return {};
}
