#include "document/document_file.h"

#include "accounts/account_list.h"
#include "app/title.h"
#include "document/access_password.h"
#include "document/account_document.h"
#include "document/cipher.h"
#include "document/document_format.h"
#include "document/file_checks.h"
#include "document/file_paths.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "ui/message_boxes.h"

#include <cstdio>
#include <cstring>
#include <string>

AccountDocument Document;

namespace {

constexpr unsigned kTitle = IDS_PRODUCT;

// Message numbers of the reader and the writer.
enum : unsigned {
    kNoMemory = 60008,
    kNotFound = 60021,
    kOpenReadOnly = 60024,
    kOpenFailed = 60027,
    kRewindFailed = 60030,
    kSeekFailed = 60031,
    kHeaderReadFailed = 60032,
    kVerifyReadFailed = 60033,
    kRecordReadFailed = 60034,
    kHeaderWriteFailed = 60036,
    kVerifyFailed = 60037,
    kRecordWriteFailed = 60038,
    kFlushFailed = 60040,
    kEndOfFileFailed = 60041,
    kCloseFailed = 60042,
    kBadSignature = 60043,
    kRenameFailed = 60098,
    kWrongPassword = 60103,
};

class WaitCursor {
  public:
    WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    HCURSOR previous_;
};

class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (*this)
            CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    // Closes now and reports whether the close succeeded.
    bool Close() {
        HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

  private:
    HANDLE handle_;
};

// A zero-filled movable global block, locked while it lives.
class GlobalBuffer {
  public:
    explicit GlobalBuffer(size_t size)
        : handle_(size ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size) : nullptr),
          bytes_(handle_ ? static_cast<unsigned char*>(GlobalLock(handle_)) : nullptr) {}
    ~GlobalBuffer() {
        if (handle_) {
            if (bytes_)
                GlobalUnlock(handle_);
            GlobalFree(handle_);
        }
    }
    GlobalBuffer(const GlobalBuffer&) = delete;
    GlobalBuffer& operator=(const GlobalBuffer&) = delete;
    unsigned char* Bytes() const { return bytes_; }

  private:
    HGLOBAL handle_;
    unsigned char* bytes_;
};

// Holds the record table enciphered while the writer needs it so and makes
// it plain text again on every way out.
class EncipheredRecords {
  public:
    EncipheredRecords(AccountDocument& document, size_t length)
        : document_(document), length_(length) {
        RecordCipher(document_.Records, length_, document_.Header.PasswordDigest,
                     CipherDirection::Encipher);
    }
    ~EncipheredRecords() {
        RecordCipher(document_.Records, length_, document_.Header.PasswordDigest,
                     CipherDirection::Decipher);
    }
    EncipheredRecords(const EncipheredRecords&) = delete;
    EncipheredRecords& operator=(const EncipheredRecords&) = delete;

  private:
    AccountDocument& document_;
    size_t length_;
};

bool Rewind(HANDLE file) {
    return SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0;
}

// ReadFile that counts a short read as a failure (end of file).
bool ReadExactly(HANDLE file, void* into, DWORD size, DWORD* got) {
    *got = 0;
    if (!ReadFile(file, into, size, got, nullptr))
        return false;
    if (*got != size) {
        SetLastError(ERROR_HANDLE_EOF);
        return false;
    }
    return true;
}

bool WriteExactly(HANDLE file, const void* from, DWORD size, DWORD* put) {
    *put = 0;
    if (!WriteFile(file, from, size, put, nullptr))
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
    if (settings.ReadOnly || QuestionBox(owner, 1, kTitle, kOpenReadOnly, document.FileName)) {
        *readOnly = 1;
        return GENERIC_READ;
    }
    return 0;
}

} // namespace

