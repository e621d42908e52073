/*
 * Brings text to one spelling through the platform's library, with or without folding its case.
 * Both public functions go through Map, which has one body for Windows and one for utf8proc.
 * Intermediate buffers use the wiping allocator, as the text may be a password.
 */
#include "cli/unicode_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <utf8proc.h>
#endif

#include <vector>

namespace {

#ifdef _WIN32
using WideText = std::vector<wchar_t, WipingAllocator<wchar_t>>;

// The first call asks for the length, the second fills the buffer. Empty text is answered
// beforehand, because the Windows call treats a size of 0 as an error.
bool ToWide(std::string_view utf8, WideText& wide) {
    wide.clear();
    if (utf8.empty())
        return true;
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<size_t>(length));
    return MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length) == length;
}

bool FromWide(const wchar_t* wide, int length, SecretString& utf8) {
    utf8.clear();
    if (length == 0)
        return true;
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return false;
    utf8.resize(static_cast<size_t>(size));
    return WideCharToMultiByte(CP_UTF8, 0, wide, length, &utf8[0], size, nullptr, nullptr) == size;
}

// NormalizeString's first answer is an estimate: it says when it needs more.
bool Normalized(const WideText& text, WideText& out, int& length) {
    const int size = static_cast<int>(text.size());
    int room = NormalizeString(NormalizationC, text.data(), size, nullptr, 0);
    for (int attempt = 0; room > 0 && attempt < 4; ++attempt) {
        out.assign(static_cast<size_t>(room), L'\0');
        length = NormalizeString(NormalizationC, text.data(), size, out.data(), room);
        if (length > 0)
            return true;
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            return false;
        // When the buffer is too small the answer is the new estimate with a minus sign: -12 asks
        // for 12 characters on the next attempt.
        room = -length;
    }
    return false;
}

bool Map(std::string_view utf8, bool fold, SecretString& out) {
    WideText wide, normal;
    int length = 0;
    if (!ToWide(utf8, wide))
        return false;
    if (wide.empty()) {
        out.clear();
        return true;
    }
    if (!Normalized(wide, normal, length))
        return false;
    if (fold) {
        // Lower case may take more room than the text; should even this be too little, the call
        // gives 0 and Map fails.
        WideText folded(static_cast<size_t>(length) * 3 + 1);
        const int got =
            LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, normal.data(), length,
                          folded.data(), static_cast<int>(folded.size()), nullptr, nullptr, 0);
        return got > 0 && FromWide(folded.data(), got, out);
    }
    // `normal` has the size of the estimate; only its first `length` characters are text.
    return FromWide(normal.data(), length, out);
}
#else
// Decomposed into a buffer of ours, composed and encoded again in place:
// utf8proc_map would leave the text in a block of its own, never wiped.
bool Map(std::string_view utf8, bool fold, SecretString& out) {
    out.clear();
    const auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE |
                                                        (fold ? UTF8PROC_CASEFOLD : 0));
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
    const auto size = static_cast<utf8proc_ssize_t>(utf8.size());
    std::vector<utf8proc_int32_t, WipingAllocator<utf8proc_int32_t>> buffer(utf8.size() + 1);
    utf8proc_ssize_t length;
    for (;;) {
        // The answer is the room needed, even when the buffer was too small; then the buffer grows
        // to it and the text is decomposed again from the start.
        length = utf8proc_decompose(bytes, size, buffer.data(),
                                    static_cast<utf8proc_ssize_t>(buffer.size()), options);
        if (length < 0)
            return false;
        if (static_cast<size_t>(length) <= buffer.size())
            break;
        buffer.resize(static_cast<size_t>(length));
    }
    // Room for the encoding's zero, which utf8proc_reencode writes too.
    if (static_cast<size_t>(length) == buffer.size())
        buffer.push_back(0);
    // Writing over its own input works because a code point takes 4 bytes in the buffer and at
    // most 4 in UTF-8, so the output never overtakes what is still to be read.
    const utf8proc_ssize_t encoded = utf8proc_reencode(buffer.data(), length, options);
    if (encoded < 0)
        return false;
    out.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(encoded));
    return true;
}
#endif

} // namespace

bool NormalizeNfc(std::string_view utf8, SecretString& out) {
    if (Map(utf8, false, out))
        return true;
    // Map may fail with part of a text in `out`.
    out.clear();
    return false;
}

SecretString FoldedForSearch(std::string_view utf8) {
    SecretString folded;
    // Unfolded text still matches text spelled the same way, so a failure narrows the search
    // instead of ending it.
    if (!Map(utf8, true, folded))
        folded.assign(utf8.data(), utf8.size());
    return folded;
}
