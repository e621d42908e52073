#include "document/document_file.h"

#include "document/access_password.h"
#include "document/account_document.h"
#include "document/cipher.h"
#include "document/document_events.h"
#include "document/document_file_calls.h"
#include "document/document_format.h"
#include "document/work_area.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "win/file_checks.h"
#include "win/file_paths.h"
#include "win/handles.h"
#include "win/text_ops.h"

#include <cstdio>
#include <cstring>
#include <string>

AccountDocument Document;

namespace {

constexpr unsigned kTitle = IDS_PRODUCT;

class WaitCursor {
  public:
    WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    HCURSOR previous_;
};

bool Rewind(HANDLE file) {
    return SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0;
}

// ReadFile that counts a short read as a failure (end of file).
bool ReadExactly(HANDLE file, void* into, DWORD size, DWORD* got) {
    *got = 0;
    if (!FileCalls().read(file, into, size, got))
        return false;
    if (*got != size) {
        SetLastError(ERROR_HANDLE_EOF);
        return false;
    }
    return true;
}

bool WriteExactly(HANDLE file, const void* from, DWORD size, DWORD* put) {
    *put = 0;
    if (!FileCalls().write(file, from, size, put))
        return false;
    if (*put != size) {
        SetLastError(ERROR_DISK_FULL);
        return false;
    }
    return true;
}

// The record number (from 1) that a transfer stopped in.
unsigned FailedRecord(DWORD done, uint32_t recordSize) {
    return static_cast<unsigned>(done / recordSize) + 1;
}

// Access for a read: 0 to give up silently, else the CreateFileA access.
DWORD ChooseReadAccess(HWND owner, AccountDocument& document, const AppSettings& settings,
                       int* readOnly) {
    *readOnly = document.ReadOnly;
    if (*readOnly)
        return GENERIC_READ;
    if (FileWritable(document.FileName))
        return GENERIC_READ | GENERIC_WRITE;
    if (settings.ReadOnly ||
        QuestionBox(owner, 1, kTitle, kMsgOpenReadOnlyQuestion, document.FileName)) {
        *readOnly = 1;
        return GENERIC_READ;
    }
    return 0;
}

} // namespace

int ReadDocument(HWND mainWindow, AccountDocument& document, const AppSettings& settings) {
    if (!FileExists(document.FileName))
        return ErrorBox(mainWindow, kTitle, kMsgFileNotFound, document.FileName);
    int64_t digest = AskAccessPassword(mainWindow);
    if (digest == kPasswordCancelled)
        return 0;
    return ReadDocumentWithDigest(mainWindow, document, settings, static_cast<uint32_t>(digest));
}

