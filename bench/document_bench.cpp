// Times the document's read and save inside a real main window, each side
// by side with a floor that does the same file and list work with none of
// the program's logic, the two taking turns in one run:
//
//   document_bench [RUNS]
//
// read:  the program's read of a 1024-account document with the list refill
//        (the path of opening a file after the password prompt), against
//        open, read header and records, close, copy the records out (where
//        the program deciphers), the same list refill done plainly and the
//        fields cleared, under the wait cursor.
// save:  WriteDocument of 1024 accounts, against two floors: the safe one,
//        which the save's design needs (read the file once, for the check
//        that no other writer changed it, copy it to the backup, make a
//        temporary file with GetTempFileNameA, write it, flush, read back,
//        compare and move it over the document with MoveFileExA, under the
//        wait cursor; a protected document's records sealed with AES-GCM
//        first, as many bytes as its file holds) and the plain in-place write of the
//        same bytes over the document, which keeps nothing safe. Between the
//        two, the safety steps are added to the in-place write one at a time
//        (backup, temporary file, flush, read-back, replace with MoveFileExA),
//        each with the calls the program's save makes, so that each step's
//        cost shows.
// The title names the same file throughout, so neither side changes it.
//
// Messages are pumped between runs, outside the timing, so that each read
// meets a list that has been drawn. Prints a "RESULT name median p95 max"
// line (milliseconds) for each measurement.
#include "accounts/account_list.h"
#include "accounts/system_random.h"
#include "app/program_records.h"
#include "document/document_base.h"
#include "document/document_key.h"
#include "app/startup.h"
#include "app/title.h"
#include "document/account_document.h"
#include "document/store/cipher.h"
#include "document/store/crypto_library.h"
#include "document/store/file_identity.h"
#include "document/store/record_codec.h"
#include "document/store/record_fields.h"
#include "document/document_file.h"
#include "document/typed_password.h"
#include "document/work_area.h"
#include "settings/settings_io.h"
#include "ui/message_boxes.h"
#include "win/app_values.h"
#include "win/file_checks.h"
#include "win/handles.h"
#include "win/window_services.h"

#include "milliseconds.h"
#include "timed_file_operations.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

const int kListId = 5001;

void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void FillAccounts(AccountDocument& document) {
    document.recordCount = kMaxRecords;
    for (uint32_t i = 0; i < kMaxRecords; ++i) {
        AccountRecord& r = document.records[i];
        snprintf(r.accountName, sizeof r.accountName, "Account %04u at an example shop", i);
        snprintf(r.loginName, sizeof r.loginName, "user.%04u@example.org", i);
        snprintf(r.password, sizeof r.password, "pw-%08x-%04u", i * 2654435761u, i);
        snprintf(r.webSite, sizeof r.webSite, "https://www.example.org/accounts/%04u/login", i);
        // The longest notes a classic document keeps.
        std::memset(r.comments, 'c', ClassicFieldLimit(AccountField::Comments));
    }
}

struct Summary {
    double median;
    double p95;
    double max;
};

Summary Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values[std::min(n - 1, n * 95 / 100)], values.back()};
}

void Report(const char* name, const std::vector<double>& times) {
    Summary s = Summarise(times);
    printf("RESULT %s %.3f %.3f %.3f\n", name, s.median, s.p95, s.max);
}

std::string TempFolder() {
    char folder[MAX_PATH];
    DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder)
        return "C:\\";
    return folder;
}

// The floor's own copy of what the file holds and what the list shows.
struct FloorData {
    std::vector<unsigned char> image; // header and records as written
    std::vector<unsigned char> readBack;
    std::vector<unsigned char> enciphered;
    std::vector<unsigned char> checkRead; // the file as the change check reads it
    DWORD checkSize = 0;
    // A protected document's image: its records are sealed again at every
    // save, with the library's AES-GCM, as the design needs.
    bool sealed = false;
    std::vector<ClassicAccountRecord> records;
};

