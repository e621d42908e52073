/*
 * Gives the document write its file calls through a table of function pointers. Callers fetch the
 * table in use with FileCalls, which is the platform's until SetDocumentFileCalls puts another in.
 * The wrappers fill in the fixed arguments and pass on the system's result unchanged, so
 * GetLastError still tells why a call failed.
 */
#include "document/document_file_calls.h"

namespace {

HANDLE Create(const char* path, DWORD access, DWORD disposition) {
    // Share mode 0: no other program has the file open while it is used.
    return CreateFileA(path, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}
BOOL Write(HANDLE file, const void* bytes, DWORD size, DWORD* written) {
    return WriteFile(file, bytes, size, written, nullptr);
}
BOOL Flush(HANDLE file) {
    return FlushFileBuffers(file);
}
BOOL Read(HANDLE file, void* bytes, DWORD size, DWORD* got) {
    return ReadFile(file, bytes, size, got, nullptr);
}
// The replaced file must already exist, and no backup of it is kept; Move also works when the
// target is missing.
BOOL Replace(const char* replaced, const char* replacement) {
    return ReplaceFileA(replaced, replacement, nullptr, REPLACEFILE_WRITE_THROUGH, nullptr,
                        nullptr);
}
BOOL Move(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}
BOOL Copy(const char* from, const char* to) {
    // FALSE lets the copy overwrite an existing file.
    return CopyFileA(from, to, FALSE);
}
BOOL Remove(const char* path) {
    return DeleteFileA(path);
}

// Wrappers throughout: the system's functions are stdcall on 32-bit Windows.
const DocumentFileCalls kPlatform = {Create, Write, Flush, Read, Replace, Move, Copy, Remove};
const DocumentFileCalls* current = &kPlatform;

} // namespace

const DocumentFileCalls& PlatformFileCalls() {
    return kPlatform;
}

const DocumentFileCalls& FileCalls() {
    return *current;
}

void SetDocumentFileCalls(const DocumentFileCalls* calls) {
    // Only the pointer is kept, so the table must outlive its use.
    current = calls ? calls : &kPlatform;
}