int ReadDocumentWithDigest(HWND mainWindow, AccountDocument& document, const AppSettings& settings,
                           uint32_t digest) {
    const char* path = document.FileName;
    int readOnly;
    DWORD access = ChooseReadAccess(mainWindow, document, settings, &readOnly);
    if (!access)
        return 0;
    WaitCursor wait;

    // Everything is read into a staging area first, so that a failure
    // leaves the open document untouched.
    DocumentHeader header = {};
    FileHandle file(
        CreateFileA(path, access, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return ErrorBox(mainWindow, kTitle, kMsgFileOpenFailed, path, GetLastError());
    if (!Rewind(file.Get()))
        return ErrorBox(mainWindow, kTitle, kMsgFileRewindFailed, path, GetLastError());
    DWORD got = 0;
    if (!ReadFile(file.Get(), &header, sizeof header, &got, nullptr))
        return ErrorBox(mainWindow, kTitle, kMsgHeaderReadFailed, path, GetLastError());
    // Whatever its size, a file that does not start with the signature is
    // not a document; only a short one that does is a damaged header.
    if (got < sizeof header.Signature || header.Signature != kDocumentSignature)
        return ErrorBox(mainWindow, kTitle, kMsgBadSignature, path, "Cofferly");
    if (got != sizeof header)
        return ErrorBox(mainWindow, kTitle, kMsgHeaderReadFailed, path, ERROR_HANDLE_EOF);
    switch (CheckHeader(header, digest)) {
    case HeaderCheck::BadSignature:
        return ErrorBox(mainWindow, kTitle, kMsgBadSignature, path, "Cofferly");
    case HeaderCheck::WrongPassword: return ErrorBox(mainWindow, kTitle, kMsgWrongPassword, path);
    case HeaderCheck::TooManyRecords:
        return ErrorBox(mainWindow, kTitle, IDS_TOO_MANY_RECORDS, path, header.RecordCount,
                        MaxRecords);
    case HeaderCheck::Ok: break;
    }
    const RecordSize recordSize = RecordSizeForVersion(header);
    if (recordSize.legacy) {
        if (readOnly)
            return ErrorBox(mainWindow, kTitle, IDS_UNLOCK_LEGACY, path, kCurrentMajorVersion,
                            kCurrentMinorVersion);
        if (!QuestionBox(mainWindow, 1, kTitle, IDS_CONVERT_LEGACY, path, kCurrentMajorVersion,
                         kCurrentMinorVersion))
            return 0;
    }
    LARGE_INTEGER fileSize;
    const uint64_t expected = ExpectedFileSize(header);
    if (GetFileSizeEx(file.Get(), &fileSize) && static_cast<uint64_t>(fileSize.QuadPart) < expected)
        return ErrorBox(mainWindow, kTitle, IDS_FILE_TOO_SHORT, path,
                        static_cast<unsigned>(fileSize.QuadPart), static_cast<unsigned>(expected));

    const DWORD areaSize = header.RecordCount * recordSize.bytes;
    // Deciphered in place, so wiped before it is freed.
    WorkArea staging(WorkAreaKind::ReadStaging, areaSize);
    if (areaSize && !staging)
        return ErrorBox(mainWindow, kTitle, kMsgNoMemory, "Temporary Buffer", areaSize);
    if (areaSize && !ReadExactly(file.Get(), staging.Bytes(), areaSize, &got)) {
        DWORD code = GetLastError();
        return ErrorBox(mainWindow, kTitle, kMsgRecordReadFailed, path,
                        FailedRecord(got, recordSize.bytes), code);
    }
    if (!file.Close())
        return ErrorBox(mainWindow, kTitle, kMsgFileCloseFailed, path, GetLastError());

    // Success: take the staged document over.
    const uint32_t previousCount = document.RecordCount;
    DecodeRecordArea(header, staging.Bytes(), document.Records);
    if (previousCount > header.RecordCount)
        memset(document.Records + header.RecordCount, 0,
               (previousCount - header.RecordCount) * sizeof(AccountRecord));
    document.Header = header;
    document.FileHandle = nullptr;
    document.SelectedIndex = 0;
    document.RecordCount = header.RecordCount;
    document.SortOrder = 0;
    document.Loaded = 1;
    document.Modified = recordSize.legacy ? 1 : 0;
    document.ReadOnly = readOnly;
    document.AutoSave = settings.AutoSave;
    NotifyDocumentChanged(mainWindow, document, DocumentChange::Opened);
    return 1;
}

void BackupDocument(const char* path) {
    // Not found, or marked read-only: nothing to keep (one search for both).
    if (!FileWritable(path))
        return;
    char backup[MAX_PATH];
    int length = snprintf(backup, sizeof backup, "%sBackup of %s", PathFolder(path).c_str(),
                          PathFileName(path).c_str());
    if (length < 0 || static_cast<size_t>(length) >= sizeof backup)
        return; // a cut name would copy the document somewhere else
    FileCalls().copy(path, backup);
}

namespace {

// The temporary file beside the document that takes the new content; it is
// removed again unless it has replaced the document.
class TemporaryFile {
  public:
    explicit TemporaryFile(const char* documentPath) {
        std::string folder = PathFolder(documentPath);
        if (folder.empty())
            folder = ".\\";
        if (!GetTempFileNameA(folder.c_str(), "cfy", 0, path_))
            path_[0] = '\0';
    }
    ~TemporaryFile() {
        if (path_[0])
            FileCalls().remove(path_);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    explicit operator bool() const { return path_[0] != '\0'; }
    const char* Path() const { return path_; }
    void Keep() { path_[0] = '\0'; }

  private:
    char path_[MAX_PATH];
};

// The bytes of one write: the header and the enciphered copy of the records.
// The records in memory stay plain text throughout; the copy is wiped when
// the write ends.
struct WriteImage {
    const DocumentHeader& header;
    const unsigned char* area;
    DWORD areaSize;
};

// Reads the written file back and compares it with what was meant.
int VerifyWritten(HWND owner, const char* path, HANDLE file, const WriteImage& image) {
    if (!Rewind(file))
        return ErrorBox(owner, kTitle, kMsgFileRewindFailed, path, GetLastError());
    const DWORD total = sizeof(DocumentHeader) + image.areaSize;
    WorkArea readBack(WorkAreaKind::WriteReadBack, total);
    if (!readBack)
        return ErrorBox(owner, kTitle, kMsgNoMemory, "Temporary Buffer", total);
    DWORD got;
    if (!ReadExactly(file, readBack.Bytes(), total, &got))
        return ErrorBox(owner, kTitle, kMsgDataReadFailed, path, GetLastError());
    if (memcmp(readBack.Bytes(), &image.header, sizeof(DocumentHeader)) != 0 ||
        memcmp(readBack.Bytes() + sizeof(DocumentHeader), image.area, image.areaSize) != 0)
        return ErrorBox(owner, kTitle, kMsgDataWriteFailed, path, ERROR_WRITE_FAULT);
    return 1;
}

int WriteContent(HWND owner, const char* path, HANDLE file, const WriteImage& image) {
    if (!Rewind(file))
        return ErrorBox(owner, kTitle, kMsgFileRewindFailed, path, GetLastError());
    DWORD put;
    if (!WriteExactly(file, &image.header, sizeof(DocumentHeader), &put))
        return ErrorBox(owner, kTitle, kMsgHeaderWriteFailed, path, GetLastError());
    if (image.areaSize && !WriteExactly(file, image.area, image.areaSize, &put)) {
        DWORD code = GetLastError();
        return ErrorBox(owner, kTitle, kMsgRecordWriteFailed, path,
                        FailedRecord(put, sizeof(AccountRecord)), code);
    }
    if (!FileCalls().flush(file))
        return ErrorBox(owner, kTitle, kMsgFlushFailed, path, GetLastError());
    const DWORD end = sizeof(DocumentHeader) + image.areaSize;
    if (SetFilePointer(file, static_cast<LONG>(end), nullptr, FILE_BEGIN) != end)
        return ErrorBox(owner, kTitle, kMsgFileSeekFailed, path, end, GetLastError());
    if (!SetEndOfFile(file))
        return ErrorBox(owner, kTitle, kMsgEndOfFileFailed, path, end, GetLastError());
    return VerifyWritten(owner, path, file, image);
}

// ReplaceFileA keeps the document's attributes and security; where it is
// refused (or there is nothing to replace) the temporary file is moved.
int ReplaceDocumentFile(HWND owner, const char* temporary, const char* path, bool replacing) {
    if (replacing && FileCalls().replace(path, temporary))
        return 1;
    if (FileCalls().move(temporary, path))
        return 1;
    DWORD code = GetLastError();
    char name[MAX_PATH + 32];
    BoundedFormat(name, sizeof name, "%s (%s)", path,
                  replacing ? "ReplaceFile, MoveFileEx" : "MoveFileEx");
    return ErrorBox(owner, kTitle, kMsgRenameFailed, temporary, name, code);
}

// True while a write runs: a box of that write runs a message loop, from
// which another save (log-off, the tray icon) could otherwise start.
bool writing = false;

class WriteInProgress {
  public:
    WriteInProgress() { writing = true; }
    ~WriteInProgress() { writing = false; }
    WriteInProgress(const WriteInProgress&) = delete;
    WriteInProgress& operator=(const WriteInProgress&) = delete;
};

} // namespace

int WriteDocument(HWND mainWindow, AccountDocument& document) {
    if (writing) {
        WarningBeep();
        return 0;
    }
    WriteInProgress guard;
    const char* path = document.FileName;
    WaitCursor wait;
    BackupDocument(path);
    BuildHeader(document.Header, document.RecordCount);

    // A file marked read-only is not replaced. Its attributes alone answer
    // that, faster than a second directory search.
    const DWORD found = GetFileAttributesA(path);
    if (found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_READONLY))
        return ErrorBox(mainWindow, kTitle, kMsgFileOpenFailed, path, ERROR_ACCESS_DENIED);
    // Held without sharing until it is replaced, so no other program has it
    // open while it is written.
    FileHandle existing(FileCalls().create(path, GENERIC_READ, OPEN_EXISTING));
    if (!existing && GetLastError() != ERROR_FILE_NOT_FOUND)
        return ErrorBox(mainWindow, kTitle, kMsgFileOpenFailed, path, GetLastError());

    const DWORD areaSize = document.RecordCount * sizeof(AccountRecord);
    WorkArea area(WorkAreaKind::WriteImage, areaSize);
    if (areaSize && !area)
        return ErrorBox(mainWindow, kTitle, kMsgNoMemory, "Temporary Buffer", areaSize);
    if (areaSize)
        RecordCipherCopy(document.Records, area.Bytes(), areaSize, document.Header.PasswordDigest,
                         CipherDirection::Encipher);
    const WriteImage image{document.Header, area.Bytes(), areaSize};

    TemporaryFile temporary(path);
    if (!temporary)
        return ErrorBox(mainWindow, kTitle, kMsgFileOpenFailed, path, GetLastError());
    {
        FileHandle file(
            FileCalls().create(temporary.Path(), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS));
        if (!file)
            return ErrorBox(mainWindow, kTitle, kMsgFileOpenFailed, path, GetLastError());
        if (!WriteContent(mainWindow, path, file.Get(), image))
            return 0;
        if (!file.Close())
            return ErrorBox(mainWindow, kTitle, kMsgFileCloseFailed, path, GetLastError());
    }
    const bool replacing = static_cast<bool>(existing);
    if (existing)
        existing.Close();
    if (!ReplaceDocumentFile(mainWindow, temporary.Path(), path, replacing))
        return 0;
    temporary.Keep();
    // Wine's ReplaceFileA (and the move) leave the new file's attributes; the
    // ones read before the write are put back.
    if (replacing && found != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesA(path, found);

    document.FileHandle = nullptr;
    document.Modified = 0;
    document.Loaded = 1;
    document.ReadOnly = 0;
    NotifyDocumentChanged(mainWindow, document, DocumentChange::Saved);
    return 1;
}