// The wait cursor for the time of a read or save.
class FloorCursor {
  public:
    FloorCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~FloorCursor() { SetCursor(previous_); }

  private:
    HCURSOR previous_;
};

bool FloorRead(HWND window, HWND list, const char* path, FloorData& data) {
    FloorCursor wait;
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DocumentHeader header;
    DWORD got = 0;
    const DWORD area = kMaxRecords * sizeof(ClassicAccountRecord);
    bool ok = ReadFile(file, &header, sizeof header, &got, nullptr) && got == sizeof header &&
              ReadFile(file, data.readBack.data(), area, &got, nullptr) && got == area;
    CloseHandle(file);
    if (!ok)
        return false;
    memcpy(data.records.data(), data.readBack.data(), area);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    SendMessageA(list, CB_INITSTORAGE, kMaxRecords + 1, (kMaxRecords + 1) * 48);
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("No Selection"));
    for (const ClassicAccountRecord& r : data.records)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r.accountName));
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    EnableWindow(list, TRUE);
    SendMessageA(list, CB_SETCURSEL, 0, 0);
    InvalidateRect(list, nullptr, TRUE);
    for (int field : {5002, 5003, 5004, 5005})
        SetDlgItemTextA(window, field, "");
    return true;
}

std::string BackupName(const std::string& path) {
    size_t slash = path.rfind('\\');
    return path.substr(0, slash + 1) + "Backup of " + path.substr(slash + 1);
}

// The program's own steps that the floor leaves out, for putting the save's
// remaining cost down to them: the floor with the first N of these added.
enum SaveExtra {
    kBackupCheck,    // the existence and read-only search before the backup
    kReadOnlyCheck,  // the document's attributes before the write
    kExclusiveHold,  // the document held without sharing until it is replaced
    kCipherCopy,     // the records copied to the write image and enciphered
    kSeparateHeader, // header and records written by two calls
    kAttributes,     // the attributes read for putting them back
    kTitle,          // the title refreshed (unchanged)
    kSaveExtras
};

// What a save must do before it writes to know that no other writer changed
// the file: read it once (its size kept for the backup).
bool ReadOnceForTheCheck(const std::string& path, FloorData& data) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const DWORD size = GetFileSize(file, nullptr);
    if (data.checkRead.size() < size)
        data.checkRead.resize(size);
    DWORD got = 0;
    const bool ok = ReadFile(file, data.checkRead.data(), size, &got, nullptr) && got == size;
    CloseHandle(file);
    data.checkSize = size;
    return ok;
}

bool SealRecords(FloorData& data) {
    static const unsigned char key[32] = {1};
    static const unsigned char nonce[12] = {2};
    const size_t header = sizeof(DocumentHeader);
    unsigned char tag[16];
    AesGcm seal;
    return data.image.size() > header && seal.Start(key, nonce, nullptr, 0) &&
           seal.Encrypt(data.image.data() + header, data.image.data() + header,
                        data.image.size() - header, true) &&
           seal.Tag(tag);
}

