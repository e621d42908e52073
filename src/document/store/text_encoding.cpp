/*
 * Converts text between UTF-8 and a code page, into a buffer whose size the caller gives as
 * `room`, terminator included. CodePageToUtf8 and Utf8ToCodePage choose the way by the codec's
 * number: Windows-1252 by the table here, UTF-8 by a check or repair and a copy, other pages by
 * the codec's converter. Reading UTF-8 in is lenient, as damaged bytes are replaced and long text
 * is cut, while writing it out returns a TextProblem instead. DecodeUtf8 is the one judge of
 * well-formed UTF-8, on which the check, the repair and the 1252 conversion all rest.
 */
#include "document/store/text_encoding.h"

#include <cstring>

namespace {

// 0x80 to 0x9F; the rest of the upper half is Latin-1. The five bytes the
// code page leaves undefined (0x81 0x8D 0x8F 0x90 0x9D) stand for the C1
// control characters of the same number, as Windows' own conversion has
// it, so every byte survives a round trip.
constexpr char16_t kHighBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD
constexpr size_t kReplacementLength = 3;

char32_t Cp1252ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighBlock[byte - 0x80] : byte;
}

// The byte for a code point, or -1.
int UnicodeToCp1252(char32_t c) {
    // 0x80 to 0x9F must not pass straight through, because those bytes carry the table's
    // characters. U+0080 itself is not in the table and gives -1, while U+2122 is found at index
    // 25 and gives 0x99.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHighBlock[i] == c)
            return 0x80 + i;
    return -1;
}

// Ends a conversion. `written` equal to `room` already counts as too long, since the zero needs a
// byte of its own; the output then becomes an empty text, not a cut one. With no room at all,
// `out` is not touched.
TextProblem Terminate(char* out, size_t room, size_t& written) {
    if (written >= room) {
        written = 0;
        if (room)
            out[0] = '\0';
        return {TextFault::TooLong, 0, 0};
    }
    out[written] = '\0';
    return {};
}

// The length of the run of ASCII at the start of a text: most of any
// record, which goes over in one copy.
size_t AsciiRun(const char* text, size_t size) {
    size_t i = 0;
    // Eight bytes a step while none has its top bit set.
    for (uint64_t word; i + sizeof word <= size; i += sizeof word) {
        // memcpy because the text may start at an address not aligned for a 64-bit load.
        memcpy(&word, text + i, sizeof word);
        if (word & 0x8080808080808080ull)
            break;
    }
    // Finds the exact end within the eight bytes that stopped the loop above, and handles a tail
    // shorter than eight.
    while (i < size && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return i;
}

// Alternates between an ASCII run and one upper byte, which the loop's own ++i steps over. The
// bytes 41 80 become 41 E2 82 AC: four bytes written, so `room` must be at least five.
TextProblem Cp1252ToUtf8(const char* text, size_t size, char* out, size_t room, size_t& written) {
    written = 0;
    for (size_t i = 0; i < size; ++i) {
        const size_t run = AsciiRun(text + i, size - i);
        if (run) {
            if (written + run >= room) {
                written = room; // reported as too long below
                break;
            }
            memcpy(out + written, text + i, run);
            written += run;
            i += run;
            if (i == size)
                break;
        }
        char bytes[4];
        const size_t length =
            EncodeUtf8(Cp1252ToUnicode(static_cast<unsigned char>(text[i])), bytes);
        if (written + length >= room) {
            written = room; // reported as too long below
            break;
        }
        memcpy(out + written, bytes, length);
        written += length;
    }
    return Terminate(out, room, written);
}

TextProblem Utf8ToCp1252(const char* utf8, size_t size, char* out, size_t room, size_t& written) {
    written = 0;
    for (size_t i = 0; i < size;) {
        const size_t run = AsciiRun(utf8 + i, size - i);
        if (run) {
            // On overflow, copies what fits less one byte and reports the first source byte left
            // out. With `room` 4, nothing written and a run of 5, three bytes are kept and the
            // offset is i + 3. The test on `written` keeps the subtraction from wrapping when
            // `room` is zero.
            const size_t kept =
                written + run < room ? run : (room > written ? room - written - 1 : 0);
            memcpy(out + written, utf8 + i, kept);
            written += kept;
            if (kept < run)
                return {TextFault::TooLong, i + kept, 0};
            i += run;
            continue;
        }
        char32_t c;
        const size_t length = DecodeUtf8(utf8, size, i, c);
        if (length == 0)
            return {TextFault::Malformed, i, 0};
        const int byte = c == 0 ? -1 : UnicodeToCp1252(c);
        if (byte < 0)
            return {TextFault::NotInCodePage, i, c};
        if (written + 1 >= room)
            return {TextFault::TooLong, i, 0};
        out[written++] = static_cast<char>(byte);
        i += length;
    }
    return Terminate(out, room, written);
}

using ConverterCall = TextProblem (CodePageConverter::*)(uint32_t, const char*, size_t, char*,
                                                         size_t, size_t&);

// Either way through the platform's converter, zero-terminated within `room`.
TextProblem ThroughConverter(const TextCodec& codec, ConverterCall call, const char* text,
                             size_t size, char* out, size_t room, size_t& written) {
    written = 0;
    if (!codec.converter)
        return {TextFault::UnknownCodePage, 0, 0};
    // Has to come before the call: `room - 1`, which holds back the terminator's byte, would wrap
    // to a huge size.
    if (room == 0)
        return {TextFault::TooLong, 0, 0};
    const TextProblem problem =
        (codec.converter->*call)(codec.codePage, text, size, out, room - 1, written);
    // Whatever the converter wrote before it failed is discarded, so the caller finds an empty
    // text beside the problem.
    if (problem) {
        written = 0;
        out[0] = '\0';
        return problem;
    }
    return Terminate(out, room, written);
}

} // namespace

