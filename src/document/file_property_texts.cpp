/*
 * Turns sizes, dates, paths and header bytes into the wording of the properties dialog, working on
 * values passed in and opening neither the file nor the registry. The functions keep no state
 * between calls, and their buffers belong to the caller. Two of them also serve the icon lookup:
 * one forms the registry key of an extension, the other takes an icon location apart.
 * FormatDocumentKind reads the version fields itself, but leaves the rest of a protected header to
 * the shared decoder.
 */
#include "document/file_property_texts.h"

#include "document/calendar_names.h"
#include "document/key_cost.h"
#include "document/store/protected_format.h"
#include "win/text_ops.h"

#include <climits>
#include <cstring>

size_t FormatFileSize(uint32_t size, char* output, size_t outputSize) {
    if (size < 1024u)
        return BoundedFormat(output, outputSize, "%u", size);
    const char* unitName = "K";
    // Held in 64 bits because the rounding below multiplies the size by 20, which passes 32 bits
    // for large files. 1280 bytes give (25600 + 1024) / 2048 = 13 tenths, shown as "1.3 K".
    uint64_t unit = 1024u;
    if (size >= 1073741824u) {
        unitName = "G";
        unit = 1073741824u;
    } else if (size >= 1048576u) {
        unitName = "M";
        unit = 1048576u;
    }
    // Tenths with halves rounded up, in integers: the quotient is exact in
    // binary, and printf would round a tie such as 1.25 to even.
    uint64_t tenths = (20u * static_cast<uint64_t>(size) + unit) / (2u * unit);
    // A whole number is shown without its ".0". The unit is chosen before rounding, so 1048575
    // bytes come to 10240 tenths and read "1024 K", not "1 M".
    if (tenths % 10u == 0u)
        return BoundedFormat(output, outputSize, "%llu %s",
                             static_cast<unsigned long long>(tenths / 10u), unitName);
    return BoundedFormat(output, outputSize, "%llu.%llu %s",
                         static_cast<unsigned long long>(tenths / 10u),
                         static_cast<unsigned long long>(tenths % 10u), unitName);
}

size_t FormatSizeText(uint32_t size, char* output, size_t outputSize) {
    char number[32];
    FormatFileSize(size, number, sizeof number);
    return BoundedFormat(output, outputSize, "%s Bytes (%u)", number, size);
}

size_t FormatCalendarTime(const CalendarTime& time, char* output, size_t outputSize) {
    if (time.year == 0)
        return BoundedCopy(output, outputSize, "");
    // Hour 0 becomes 12 AM, 12 stays 12 PM and 15 becomes 3 PM.
    int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
    const char* suffix = time.hour >= 12 ? "PM" : "AM";
    const char* weekday = time.month >= 1 && time.month <= 12
                              ? WeekdayName(DayOfWeek(time.year, time.month, time.day))
                              : "";
    return BoundedFormat(output, outputSize, "%s, %s %d, %d - %d:%02d %s", weekday,
                         MonthName(time.month), time.day, time.year, hour, time.minute, suffix);
}

const char* AccessModeText(int readOnly) {
    return readOnly ? "Read Only Access" : "Read / Write Access";
}

size_t FileExtension(const char* path, char* output, size_t outputSize) {
    // Searching from the last backslash keeps a dot in a folder name out: "C:\a.b\file" has no
    // extension.
    const char* name = std::strrchr(path, '\\');
    const char* dot = std::strrchr(name ? name : path, '.');
    return BoundedCopy(output, outputSize, dot ? dot : "");
}

size_t FileTypeKeyName(const char* extension, char* output, size_t outputSize) {
    if (extension[0] == '.')
        return BoundedCopy(output, outputSize, extension);
    return BoundedFormat(output, outputSize, ".%s", extension);
}

