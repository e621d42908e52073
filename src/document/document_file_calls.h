// The file calls of the document write in one narrow seam: the program uses
// the platform's own; a test puts in calls that fail at a chosen call and
// byte, to prove that every failure leaves the document as it was.
#pragma once
#include <windows.h>

struct DocumentFileCalls {
    HANDLE (*create)(const char* path, DWORD access, DWORD disposition);
    BOOL (*write)(HANDLE file, const void* bytes, DWORD size, DWORD* written);
    BOOL (*flush)(HANDLE file);
    BOOL (*read)(HANDLE file, void* bytes, DWORD size, DWORD* got);
    BOOL (*replace)(const char* replaced, const char* replacement);
    BOOL (*move)(const char* from, const char* to);
    BOOL (*copy)(const char* from, const char* to);
    BOOL (*remove)(const char* path);
};

// The platform's calls, as the program makes them.
const DocumentFileCalls& PlatformFileCalls();
// The calls the write uses now.
const DocumentFileCalls& FileCalls();
// nullptr puts the platform's calls back.
void SetDocumentFileCalls(const DocumentFileCalls* calls);