// Returns the bytes used by the character at `at`, or 0 when it is malformed or cut off; `c` may
// then hold a partial value. `at` must be below `size`, as the first byte is read unchecked. E2 82
// AC goes 0x2, 0x82, 0x20AC as each continuation byte adds six bits.
size_t DecodeUtf8(const char* s, size_t size, size_t at, char32_t& c) {
    const unsigned char b0 = static_cast<unsigned char>(s[at]);
    size_t length;
    char32_t minimum;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, c = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, c = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, c = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (size - at < length)
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[at + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // The lead byte alone does not rule out overlong forms, surrogates or values past the last
    // code point. E0 80 AF has the right shape but yields 0x2F, below the minimum of 0x800 for
    // three bytes, and is refused.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

// Writes no terminator and does not check the range; `c` must be at most 0x10FFFF. U+00E9 becomes
// C3 A9.
size_t EncodeUtf8(char32_t c, char out[4]) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// Returns `most` when no zero is found. All `most` bytes must be readable, because a step of eight
// can read past the zero.
size_t BoundedTextLength(const char* text, size_t most) {
    size_t i = 0;
    for (uint64_t word; i + sizeof word <= most; i += sizeof word) {
        memcpy(&word, text + i, sizeof word);
        // A zero byte among the eight.
        if ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull)
            break;
    }
    // The test above tells only that a zero is among the eight, not where, so the bytes are walked
    // from the start of that group.
    while (i < most && text[i])
        ++i;
    return i;
}

bool IsWellFormedUtf8(const char* text, size_t size) {
    for (size_t i = 0; i < size;) {
        i += AsciiRun(text + i, size - i);
        if (i == size)
            break;
        char32_t c;
        const size_t length = DecodeUtf8(text, size, i, c);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// Gives the longest length within `limit` that does not split a character, for well-formed text.
// For 61 E2 82 AC and a limit of 3, it steps back over AC and 82 and returns 1.
size_t CutUtf8(const char* text, size_t size, size_t limit) {
    if (size <= limit)
        return size;
    // Back over continuation bytes to the start of the character cut.
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

size_t RepairUtf8(const char* text, size_t size, char* out, size_t room) {
    if (room == 0)
        return 0;
    // Most texts are sound and fit: one copy.
    if (size < room && IsWellFormedUtf8(text, size)) {
        memcpy(out, text, size);
        out[size] = '\0';
        return size;
    }
    size_t written = 0;
    for (size_t i = 0; i < size;) {
        char32_t c;
        size_t length = DecodeUtf8(text, size, i, c);
        const char* piece = text + i;
        size_t pieceLength = length;
        // Skipping a single byte lets decoding pick up again at the next sound character. E2 82 41
        // becomes two replacement characters and then 41, seven bytes in all, so a repaired text
        // can be longer than its source.
        if (length == 0 || c == 0) {
            piece = kReplacement;
            pieceLength = kReplacementLength;
            length = 1;
        }
        // A piece goes in whole or not at all, so the cut never falls inside a character and a
        // byte remains for the zero.
        if (written + pieceLength >= room)
            break;
        memcpy(out + written, piece, pieceLength);
        written += pieceLength;
        i += length;
    }
    out[written] = '\0';
    return written;
}

TextProblem CodePageToUtf8(const TextCodec& codec, const char* text, size_t size, char* out,
                           size_t room, size_t& written) {
    if (codec.codePage == kCodePage1252)
        return Cp1252ToUtf8(text, size, out, room, written);
    written = 0;
    // Reports no problem even when bytes were replaced or the end was cut off; `written` is the
    // length actually kept.
    if (codec.codePage == kCodePageUtf8) {
        written = RepairUtf8(text, size, out, room);
        return {};
    }
    return ThroughConverter(codec, &CodePageConverter::ToUtf8, text, size, out, room, written);
}

TextProblem Utf8ToCodePage(const TextCodec& codec, const char* utf8, size_t size, char* out,
                           size_t room, size_t& written) {
    if (codec.codePage == kCodePage1252)
        return Utf8ToCp1252(utf8, size, out, room, written);
    written = 0;
    // The whole text is checked before `out` is touched, so the offset stays 0 here and does not
    // point at the bad byte.
    if (!IsWellFormedUtf8(utf8, size))
        return {TextFault::Malformed, 0, 0};
    if (codec.codePage == kCodePageUtf8) {
        // The offset reported is where the first character that does not fit begins, and nothing
        // is copied.
        if (size >= room)
            return {TextFault::TooLong, CutUtf8(utf8, size, room ? room - 1 : 0), 0};
        memcpy(out, utf8, size);
        written = size;
        return Terminate(out, room, written);
    }
    return ThroughConverter(codec, &CodePageConverter::FromUtf8, utf8, size, out, room, written);
}