// Bytes into a new temporary file beside `folder`'s files, flushed, read
// back, compared and moved over `target`: how every file of a save is made.
bool WriteFileSafely(const std::string& folder, const std::string& target,
                     const unsigned char* bytes, DWORD size, std::vector<unsigned char>& readBack) {
    char temporary[MAX_PATH];
    if (!GetTempFileNameA(folder.c_str(), "cfy", 0, temporary))
        return false;
    HANDLE file = CreateFileA(temporary, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    if (readBack.size() < size)
        readBack.resize(size);
    DWORD done = 0;
    bool ok = WriteFile(file, bytes, size, &done, nullptr) && done == size &&
              FlushFileBuffers(file) && SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 &&
              ReadFile(file, readBack.data(), size, &done, nullptr) && done == size &&
              memcmp(readBack.data(), bytes, size) == 0;
    CloseHandle(file);
    return ok && MoveFileExA(temporary, target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// The write lock beside the document: made exclusively, naming its writer,
// removed when the write ends.
HANDLE TakeWriteLock(const std::string& path) {
    HANDLE lock = CreateFileA((path + ".cfylock").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    static const char writer[] = "process 1 on bench (document_bench.exe)\n";
    DWORD put = 0;
    if (lock != INVALID_HANDLE_VALUE)
        WriteFile(lock, writer, sizeof writer - 1, &put, nullptr);
    return lock;
}

void ReleaseWriteLock(const std::string& path, HANDLE lock) {
    if (lock == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(lock);
    DeleteFileA((path + ".cfylock").c_str());
}

// The floor the save's design needs: the check for another writer's change
// (the file read once), the write lock, the backup written as safely as the
// document, the temporary file, the flush, the read-back and one MoveFileExA
// over the document; the program's own steps added on request.
bool FloorSave(const std::string& path, const std::string& backup, const std::string& folder,
               FloorData& data, int extras = 0) {
    FloorCursor wait;
    if (!ReadOnceForTheCheck(path, data))
        return false;
    if (data.sealed && !SealRecords(data))
        return false;
    HANDLE lock = TakeWriteLock(path);
    struct Release {
        const std::string& path;
        HANDLE lock;
        ~Release() { ReleaseWriteLock(path, lock); }
    } release{path, lock};
    if (extras > kBackupCheck)
        FileWritable(path.c_str());
    if (!WriteFileSafely(folder, backup, data.checkRead.data(), data.checkSize, data.readBack))
        return false;
    if (extras > kReadOnlyCheck)
        GetFileAttributesA(path.c_str());
    HANDLE existing = INVALID_HANDLE_VALUE;
    if (extras > kExclusiveHold)
        existing = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD size = static_cast<DWORD>(data.image.size());
    const DWORD header = sizeof(DocumentHeader);
    if (extras > kCipherCopy) {
        RecordCipherCopy(Document.records, data.enciphered.data() + header, size - header, 1,
                         CipherDirection::Encipher);
    }
    char temporary[MAX_PATH];
    if (!GetTempFileNameA(folder.c_str(), "cfy", 0, temporary))
        return false;
    HANDLE file = CreateFileA(temporary, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    bool ok;
    if (extras > kSeparateHeader)
        ok = WriteFile(file, data.image.data(), header, &done, nullptr) &&
             WriteFile(file, data.image.data() + header, size - header, &done, nullptr);
    else
        ok = WriteFile(file, data.image.data(), size, &done, nullptr) && done == size;
    ok = ok && FlushFileBuffers(file);
    ok = ok && SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 &&
         ReadFile(file, data.readBack.data(), size, &done, nullptr) && done == size &&
         memcmp(data.readBack.data(), data.image.data(), size) == 0;
    CloseHandle(file);
    if (extras > kAttributes)
        GetFileAttributesA(path.c_str());
    if (existing != INVALID_HANDLE_VALUE)
        CloseHandle(existing);
    ok = ok &&
         MoveFileExA(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (extras > kTitle)
        UpdateTitle(App.mainWindow, Document, ProgramSettings.options.taskTray);
    return ok;
}

// The safety of a save, one step at a time over the in-place write.
enum SafetyStep {
    kInPlace,       // the document opened and overwritten, nothing kept
    kBackup,        // the old content copied to the backup first
    kTemporaryFile, // the content written to a new temporary file instead
    kFlush,         // the written content flushed to the disk
    kReadBack,      // read back and compared with what was meant
    kReplace,       // the temporary file moved over the document
    kSafetySteps
};

// Writes the floor's image with the first `steps` safety steps; a temporary
// file left (every step but the replace) is named in `leftOver`, for removing
// outside the timing.
bool SafetySave(const std::string& path, const std::string& backup, const std::string& folder,
                FloorData& data, int steps, char (&leftOver)[MAX_PATH]) {
    FloorCursor wait;
    leftOver[0] = '\0';
    if (steps >= kBackup)
        CopyFileA(path.c_str(), backup.c_str(), FALSE);
    char temporary[MAX_PATH] = "";
    if (steps >= kTemporaryFile && !GetTempFileNameA(folder.c_str(), "cfy", 0, temporary))
        return false;
    const char* target = steps >= kTemporaryFile ? temporary : path.c_str();
    HANDLE file = CreateFileA(target, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              steps >= kTemporaryFile ? CREATE_ALWAYS : OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const DWORD size = static_cast<DWORD>(data.image.size());
    DWORD done = 0;
    bool ok = WriteFile(file, data.image.data(), size, &done, nullptr) && done == size;
    if (steps >= kFlush)
        ok = ok && FlushFileBuffers(file);
    ok = ok && SetEndOfFile(file);
    if (steps >= kReadBack)
        ok = ok && SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 &&
             ReadFile(file, data.readBack.data(), size, &done, nullptr) && done == size &&
             memcmp(data.readBack.data(), data.image.data(), size) == 0;
    ok = CloseHandle(file) && ok;
    if (steps >= kReplace)
        return ok && MoveFileExA(temporary, path.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (temporary[0])
        snprintf(leftOver, sizeof leftOver, "%s", temporary);
    return ok;
}

bool InPlaceSave(const std::string& path, FloorData& data) {
    char leftOver[MAX_PATH];
    return SafetySave(path, BackupName(path), "", data, kInPlace, leftOver);
}

// The safety steps added one at a time, taking turns with the program's save
// and the safe floor: "SAFETY name median p95 max".
void TimeSafetySteps(HWND window, int runs, const std::string& path, const std::string& folder,
                     FloorData& data) {
    const char* names[kSafetySteps] = {"in_place", "+backup",    "+temporary_file",
                                       "+flush",   "+read_back", "+replace"};
    std::vector<std::vector<double>> times(kSafetySteps);
    std::vector<double> program, safeFloor;
    const std::string backup = BackupName(path);
    for (int i = 0; i < runs; ++i) {
        for (int steps = 0; steps < kSafetySteps; ++steps) {
            char leftOver[MAX_PATH];
            double start = Now();
            SafetySave(path, backup, folder, data, steps, leftOver);
            times[steps].push_back(Now() - start);
            if (leftOver[0])
                DeleteFileA(leftOver);
            PumpMessages();
        }
        double start = Now();
        FloorSave(path, backup, folder, data);
        safeFloor.push_back(Now() - start);
        PumpMessages();
        start = Now();
        WriteDocument(window, Document, ProgramKey, ProgramSettings.dialogPositions);
        program.push_back(Now() - start);
        PumpMessages();
    }
    for (int steps = 0; steps < kSafetySteps; ++steps) {
        Summary s = Summarise(times[steps]);
        printf("SAFETY %s %.3f %.3f %.3f\n", names[steps], s.median, s.p95, s.max);
    }
    Summary s = Summarise(safeFloor);
    printf("SAFETY safe_floor %.3f %.3f %.3f\n", s.median, s.p95, s.max);
    s = Summarise(program);
    printf("SAFETY program %.3f %.3f %.3f\n", s.median, s.p95, s.max);
}

// The save's floor with the program's own steps added one at a time, each
// beside the program's save, so that what is left is put down step by step.
void TimeSaveExtras(HWND window, int runs, const std::string& path, const std::string& folder,
                    FloorData& data) {
    const char* names[kSaveExtras + 1] = {"floor",           "+backup_check", "+read_only_check",
                                          "+exclusive_hold", "+cipher_copy",  "+two_writes",
                                          "+attributes",     "+title"};
    std::vector<std::vector<double>> times(kSaveExtras + 1);
    std::vector<double> program;
    const std::string backup = BackupName(path);
    for (int i = 0; i < runs; ++i) {
        for (int extras = 0; extras <= kSaveExtras; ++extras) {
            double start = Now();
            FloorSave(path, backup, folder, data, extras);
            times[extras].push_back(Now() - start);
            PumpMessages();
        }
        double start = Now();
        WriteDocument(window, Document, ProgramKey, ProgramSettings.dialogPositions);
        program.push_back(Now() - start);
        PumpMessages();
    }
    for (int extras = 0; extras <= kSaveExtras; ++extras) {
        Summary s = Summarise(times[extras]);
        printf("SAVE %s %.3f %.3f\n", names[extras], s.median, s.p95);
    }
    Summary s = Summarise(program);
    printf("SAVE program %.3f %.3f\n", s.median, s.p95);
}

// The program's save with each of its file calls timed: "CALLS name calls
// ms" per save, then the whole save and what it spends outside the calls.
void TimeSaveCalls(HWND window, int runs) {
    FileOperations& real = DocumentFiles();
    TimedFileOperations timed(real);
    SetDocumentFiles(&timed);
    double whole = 0;
    for (int i = 0; i < runs; ++i) {
        const double start = Now();
        WriteDocument(window, Document, ProgramKey, ProgramSettings.dialogPositions);
        whole += Now() - start;
        PumpMessages();
    }
    SetDocumentFiles(&real);
    double inCalls = 0;
    for (const auto& [name, total] : timed.Totals()) {
        printf("CALLS %s %.2f %.3f\n", name.c_str(), double(total.calls) / runs,
               total.milliseconds / runs);
        inCalls += total.milliseconds;
    }
    printf("CALLS (the whole save) 1 %.3f\n", whole / runs);
    printf("CALLS (outside the file calls) 1 %.3f\n", (whole - inCalls) / runs);
}

std::vector<unsigned char> WholeFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD got = 0;
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) ||
        got != bytes.size())
        bytes.clear();
    CloseHandle(file);
    return bytes;
}

bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD put = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
              put == bytes.size();
    return CloseHandle(file) && ok;
}

// Times one ingredient of a read or a save on its own, for the breakdown.
// The same accounts as a protected document, keyed with the smallest
// parameters so that the runs stay short: the read's key derivation is timed
// on its own beside it, to be taken off; the save with the kept key takes
// turns with the safe floor.
bool TimeProtected(HWND window, int runs, const std::string& path, const std::string& folder,
                   const std::string& floorPath, uint32_t digest) {
    const char passwordText[] = "bench password";
    const auto* password = reinterpret_cast<const unsigned char*>(passwordText);
    const size_t length = sizeof passwordText - 1;
    snprintf(Document.fileName, sizeof Document.fileName, "%s", path.c_str());
    ProtectedKey fresh;
    if (DeriveNewProtectedKey(password, length, kMinKdfParameters, SystemRandomBytes, nullptr,
                              fresh) != KeyResult::Ok ||
        !WriteDocument(window, Document, ProgramKey, ProgramSettings.dialogPositions, &fresh))
        return false;
    std::vector<double> reads, derivations, saves, floorSaves;
    TypedPassword typed;
    for (int i = 0; i < runs; ++i) {
        typed.Set(passwordText, length);
        double start = Now();
        const int read = ReadDocumentWithDigest(window, Document, ProgramKey,
                                                ProgramSettings.options, digest, &typed);
        reads.push_back(Now() - start);
        if (!read || Document.recordCount != kMaxRecords || !ProgramKey.Valid())
            return false;
        ProtectedKey again;
        start = Now();
        DeriveProtectedKey(password, length, ProgramKey.Key()->parameters, ProgramKey.Key()->salt,
                           again);
        derivations.push_back(Now() - start);
        PumpMessages();
    }
    // The floor writes as many bytes as the protected file holds, sealed.
    const std::string sealedPath = floorPath + " (protected)";
    FloorData sealed;
    sealed.image = WholeFile(path);
    sealed.readBack.resize(sealed.image.size());
    sealed.sealed = true;
    if (sealed.image.empty() || !WriteWholeFile(sealedPath, sealed.image))
        return false;
    const std::string floorBackup = BackupName(sealedPath);
    for (int i = 0; i < runs; ++i) {
        for (int side = 0; side < 2; ++side) {
            const bool program = (side + i) % 2 == 0;
            const double start = Now();
            const bool ok = program ? WriteDocument(window, Document, ProgramKey,
                                                    ProgramSettings.dialogPositions) != 0
                                    : FloorSave(sealedPath, floorBackup, folder, sealed);
            (program ? saves : floorSaves).push_back(Now() - start);
            if (!ok)
                return false;
            PumpMessages();
        }
    }
    Report("read_protected", reads);
    Report("derive_protected", derivations);
    Report("save_protected", saves);
    Report("save_floor_protected", floorSaves);
    DeleteFileA(sealedPath.c_str());
    DeleteFileA(floorBackup.c_str());
    return true;
}

template <typename Step> void TimeStep(const char* name, int runs, Step step) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        double start = Now();
        step();
        times.push_back(Now() - start);
    }
    Summary s = Summarise(times);
    printf("STEP %s %.3f %.3f\n", name, s.median, s.p95);
}

// What the program's read and save do beyond their floors, each part timed
// alone, so that a ratio above its target can be put down to its parts.
void TimeSteps(HWND window, HWND list, int runs, const std::string& folder, const std::string& path,
               FloorData& floor) {
    const size_t area = kMaxRecords * sizeof(ClassicAccountRecord);
    std::vector<unsigned char> bytes(area, 0x5A);
    TimeStep("memory_block", runs, [&] {
        GlobalBlock block = GlobalBlock::Allocate(area, GlobalBlock::Contents::Secret);
        block.Bytes()[0] = 1;
    });
    TimeStep("work_area", runs, [&] {
        WorkArea kept(WorkAreaKind::ReadStaging, area);
        memset(kept.Bytes(), 1, area);
    });
    TimeStep("memory_block_plain", runs, [&] {
        GlobalBlock block = GlobalBlock::Allocate(area, GlobalBlock::Contents::Plain);
        block.Bytes()[0] = 1;
    });
    TimeStep("wipe", runs, [&] { WipeMemory(bytes.data(), area); });
    TimeStep("cipher", runs,
             [&] { RecordCipher(bytes.data(), area, 0x12345678, CipherDirection::Decipher); });
    std::vector<unsigned char> copy(area);
    TimeStep("copy", runs, [&] { memcpy(copy.data(), bytes.data(), area); });
    // The save's own passes over memory: the records encoded for the file,
    // the checksum of the file read for the change check (and of the image
    // written), and the merge base kept.
    TimeStep("encode", runs, [&] {
        EncodeClassicRecords(Document.records, kMaxRecords, TextCodec{},
                             reinterpret_cast<ClassicAccountRecord*>(copy.data()));
    });
    TimeStep("checksum", runs, [&] {
        Checksum sum;
        sum.Add(floor.image.data(), floor.image.size());
        copy[0] = static_cast<unsigned char>(sum.Value());
    });
    TimeStep("base_keep", runs, [&] { OpenDocumentBase().Keep(Document, ProgramKey); });
    TimeStep("file_checks", runs, [&] { FileWritable(path.c_str()); });
    TimeStep("attributes", runs, [&] { GetFileAttributesA(path.c_str()); });
    TimeStep("attributes_ex", runs, [&] {
        WIN32_FILE_ATTRIBUTE_DATA found;
        GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &found);
    });
    TimeStep("wait_cursor", runs, [&] { FloorCursor wait; });
    TimeStep("title", runs, [&] {
        SetWindowTextA(window, "Cofferly - another title");
        UpdateTitle(window, Document, ProgramSettings.options.taskTray);
    });
    TimeStep("same_title", runs,
             [&] { UpdateTitle(window, Document, ProgramSettings.options.taskTray); });
    TimeStep("top_most_again", runs, [&] { SetTopMost(window, 0); });
    TimeStep("refill", runs, [&] { RefillAccountList(Program.form, Document); });
    TimeStep("floor_fill", runs, [&] {
        SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        SendMessageA(list, CB_RESETCONTENT, 0, 0);
        SendMessageA(list, CB_INITSTORAGE, kMaxRecords + 1, (kMaxRecords + 1) * 48);
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("No Selection"));
        for (const ClassicAccountRecord& r : floor.records)
            SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r.accountName));
        SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        SendMessageA(list, CB_SETCURSEL, 0, 0);
        InvalidateRect(list, nullptr, TRUE);
    });
    TimeStep("clear_fields", runs, [&] {
        for (int field : {5002, 5003, 5004, 5005})
            SetDlgItemTextA(window, field, "");
    });
    TimeStep("temporary_name", runs, [&] {
        char name[MAX_PATH];
        if (GetTempFileNameA(folder.c_str(), "cfy", 0, name))
            DeleteFileA(name);
    });
    TimeStep("exclusive_open", runs, [&] {
        CloseHandle(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    });
    const std::string a = folder + "cofferly bench a.tmp";
    const std::string b = folder + "cofferly bench b.tmp";
    WriteWholeFile(b, floor.image);
    TimeStep("replace_file", runs, [&] {
        WriteWholeFile(a, {1});
        ReplaceFileA(b.c_str(), a.c_str(), nullptr, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr);
    });
    TimeStep("move_file", runs, [&] {
        WriteWholeFile(a, {1});
        MoveFileExA(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    });
    TimeStep("end_of_file", runs, [&] {
        HANDLE file = CreateFileA(b.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        SetFilePointer(file, 1, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
        CloseHandle(file);
    });
    DeleteFileA(a.c_str());
    DeleteFileA(b.c_str());
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    InitApplication(GetModuleHandleA(nullptr));
    if (!RegisterMainWindowClass())
        return 1;
    SetBeepSwitch(0);
    std::memset(&ProgramSettings.options, 0, sizeof ProgramSettings.options);
    ProgramSettings.options.mainWindow = {60, 40, 0, 0, 1};
    ProgramSettings.options.timeOut = 30;
    ProgramSettings.options.randomSize = 8;
    HWND window = CreateMainWindow(SW_SHOWNORMAL, Program);
    if (!window)
        return 1;
    HWND list = GetDlgItem(window, kListId);
    PumpMessages();

    const std::string folder = TempFolder();
    const std::string programPath = folder + "cofferly bench program.cfy";
    const std::string floorPath = folder + "cofferly bench floor.cfy";
    const uint32_t digest = PasswordDigest("bench password");
    snprintf(Document.fileName, sizeof Document.fileName, "%s", programPath.c_str());
    Document.header.passwordDigest = digest;
    FillAccounts(Document);
    if (!WriteDocument(window, Document, ProgramKey, ProgramSettings.dialogPositions)) {
        fprintf(stderr, "document_bench: cannot write %s\n", programPath.c_str());
        return 1;
    }
    // The floor's file holds the records in the clear, so that its copy
    // stands for the decipher pass and leaves the names to list.
    FloorData floor;
    floor.image = WholeFile(programPath);
    floor.readBack.resize(floor.image.size());
    floor.enciphered.resize(floor.image.size());
    floor.records.resize(kMaxRecords);
    if (floor.image.size() != sizeof(DocumentHeader) + kMaxRecords * sizeof(ClassicAccountRecord)) {
        fprintf(stderr, "document_bench: %s has the wrong size\n", programPath.c_str());
        return 1;
    }
    EncodeClassicRecords(
        Document.records, kMaxRecords, TextCodec{},
        reinterpret_cast<ClassicAccountRecord*>(floor.image.data() + sizeof(DocumentHeader)));
    if (!WriteWholeFile(floorPath, floor.image)) {
        fprintf(stderr, "document_bench: cannot prepare %s\n", floorPath.c_str());
        return 1;
    }

    std::vector<double> reads, floorReads, refills, saves, floorSaves, inPlaceSaves;
    for (int i = 0; i < runs; ++i) {
        // Taking turns in alternating order keeps a drift in the machine's
        // speed from favouring either side.
        for (int side = 0; side < 2; ++side) {
            if ((side + i) % 2 == 0) {
                double start = Now();
                int read = ReadDocumentWithDigest(window, Document, ProgramKey,
                                                  ProgramSettings.options, digest);
                reads.push_back(Now() - start);
                if (!read || Document.recordCount != kMaxRecords) {
                    fprintf(stderr, "document_bench: read %d failed\n", i);
                    return 1;
                }
            } else {
                double start = Now();
                if (!FloorRead(window, list, floorPath.c_str(), floor)) {
                    fprintf(stderr, "document_bench: floor read %d failed\n", i);
                    return 1;
                }
                floorReads.push_back(Now() - start);
            }
            PumpMessages();
        }
    }
    for (int i = 0; i < runs; ++i) {
        double start = Now();
        RefillAccountList(Program.form, Document);
        refills.push_back(Now() - start);
        PumpMessages();
    }
    const std::string floorBackup = BackupName(floorPath);
    for (int i = 0; i < runs; ++i) {
        for (int turn = 0; turn < 3; ++turn) {
            const int side = (turn + i) % 3;
            const double start = Now();
            bool ok;
            if (side == 0)
                ok = WriteDocument(window, Document, ProgramKey, ProgramSettings.dialogPositions) !=
                     0;
            else if (side == 1)
                ok = FloorSave(floorPath, floorBackup, folder, floor);
            else
                ok = InPlaceSave(floorPath, floor);
            const double took = Now() - start;
            if (!ok) {
                fprintf(stderr, "document_bench: save %d (side %d) failed\n", i, side);
                return 1;
            }
            (side == 0 ? saves : side == 1 ? floorSaves : inPlaceSaves).push_back(took);
            PumpMessages();
        }
    }
    // Each sort starts from the table in reverse order, restored untimed.
    std::vector<AccountRecord> reversed(Document.records, Document.records + kMaxRecords);
    std::reverse(reversed.begin(), reversed.end());
    const char* const sortNames[] = {"sort_account", "sort_login", "sort_password"};
    for (int order = 1; order <= 3; ++order) {
        std::vector<double> sorts;
        for (int i = 0; i < std::max(1, runs / 4); ++i) {
            std::copy(reversed.begin(), reversed.end(), Document.records);
            const double start = Now();
            SortAccounts(Program.form, Document, order);
            sorts.push_back(Now() - start);
            PumpMessages();
        }
        Report(sortNames[order - 1], sorts);
    }
    Document.modified = 0;
    TimeSteps(window, list, runs, folder, floorPath, floor);
    TimeSaveExtras(window, std::max(1, runs / 2), floorPath, folder, floor);
    TimeSafetySteps(window, std::max(1, runs / 2), floorPath, folder, floor);
    TimeSaveCalls(window, std::max(1, runs / 2));
    const std::string protectedPath = folder + "cofferly bench protected.cfy";
    if (!TimeProtected(window, std::max(1, runs / 2), protectedPath, folder, floorPath, digest)) {
        fprintf(stderr, "document_bench: the protected runs failed\n");
        return 1;
    }
    RefillAccountList(Program.form, Document);
    const LRESULT entries = SendMessageA(list, CB_GETCOUNT, 0, 0);
    Report("read", reads);
    Report("read_floor", floorReads);
    Report("refill", refills);
    Report("save", saves);
    Report("save_floor", floorSaves);
    Report("save_in_place", inPlaceSaves);

    DestroyWindow(window);
    for (const std::string& path : {programPath, floorPath, protectedPath}) {
        DeleteFileA(path.c_str());
        DeleteFileA(BackupName(path).c_str());
    }
    return entries == kMaxRecords + 1 ? 0 : 1;
}
