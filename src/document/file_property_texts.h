// The texts the file-properties dialog shows, shaped from plain values the
// platform side has gathered. Every output is cut to its buffer and always
// terminated; the functions that write text return the length kept.
#pragma once
#include <cstddef>
#include <cstdint>

// A file time already converted to local calendar fields. Year 0 stands for
// a file time the file system did not record.
struct CalendarTime {
    int year;
    int month; // 1 to 12
    int day;
    int hour; // 0 to 23
    int minute;
    int second;
};

// The size without its unit word: "700", "1.3 K", "1024 K", "1.5 M", "4 G".
size_t FormatFileSize(uint32_t size, char* output, size_t outputSize);

// The Size field: "1.3 K Bytes (1280)".
size_t FormatSizeText(uint32_t size, char* output, size_t outputSize);

// "Monday, January 5, 1998 - 3:07 PM"; empty for Year 0.
size_t FormatCalendarTime(const CalendarTime& time, char* output, size_t outputSize);

// The Mode field.
const char* AccessModeText(int readOnly);

// From the last dot of the file name (after the last backslash) to the end,
// dot included; empty when the name has no dot.
size_t FileExtension(const char* path, char* output, size_t outputSize);

// The class key of an extension: itself when it starts with a dot, else the
// extension after a dot; an empty extension gives ".".
size_t FileTypeKeyName(const char* extension, char* output, size_t outputSize);

// Splits a "DefaultIcon" value such as "C:\App\app.exe,-2" at its commas,
// empty parts skipped: the first part is the file (surrounding double quotes
// removed), the second the icon index, read like atoi. 0 when either part
// is missing or the file does not fit its buffer.
int SplitIconLocation(const char* location, char* file, size_t fileSize, int* index);

// Bytes of a document's start that tell its kind and key parameters.
constexpr size_t kKindProbeSize = 96;

// The Kind and Key fields from the first `size` bytes of the file (at most
// kKindProbeSize are read): "Classic, version 3.5" or "Protected, version
// 4.1" and how its key is made; "Not a Cofferly document" and an empty key
// for any other file.
void FormatDocumentKind(const unsigned char* bytes, size_t size, char* kind, size_t kindSize,
                        char* key, size_t keySize);