namespace {
// The next comma-separated part of text that is not empty, as [start, end).
bool NextPart(const char*& text, const char*& start, const char*& end) {
    // The caller's pointer is moved along and left at the comma or terminator that ends the part,
    // so the next call goes on from there.
    while (*text == ',')
        ++text;
    if (*text == '\0')
        return false;
    start = text;
    while (*text != '\0' && *text != ',')
        ++text;
    end = text;
    return true;
}

// Like atoi, but a value beyond the range of int is held at its edge.
int ParseIconIndex(const char* start, const char* end) {
    while (start < end && (*start == ' ' || *start == '\t'))
        ++start;
    bool negative = start < end && *start == '-';
    if (start < end && (*start == '-' || *start == '+'))
        ++start;
    long long value = 0;
    // Digits stop being added once the value has passed INT_MAX, so a long run of them cannot
    // overflow the 64-bit value; the last line then brings it into range.
    for (; start < end && *start >= '0' && *start <= '9'; ++start)
        if (value <= INT_MAX)
            value = value * 10 + (*start - '0');
    if (negative)
        value = -value;
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}
} // namespace

int SplitIconLocation(const char* location, char* file, size_t fileSize, int* index) {
    const char* fileStart;
    const char* fileEnd;
    const char* indexStart;
    const char* indexEnd;
    // The calls must run in this order, as the first moves location on to the second part.
    // "C:\App\app.exe,-2" gives the path and -2; a path without an index gives 0.
    if (!NextPart(location, fileStart, fileEnd) || !NextPart(location, indexStart, indexEnd))
        return 0;
    // Paths with blanks are often registered in quotes, which the icon
    // extraction does not accept.
    if (*fileStart == '"') {
        ++fileStart;
        // The length test keeps a lone opening quote from being taken for the closing one as well.
        if (fileEnd > fileStart && fileEnd[-1] == '"')
            --fileEnd;
    }
    // A cut path would name another file.
    size_t length = static_cast<size_t>(fileEnd - fileStart);
    if (length >= fileSize)
        return 0;
    std::memcpy(file, fileStart, length);
    file[length] = '\0';
    *index = ParseIconIndex(indexStart, indexEnd);
    return 1;
}

namespace {
uint32_t LittleEndian(const unsigned char* bytes, size_t count) {
    uint32_t value = 0;
    // Starts at the last byte, the most significant: 03 00 gives 3. The test comes before the
    // decrement takes effect, so the unsigned index ends properly at zero.
    for (size_t i = count; i-- > 0;)
        value = value << 8 | bytes[i];
    return value;
}
} // namespace

void FormatDocumentKind(const unsigned char* bytes, size_t size, char* kind, size_t kindSize,
                        char* key, size_t keySize) {
    // Both outputs are set first, so the early returns below leave complete texts behind.
    BoundedCopy(kind, kindSize, "Not a Cofferly document");
    BoundedCopy(key, keySize, "");
    // The signature takes four bytes and the two version numbers two each; less than that cannot
    // be told apart.
    if (size < 8)
        return;
    const uint32_t signature = LittleEndian(bytes, 4);
    const unsigned major = LittleEndian(bytes + 4, 2);
    const unsigned minor = LittleEndian(bytes + 6, 2);
    if (signature == kDocumentSignature) {
        BoundedFormat(kind, kindSize, "Classic, version %u.%u", major, minor);
        BoundedCopy(key, keySize, "None: a digest of the password in the file");
        return;
    }
    if (signature != kProtectedSignature)
        return;
    BoundedFormat(kind, kindSize, "Protected, version %u.%u", major, minor);
    // The kind is already written, so a cut header still shows its version. Decoding has to wait
    // for this test, since the decoder is given no length.
    if (size < kProtectedHeaderSize) {
        BoundedCopy(key, keySize, "Unknown: the header is cut short");
        return;
    }
    const ProtectedHeader header = DecodeProtectedHeader(bytes);
    if (header.kdfId != kKdfArgon2id || header.cipherId != kCipherAes256Gcm) {
        BoundedCopy(key, keySize, "Unknown: made by a newer version");
        return;
    }
    BoundedFormat(key, keySize, "%s; AES-256-GCM",
                  KdfParametersText(HeaderKdfParameters(header)).c_str());
}
