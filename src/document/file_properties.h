// The Properties command: facts about the document's file on disk.
#pragma once
#include <windows.h>

#include <cstdint>

struct AccountDocument;
struct WindowPosition;

enum : unsigned { kPropertyTextSize = 256 };

struct FileProperties {
    char name[kPropertyTextSize];
    char folder[kPropertyTextSize]; // with its trailing backslash
    char typeName[kPropertyTextSize];
    char dosName[kPropertyTextSize]; // upper case
    HICON typeIcon;
    int typeIconOwned; // extracted from a file, so destroyed after use
    uint32_t size;     // low 32 bits
    char sizeText[kPropertyTextSize];
    int readOnlyAttribute;
    FILETIME created, written, accessed;
    char createdText[kPropertyTextSize];
    char writtenText[kPropertyTextSize];
    char accessedText[kPropertyTextSize];
    char kindText[kPropertyTextSize]; // classic or protected, and the version
    char keyText[kPropertyTextSize];  // how a protected document's key is made
};

// Opens at place, kept on the screen, and records its place there on close.
// False (after a report) only when the dialog's template cannot be built.
int ShowFileProperties(HWND mainWindow, const AccountDocument& document, WindowPosition& place);

// Fills properties afresh; false, leaving every field empty, when the file
// is not found.
bool GatherFileProperties(const char* path, FileProperties& properties);

// The file time as a local date and time; empty for a zero time.
void FormatFileTime(const FILETIME& time, char* output, size_t outputSize);

// The type's description and icon from the registry, else "Document" and
// the system's Windows-logo icon. *owned is set when the icon was extracted
// from a file and must be destroyed.
HICON LookupFileType(const char* extension, char* typeName, size_t typeNameSize, int* owned);
