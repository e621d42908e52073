/*
 * Converts text between UTF-8 and a numbered code page through iconv. ToUtf8 and FromUtf8 both get
 * their descriptor from Converter, which looks up the name with IconvName and keeps one open
 * descriptor for each direction. That cache and its shift state belong to the object, so two
 * conversions in the same direction must not overlap. Bad input is treated differently each way:
 * ToUtf8 writes U+FFFD and goes on, while FromUtf8 stops and reports the place.
 */
#include "cli/posix_code_pages.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

// Windows' numbers for iconv's names; iconv's own "CPnnn" are IBM's code
// pages, which agree with Windows' only for the OEM ones listed.
struct CodePageName {
    uint32_t codePage;
    const char* name;
};

constexpr CodePageName kCodePageNames[] = {
    {437, "CP437"},         {850, "CP850"},         {852, "CP852"},         {855, "CP855"},
    {857, "CP857"},         {860, "CP860"},         {861, "CP861"},         {862, "CP862"},
    {863, "CP863"},         {865, "CP865"},         {866, "CP866"},         {869, "CP869"},
    {874, "WINDOWS-874"},   {932, "CP932"},         {936, "WINDOWS-936"},   {949, "CP949"},
    {950, "BIG5"},          {1250, "WINDOWS-1250"}, {1251, "WINDOWS-1251"}, {1252, "WINDOWS-1252"},
    {1253, "WINDOWS-1253"}, {1254, "WINDOWS-1254"}, {1255, "WINDOWS-1255"}, {1256, "WINDOWS-1256"},
    {1257, "WINDOWS-1257"}, {1258, "WINDOWS-1258"}, {1361, "JOHAB"},        {10000, "MACINTOSH"},
    {20127, "ASCII"},       {20866, "KOI8-R"},      {21866, "KOI8-U"},      {28591, "ISO-8859-1"},
    {28592, "ISO-8859-2"},  {28593, "ISO-8859-3"},  {28594, "ISO-8859-4"},  {28595, "ISO-8859-5"},
    {28596, "ISO-8859-6"},  {28597, "ISO-8859-7"},  {28598, "ISO-8859-8"},  {28599, "ISO-8859-9"},
    {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"}, {51932, "EUC-JP"},      {51949, "EUC-KR"},
    {54936, "GB18030"},
};

// What iconv_open returns on failure. It cannot be constexpr, since a reinterpret_cast is not
// allowed in a constant expression.
const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

constexpr char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

} // namespace

const char* IconvCodePages::IconvName(uint32_t codePage) {
    for (const CodePageName& entry : kCodePageNames)
        if (entry.codePage == codePage)
            return entry.name;
    return nullptr;
}

IconvCodePages::~IconvCodePages() {
    // A failed open is not stored, so null is the one value to skip.
    for (void* converter : converter_)
        if (converter)
            iconv_close(static_cast<iconv_t>(converter));
}

void* IconvCodePages::Converter(uint32_t codePage, bool toUtf8) {
    const int way = toUtf8 ? 0 : 1;
    // The pointer is tested as well, since codePage_ starts at 0 and a request for code page 0
    // would otherwise match a slot never opened.
    if (converter_[way] && codePage_[way] == codePage) {
        // Back to the initial shift state: an earlier call may have stopped in the middle of its
        // text.
        iconv(static_cast<iconv_t>(converter_[way]), nullptr, nullptr, nullptr, nullptr);
        return converter_[way];
    }
    const char* name = IconvName(codePage);
    if (!name)
        return nullptr;
    const iconv_t opened = toUtf8 ? iconv_open("UTF-8", name) : iconv_open(name, "UTF-8");
    if (opened == kNone)
        return nullptr;
    // Closed only once the new one is open, so that a failed request leaves the slot with a usable
    // descriptor and the number that goes with it.
    if (converter_[way])
        iconv_close(static_cast<iconv_t>(converter_[way]));
    converter_[way] = opened;
    codePage_[way] = codePage;
    return opened;
}

TextProblem IconvCodePages::ToUtf8(uint32_t codePage, const char* bytes, size_t size, char* out,
                                   size_t room, size_t& written) {
    written = 0;
    void* converter = Converter(codePage, true);
    if (!converter)
        return {TextFault::UnknownCodePage, 0, 0};
    char* in = const_cast<char*>(bytes);
    size_t left = size;
    char* to = out;
    size_t free = room;
    while (left > 0) {
        // iconv moves in, left, to and free as far as it got even when it fails, so the next round
        // continues from there.
        if (iconv(static_cast<iconv_t>(converter), &in, &left, &to, &free) !=
            static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            return {TextFault::TooLong, static_cast<size_t>(in - bytes), 0};
        // A byte, or a lead byte at the end, that the code page has no
        // character for: U+FFFD, and on with the next byte.
        if (free < sizeof kReplacement - 1)
            return {TextFault::TooLong, static_cast<size_t>(in - bytes), 0};
        // With code page 20127 the bytes 41 80 42 become 41 EF BF BD 42.
        memcpy(to, kReplacement, sizeof kReplacement - 1);
        to += sizeof kReplacement - 1;
        free -= sizeof kReplacement - 1;
        // Just one byte is passed over, so that the byte after a bad lead byte is still tried as a
        // character of its own.
        ++in;
        --left;
        iconv(static_cast<iconv_t>(converter), nullptr, nullptr, nullptr, nullptr);
    }
    written = room - free;
    return {};
}

TextProblem IconvCodePages::FromUtf8(uint32_t codePage, const char* utf8, size_t size, char* out,
                                     size_t room, size_t& written) {
    written = 0;
    void* converter = Converter(codePage, false);
    if (!converter)
        return {TextFault::UnknownCodePage, 0, 0};
    char* in = const_cast<char*>(utf8);
    size_t left = size;
    char* to = out;
    size_t free = room;
    // Shift states end within the room too.
    if (iconv(static_cast<iconv_t>(converter), &in, &left, &to, &free) == static_cast<size_t>(-1) ||
        iconv(static_cast<iconv_t>(converter), nullptr, nullptr, &to, &free) ==
            static_cast<size_t>(-1)) {
        // The offset of the first character not converted; it equals size when only the closing
        // shift sequence lacked room.
        const size_t at = static_cast<size_t>(in - utf8);
        if (errno == E2BIG)
            return {TextFault::TooLong, at, 0};
        char32_t codePoint = 0;
        // EILSEQ alone does not say whether the UTF-8 is bad or the character has no place in the
        // code page; decoding it does. For 28591 the bytes 61 E2 82 AC stop at offset 1 with
        // U+20AC, NotInCodePage. A sequence cut off at the end gives EINVAL and is Malformed.
        if (errno == EILSEQ && DecodeUtf8(utf8, size, at, codePoint) > 0)
            return {TextFault::NotInCodePage, at, codePoint};
        return {TextFault::Malformed, at, 0};
    }
    written = room - free;
    return {};
}
