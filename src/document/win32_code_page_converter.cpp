#include "document/win32_code_page_converter.h"

#include "document/store/secret_block.h"

#include <windows.h>

#include <vector>

namespace {

// Texts of accounts pass through here: the wide copy is wiped.
class WideBuffer {
  public:
    explicit WideBuffer(size_t size) : text_(size ? size : 1) {}
    ~WideBuffer() { WipeSecret(text_.data(), text_.size() * sizeof(wchar_t)); }
    WideBuffer(const WideBuffer&) = delete;
    WideBuffer& operator=(const WideBuffer&) = delete;
    wchar_t* Data() { return text_.data(); }
    int Size() const { return static_cast<int>(text_.size()); }

  private:
    std::vector<wchar_t> text_;
};

// Whether the code page holds a wide text exactly (no best fit: "e" for
// "é" would change the text), and its length there; `unknown` for a code
// page that takes no such conversion.
bool Holds(uint32_t codePage, const wchar_t* wide, int length, int& need, bool& unknown) {
    BOOL usedDefault = FALSE;
    need = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, nullptr,
                               &usedDefault);
    const DWORD error = GetLastError();
    unknown = need <= 0 && (error == ERROR_INVALID_FLAGS || error == ERROR_INVALID_PARAMETER);
    return need > 0 && !usedDefault;
}

} // namespace

TextProblem Win32CodePageConverter::ToUtf8(uint32_t codePage, const char* bytes, size_t size,
                                           char* out, size_t room, size_t& written) {
    written = 0;
    if (!IsValidCodePage(codePage))
        return {TextFault::UnknownCodePage, 0, 0};
    if (size == 0)
        return {};
    // Without MB_ERR_INVALID_CHARS a byte the code page has no character
    // for becomes U+FFFD (or the code page's own default) instead of a
    // refusal of the whole document.
    const int length = MultiByteToWideChar(codePage, 0, bytes, static_cast<int>(size), nullptr, 0);
    if (length <= 0)
        return {TextFault::UnknownCodePage, 0, 0};
    WideBuffer wide(static_cast<size_t>(length));
    MultiByteToWideChar(codePage, 0, bytes, static_cast<int>(size), wide.Data(), length);
    const int need =
        WideCharToMultiByte(CP_UTF8, 0, wide.Data(), length, nullptr, 0, nullptr, nullptr);
    if (need <= 0 || static_cast<size_t>(need) > room)
        return {TextFault::TooLong, 0, 0};
    WideCharToMultiByte(CP_UTF8, 0, wide.Data(), length, out, need, nullptr, nullptr);
    written = static_cast<size_t>(need);
    return {};
}

TextProblem Win32CodePageConverter::FromUtf8(uint32_t codePage, const char* utf8, size_t size,
                                             char* out, size_t room, size_t& written) {
    written = 0;
    if (!IsValidCodePage(codePage))
        return {TextFault::UnknownCodePage, 0, 0};
    if (size == 0)
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8,
                                           static_cast<int>(size), nullptr, 0);
    if (length <= 0)
        return {TextFault::Malformed, 0, 0};
    WideBuffer wide(static_cast<size_t>(length));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, static_cast<int>(size), wide.Data(),
                        length);
    int need = 0;
    bool unknown = false;
    if (Holds(codePage, wide.Data(), length, need, unknown)) {
        if (static_cast<size_t>(need) > room)
            return {TextFault::TooLong, 0, 0};
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.Data(), length, out, need, nullptr,
                            nullptr);
        written = static_cast<size_t>(need);
        return {};
    }
    if (unknown)
        return {TextFault::UnknownCodePage, 0, 0};
    // The first character the code page cannot hold, named by its offset.
    for (size_t at = 0; at < size;) {
        char32_t codePoint = 0;
        const size_t step = DecodeUtf8(utf8, size, at, codePoint);
        if (step == 0)
            return {TextFault::Malformed, at, 0};
        wchar_t units[2];
        int count = 1;
        if (codePoint >= 0x10000) {
            units[0] = static_cast<wchar_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            units[1] = static_cast<wchar_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
            count = 2;
        } else {
            units[0] = static_cast<wchar_t>(codePoint);
        }
        if (!Holds(codePage, units, count, need, unknown))
            return {TextFault::NotInCodePage, at, codePoint};
        at += step;
    }
    return {TextFault::NotInCodePage, 0, 0};
}
