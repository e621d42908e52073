// The encodings a document's texts are kept in: UTF-8 in memory and in the
// protected format, a code page on disk in the classic format (1252, or the
// code page of the system an older release ran on). Code page 1252 is built
// in, so that the common case is the same on every platform; any other code
// page comes from the platform's converter.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t kCodePage1252 = 1252;
constexpr uint32_t kCodePageUtf8 = 65001;

enum class TextFault {
    None,
    Malformed,       // not well-formed UTF-8
    NotInCodePage,   // a character the code page cannot hold
    TooLong,         // does not fit the room given
    UnknownCodePage, // the platform knows no such code page
};

struct TextProblem {
    TextFault fault = TextFault::None;
    size_t offset = 0;      // byte offset in the text converted
    char32_t codePoint = 0; // for NotInCodePage

    explicit operator bool() const { return fault != TextFault::None; }
};

// Code pages other than 1252, from the platform (MultiByteToWideChar,
// iconv). Both calls write at most `room` bytes and no terminating zero.
class CodePageConverter {
  public:
    virtual ~CodePageConverter() = default;
    // Bytes that cannot be decoded become U+FFFD.
    virtual TextProblem ToUtf8(uint32_t codePage, const char* bytes, size_t size, char* out,
                               size_t room, size_t& written) = 0;
    // Refuses a character the code page has no exact byte form for.
    virtual TextProblem FromUtf8(uint32_t codePage, const char* utf8, size_t size, char* out,
                                 size_t room, size_t& written) = 0;
};

// The code page a document's texts are in, with what converts any but 1252.
struct TextCodec {
    uint32_t codePage = kCodePage1252;
    CodePageConverter* converter = nullptr;
};

// One well-formed UTF-8 sequence at `at` (overlong forms, surrogates and
// values past U+10FFFF are not): its length, or 0.
size_t DecodeUtf8(const char* text, size_t size, size_t at, char32_t& codePoint);
// The UTF-8 form of a code point into `out`; its length (1 to 4).
size_t EncodeUtf8(char32_t codePoint, char out[4]);
bool IsWellFormedUtf8(const char* text, size_t size);

// strnlen, eight bytes a step: the C library's under Wine goes byte by byte,
// five times slower, and a read or save measures every field twice.
size_t BoundedTextLength(const char* text, size_t most);

// The longest start of a UTF-8 text of at most `limit` bytes that ends
// between two characters.
size_t CutUtf8(const char* text, size_t size, size_t limit);

// A text that should be UTF-8 into `out` (room bytes, zero included): every
// malformed byte becomes U+FFFD, and the result is cut between characters
// to fit. Returns the length written before the zero.
size_t RepairUtf8(const char* text, size_t size, char* out, size_t room);

// A text in the codec's code page into UTF-8, zero-terminated within
// `room`; TooLong when it does not fit.
TextProblem CodePageToUtf8(const TextCodec& codec, const char* text, size_t size, char* out,
                           size_t room, size_t& written);
// UTF-8 into the codec's code page, zero-terminated within `room`.
TextProblem Utf8ToCodePage(const TextCodec& codec, const char* utf8, size_t size, char* out,
                           size_t room, size_t& written);