int ReadDocument(HWND mainWindow, AccountDocument& document, const AppSettings& settings) {
    if (!FileExists(document.FileName))
        return ErrorBox(mainWindow, kTitle, kNotFound, document.FileName);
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
        return ErrorBox(mainWindow, kTitle, kOpenFailed, path, GetLastError());
    if (!Rewind(file.Get()))
        return ErrorBox(mainWindow, kTitle, kRewindFailed, path, GetLastError());
    DWORD got;
    if (!ReadExactly(file.Get(), &header, sizeof header, &got))
        return ErrorBox(mainWindow, kTitle, kHeaderReadFailed, path, GetLastError());
    switch (CheckHeader(header, digest)) {
    case HeaderCheck::BadSignature:
        return ErrorBox(mainWindow, kTitle, kBadSignature, path, "Cofferly");
    case HeaderCheck::WrongPassword: return ErrorBox(mainWindow, kTitle, kWrongPassword, path);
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
    GlobalBuffer staging(areaSize);
    if (areaSize && !staging.Bytes())
        return ErrorBox(mainWindow, kTitle, kNoMemory, "Temporary Buffer", areaSize);
    if (areaSize && !ReadExactly(file.Get(), staging.Bytes(), areaSize, &got)) {
        DWORD code = GetLastError();
        return ErrorBox(mainWindow, kTitle, kRecordReadFailed, path,
                        FailedRecord(got, recordSize.bytes), code);
    }
    if (!file.Close())
        return ErrorBox(mainWindow, kTitle, kCloseFailed, path, GetLastError());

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
    RefillAccountList(mainWindow, document);
    return 1;
}

void BackupDocument(const char* path) {
    if (!FileExists(path) || !FileWritable(path))
        return;
    char backup[MAX_PATH];
    int length = snprintf(backup, sizeof backup, "%sBackup of %s", PathFolder(path).c_str(),
                          PathFileName(path).c_str());
    if (length < 0 || static_cast<size_t>(length) >= sizeof backup)
        return; // a cut name would copy the document somewhere else
    CopyFileA(path, backup, FALSE);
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
            DeleteFileA(path_);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    explicit operator bool() const { return path_[0] != '\0'; }
    const char* Path() const { return path_; }
    void Keep() { path_[0] = '\0'; }

  private:
    char path_[MAX_PATH];
};

// Reads the written file back and compares it with what was meant.
int VerifyWritten(HWND owner, const char* path, HANDLE file, const AccountDocument& document,
                  DWORD areaSize) {
    if (!Rewind(file))
        return ErrorBox(owner, kTitle, kRewindFailed, path, GetLastError());
    const DWORD total = sizeof(DocumentHeader) + areaSize;
    GlobalBuffer readBack(total);
    if (!readBack.Bytes())
        return ErrorBox(owner, kTitle, kNoMemory, "Temporary Buffer", total);
    DWORD got;
    if (!ReadExactly(file, readBack.Bytes(), total, &got))
        return ErrorBox(owner, kTitle, kVerifyReadFailed, path, GetLastError());
    if (memcmp(readBack.Bytes(), &document.Header, sizeof(DocumentHeader)) != 0 ||
        memcmp(readBack.Bytes() + sizeof(DocumentHeader), document.Records, areaSize) != 0)
        return ErrorBox(owner, kTitle, kVerifyFailed, path, ERROR_WRITE_FAULT);
    return 1;
}

int WriteContent(HWND owner, const char* path, HANDLE file, AccountDocument& document) {
    if (!Rewind(file))
        return ErrorBox(owner, kTitle, kRewindFailed, path, GetLastError());
    DWORD put;
    if (!WriteExactly(file, &document.Header, sizeof(DocumentHeader), &put))
        return ErrorBox(owner, kTitle, kHeaderWriteFailed, path, GetLastError());
    const DWORD areaSize = document.RecordCount * sizeof(AccountRecord);
    EncipheredRecords enciphered(document, areaSize);
    if (areaSize && !WriteExactly(file, document.Records, areaSize, &put)) {
        DWORD code = GetLastError();
        return ErrorBox(owner, kTitle, kRecordWriteFailed, path,
                        FailedRecord(put, sizeof(AccountRecord)), code);
    }
    if (!FlushFileBuffers(file))
        return ErrorBox(owner, kTitle, kFlushFailed, path, GetLastError());
    const DWORD end = sizeof(DocumentHeader) + areaSize;
    if (SetFilePointer(file, static_cast<LONG>(end), nullptr, FILE_BEGIN) != end)
        return ErrorBox(owner, kTitle, kSeekFailed, path, end, GetLastError());
    if (!SetEndOfFile(file))
        return ErrorBox(owner, kTitle, kEndOfFileFailed, path, end, GetLastError());
    return VerifyWritten(owner, path, file, document, areaSize);
}

} // namespace

int WriteDocument(HWND mainWindow, AccountDocument& document) {
    const char* path = document.FileName;
    WaitCursor wait;
    BackupDocument(path);
    BuildHeader(document.Header, document.RecordCount);

    // A file marked read-only is not replaced.
    if (FileExists(path) && !FileWritable(path))
        return ErrorBox(mainWindow, kTitle, kOpenFailed, path, ERROR_ACCESS_DENIED);
    // Held without sharing until it is replaced, so no other program has it
    // open while it is written.
    FileHandle existing(
        CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!existing && GetLastError() != ERROR_FILE_NOT_FOUND)
        return ErrorBox(mainWindow, kTitle, kOpenFailed, path, GetLastError());

    TemporaryFile temporary(path);
    if (!temporary)
        return ErrorBox(mainWindow, kTitle, kOpenFailed, path, GetLastError());
    {
        FileHandle file(CreateFileA(temporary.Path(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            return ErrorBox(mainWindow, kTitle, kOpenFailed, path, GetLastError());
        if (!WriteContent(mainWindow, path, file.Get(), document))
            return 0;
        if (!file.Close())
            return ErrorBox(mainWindow, kTitle, kCloseFailed, path, GetLastError());
    }
    if (existing)
        existing.Close();
    if (!MoveFileExA(temporary.Path(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ErrorBox(mainWindow, kTitle, kRenameFailed, temporary.Path(), path, GetLastError());
    temporary.Keep();

    document.FileHandle = nullptr;
    document.Modified = 0;
    document.Loaded = 1;
    document.ReadOnly = 0;
    UpdateTitle(mainWindow, document);
    return 1;
}
