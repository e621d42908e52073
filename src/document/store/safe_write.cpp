#include "document/store/safe_write.h"

#include "document/store/cipher.h"
#include "document/store/document_format.h"
#include "document/store/document_read.h"
#include "document/store/file_steps.h"
#include "document/store/header_in_memory.h"
#include "document/store/record_fields.h"
#include "document/store/write_lock.h"
#include "document/store/write_transaction.h"

#include <cstring>

std::string BackupPath(const std::string& path, const char* separators) {
    const size_t end = path.find_last_of(separators);
    const size_t name = end == std::string::npos ? 0 : end + 1;
    return path.substr(0, name) + "Backup of " + path.substr(name);
}

namespace {

// The backup written as the document is, through a temporary file of its
// own, so that a write stopped half-way leaves the previous backup whole;
// it takes the document's marks, and a failure is the backup's.
StoreFault WriteBackupImage(FileOperations& files, WorkMemory& memory, const std::string& path,
                            const Image& image, const FileStatus& status,
                            const std::string& backup) {
    const WritePlan plan{backup,  backup, image, nullptr,
                         false,   false,  false, TemporaryKind::Document,
                         &status, false};
    OpenFile none(files, FileOperations::kNoHandle);
    const WriteOutcome written = WriteImageFile(files, memory, plan, FileStatus{}, none);
    return written.fault ? StoreFault::Of(StoreFailure::BackupFailed, path, written.fault.code)
                         : StoreFault{};
}

// What the bytes just read are: their entry as examined, their checksum
// as far as a document goes.
FileIdentity IdentityOf(const FileStatus& status, const unsigned char* bytes, size_t size) {
    FileIdentity found = {};
    found.known = true;
    TakeEntry(status, found);
    Checksum sum;
    sum.Add(bytes, size < kWholeDocument ? size : kWholeDocument);
    found.checksum = sum.Value();
    return found;
}

// A classic document about to become protected: its backup, which would
// hold the password's digest in clear and records anyone can read, becomes
// protected with the document's new key. The records are read with the
// digest the file itself holds.
StoreFault ProtectToBackup(FileOperations& files, WorkMemory& memory, const WriteRequest& request,
                           uint32_t digest, const FileStatus& status, const std::string& backup) {
    ReadRequest readRequest;
    readRequest.path = request.path;
    readRequest.digest = digest;
    // Not read-only: an earlier release's document is read to be converted.
    readRequest.legacy = request.classic;
    ReadOutcome read = ReadDocumentFile(files, memory, readRequest);
    if (read.fault || read.kind != DocumentKind::Classic) {
        if (read.staging)
            memory.Release(WorkUse::ReadStaging);
        return StoreFault::Of(StoreFailure::BackupFailed, request.path,
                              read.fault ? read.fault.code : files.Code(StandardError::WriteFault));
    }
    const uint32_t count = read.header.recordCount;
    const size_t recordsSize = static_cast<size_t>(count) * sizeof(AccountRecord);
    const size_t sealedSize = ProtectedDocumentSize(count);
    Area records(memory, WorkUse::WriteImage, recordsSize);
    if (recordsSize && !records) {
        if (read.staging)
            memory.Release(WorkUse::ReadStaging);
        return NoMemoryFault(StoreFailure::NoMemory, recordsSize);
    }
    auto* decoded = reinterpret_cast<AccountRecord*>(records.Bytes());
    if (count)
        DecodeStagedRecords(read, decoded);
    if (read.staging)
        memory.Release(WorkUse::ReadStaging);
    Area sealed(memory, WorkUse::ReadStaging, sealedSize);
    if (!sealed)
        return NoMemoryFault(StoreFailure::NoMemory, sealedSize);
    if (!SealProtected(*request.key, decoded, count, request.random, request.randomContext,
                       sealed.Bytes(), sealedSize))
        return StoreFault::Of(StoreFailure::CipherFailed, request.path);
    constexpr size_t head = kProtectedHeaderSize + kProtectedCountSize;
    return WriteBackupImage(
        files, memory, request.path,
        Image{sealed.Bytes(), head, sealed.Bytes() + head, sealedSize - head, kWideRecordSize},
        status, backup);
}

// A file still growing while it is read for its backup is another program's
// that does not take the lock: the backup gives up after this many reads.
constexpr size_t kGrowingReads = 3;

// The document read once, for the check that no other writer changed it
// and for its backup: a classic one about to become protected is read
// again as a document, to be protected.
StoreFault ReadToBackup(FileOperations& files, WorkMemory& memory, const WriteRequest& request,
                        const FileStatus& status, const std::string& backup, bool& changedOutside,
                        FileIdentity& found) {
    const std::string& path = request.path;
    DocumentHeader header = {};
    // One byte past the size examined is asked, so that the read meets the
    // file's end without asking the open file its size; one that grew since
    // is asked, and read again.
    for (size_t room = static_cast<size_t>(status.size) + 1, tries = 0;; ++tries) {
        OpenFile source(files, files.Open(path, OpenMode::Read));
        if (!source)
            return StoreFault::Of(StoreFailure::BackupFailed, path, files.LastError());
        Area bytes(memory, WorkUse::ReadStaging, room);
        if (!bytes)
            return NoMemoryFault(StoreFailure::NoMemory, room);
        const Transfer read = ReadExactly(files, source.get(), bytes.Bytes(), room);
        if (read.complete) {
            FileStatus now;
            if (tries >= kGrowingReads || !files.Identify(source.get(), now))
                return StoreFault::Of(StoreFailure::BackupFailed, path,
                                      tries >= kGrowingReads ? files.Code(StandardError::Busy)
                                                             : files.LastError());
            room = static_cast<size_t>(now.size) + 1;
            continue;
        }
        if (read.code != files.Code(StandardError::EndOfFile))
            return StoreFault::Of(StoreFailure::BackupFailed, path, read.code);
        const size_t size = read.done;
        source.Close();
        if (request.expected.known) {
            found = IdentityOf(status, bytes.Bytes(), size);
            if (!SameFile(found, request.expected)) {
                changedOutside = true;
                return {};
            }
        }
        if (request.key && request.key->Valid() && size >= sizeof header)
            memcpy(&header, bytes.Bytes(), sizeof header);
        const bool classic = header.signature != kProtectedSignature &&
                             (header.signature & 0xFFFFFFF0u) == kDocumentSignature;
        if (!classic)
            return WriteBackupImage(files, memory, path, Image{bytes.Bytes(), size, nullptr, 0, 1},
                                    status, backup);
        break;
    }
    // The staging area is free again for that read.
    const StoreFault fault =
        ProtectToBackup(files, memory, request, header.passwordDigest, status, backup);
    // A classic backup is not left beside a protected document.
    if (fault)
        files.Remove(backup);
    return fault;
}

} // namespace

StoreFault BackupDocumentFile(FileOperations& files, WorkMemory& memory,
                              const WriteRequest& request, bool& changedOutside,
                              FileIdentity& found) {
    changedOutside = false;
    found = FileIdentity();
    const std::string& path = request.path;
    const FileIdentity* expected = request.expected.known ? &request.expected : nullptr;
    // One that cannot be examined is reported by the write itself.
    FileStatus status;
    if (!files.Examine(path, status))
        return {};
    if (!status.exists) {
        found.known = true;
        changedOutside = expected && expected->exists;
        return {};
    }
    // Marked read-only, or no file of its own: nothing to keep, but another
    // writer's change is still told before the write is refused.
    if (status.readOnly || status.directory || status.special) {
        changedOutside =
            expected && CompareWithDisk(files, path, *expected, found) == DiskState::Changed;
        return {};
    }
    const std::string backup = BackupPath(path, files.Separators());
    StoreFault fault = ReadToBackup(files, memory, request, status, backup, changedOutside, found);
    if (fault)
        fault.backup = backup;
    return fault;
}

namespace {

// A text a write cannot keep.
StoreFailure TextFailure(TextFault fault) {
    switch (fault) {
    case TextFault::NotInCodePage:
    case TextFault::Malformed: return StoreFailure::TextNotClassic;
    case TextFault::UnknownCodePage: return StoreFailure::UnknownCodePage;
    case TextFault::TooLong:
    case TextFault::None: break;
    }
    return StoreFailure::TextTooLong;
}

// Empty (stopped right after it was made) or starting like a document.
bool LooksLikeOurs(FileOperations& files, const std::string& path) {
    OpenFile file(files, files.Open(path, OpenMode::Read));
    if (!file)
        return false; // held by a running writer
    uint32_t signature = 0;
    uint32_t got = 0;
    if (!files.Read(file.get(), &signature, sizeof signature, got))
        return false;
    return got == 0 || (got == sizeof signature && (signature & 0xFFFFFFF0u) == kDocumentSignature);
}

// An export's temporary holds plain text: no signature to look for, its
// name is what tells it.
void RemoveIfStale(const std::string& path, void* context) {
    FileOperations& files = *static_cast<FileOperations*>(context);
    if (IsExportTemporaryName(files.FileNameOf(path)) || LooksLikeOurs(files, path))
        files.RemoveIfWriterGone(path);
}

StoreFault VerifyWritten(FileOperations& files, WorkMemory& memory, const std::string& path,
                         FileOperations::Handle file, const Image& image) {
    if (!files.Seek(file, 0))
        return StoreFault::Of(StoreFailure::RewindFailed, path, files.LastError());
    const size_t total = image.headSize + image.areaSize;
    Area readBack(memory, WorkUse::WriteReadBack, total);
    if (total && !readBack)
        return NoMemoryFault(StoreFailure::NoMemory, total);
    const Transfer read = total ? ReadExactly(files, file, readBack.Bytes(), total) : Transfer{};
    if (total && !read.complete)
        return StoreFault::Of(StoreFailure::ReadBackFailed, path, read.code);
    // One byte more must not be there: the file is exactly the image.
    if ((image.headSize && memcmp(readBack.Bytes(), image.head, image.headSize) != 0) ||
        (image.areaSize &&
         memcmp(readBack.Bytes() + image.headSize, image.area, image.areaSize) != 0))
        return StoreFault::Of(StoreFailure::ReadBackDiffers, path,
                              files.Code(StandardError::WriteFault));
    return {};
}

// Into a temporary file just made: empty, and at its start, so that what
// is written is the whole file and nothing needs cutting after it.
StoreFault WriteContent(FileOperations& files, WorkMemory& memory, const std::string& path,
                        FileOperations::Handle file, const Image& image) {
    if (image.headSize) {
        const Transfer put = WriteExactly(files, file, image.head, image.headSize);
        if (!put.complete)
            return StoreFault::Of(StoreFailure::HeaderWriteFailed, path, put.code);
    }
    if (image.areaSize) {
        const Transfer put = WriteExactly(files, file, image.area, image.areaSize);
        if (!put.complete) {
            StoreFault fault = StoreFault::Of(StoreFailure::RecordWriteFailed, path, put.code);
            fault.record = FailedRecord(put.done, image.unit);
            return fault;
        }
    }
    if (!files.Flush(file))
        return StoreFault::Of(StoreFailure::FlushFailed, path, files.LastError());
    return VerifyWritten(files, memory, path, file, image);
}

// The temporary file beside the target that takes the new content; removed
// again unless it has taken the target's name.
class Temporary {
  public:
    Temporary(FileOperations& files, const std::string& folder, TemporaryKind kind)
        : files_(files), file_(files, files.CreateTemporary(folder, kind, path_)) {}
    ~Temporary() {
        if (file_)
            file_.Close();
        if (!kept_ && !path_.empty())
            files_.Remove(path_);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    explicit operator bool() const { return static_cast<bool>(file_); }
    FileOperations::Handle get() const { return file_.get(); }
    bool Close() { return file_.Close(); }
    const std::string& Path() const { return path_; }
    void Keep() { kept_ = true; }

  private:
    FileOperations& files_;
    std::string path_;
    OpenFile file_;
    bool kept_ = false;
};

// Entry and, when asked, bytes of the held file against what was expected.
bool StillExpected(FileOperations& files, FileOperations::Handle held, const WritePlan& plan,
                   FileIdentity& found) {
    found = FileIdentity();
    found.known = true;
    FileStatus status;
    if (held != FileOperations::kNoHandle) {
        if (!files.Identify(held, status))
            return false;
        status.exists = true;
    } else if (!files.Examine(plan.target, status)) {
        return false;
    }
    TakeEntry(status, found);
    if (!plan.expected->exists || !found.exists)
        return plan.expected->exists == found.exists;
    if (!SameEntry(found, *plan.expected))
        return false;
    if (!plan.compareContent)
        return true;
    if (!ChecksumOpenFile(files, held, found.checksum))
        return false;
    return found.checksum == plan.expected->checksum;
}

} // namespace

bool HoldExisting(FileOperations& files, const std::string& target, const FileStatus& found,
                  OpenFile& existing) {
    if (!found.exists)
        return true;
    for (uint32_t waited = 0;; waited += kLockPollMilliseconds) {
        existing.Reset(files.Open(target, OpenMode::HoldExisting));
        if (existing || files.LastError() != files.Code(StandardError::Busy) ||
            waited >= kLockWaitMilliseconds)
            break;
        files.Pause(kLockPollMilliseconds);
    }
    return existing || files.LastError() == files.Code(StandardError::NotFound);
}

namespace {

// A reader that opened the document after it was let go holds it without
// letting it be replaced (Win32 says so as a sharing violation, Wine as
// access denied): readers are brief, so the rename is tried again a while.
bool ReplaceWhenReadersAreDone(FileOperations& files, const std::string& temporary,
                               const std::string& target) {
    for (uint32_t waited = 0;; waited += kLockPollMilliseconds) {
        if (files.Replace(temporary, target))
            return true;
        const uint32_t code = files.LastError();
        if ((code != files.Code(StandardError::Busy) &&
             code != files.Code(StandardError::AccessDenied)) ||
            waited >= kLockWaitMilliseconds)
            return false;
        files.Pause(kLockPollMilliseconds);
    }
}

} // namespace

WriteOutcome WriteImageFile(FileOperations& files, WorkMemory& memory, const WritePlan& plan,
                            const FileStatus& found, OpenFile& existing) {
    WriteOutcome outcome;
    const std::string& path = plan.path;
    const std::string folder = files.FolderOf(plan.target);
    if (plan.sweepTemporaries)
        RemoveStaleTemporaries(files, folder);
    Temporary temporary(files, folder, plan.kind);
    if (!temporary) {
        outcome.fault = StoreFault::Of(StoreFailure::TemporaryFailed, path, files.LastError());
        return outcome;
    }
    outcome.fault = WriteContent(files, memory, path, temporary.get(), plan.image);
    if (outcome.fault)
        return outcome;
    if (plan.marks && !plan.freshStatus)
        files.KeepStatus(temporary.get(), plan.target, *plan.marks);
    else if (existing && !plan.freshStatus)
        files.KeepStatus(temporary.get(), plan.target, found);
    // The temporary stays open, and so marked as its writer's, until it has
    // taken the target's name: another writer's clean-up never takes it.
    if (plan.expected &&
        !StillExpected(files, existing ? existing.get() : FileOperations::kNoHandle, plan,
                       outcome.identity)) {
        outcome.changedOutside = true;
        return outcome;
    }
    if (existing)
        existing.Close();
    FileStatus now;
    if (plan.mustCreate && files.Examine(plan.target, now) && now.exists) {
        outcome.fault = RefusedFault(files, path);
        return outcome;
    }
    if (!ReplaceWhenReadersAreDone(files, temporary.Path(), plan.target)) {
        const uint32_t code = files.LastError();
        outcome.fault = StoreFault::Of(StoreFailure::ReplaceFailed, path, code);
        outcome.fault.temporary = temporary.Path();
        return outcome;
    }
    temporary.Keep();
    temporary.Close(); // renamed and durable already: a failed close changes nothing
    if (plan.marks)
        files.RestoreStatus(plan.target, *plan.marks);
    else if (found.exists)
        files.RestoreStatus(plan.target, found);
    if (!plan.identifies)
        return outcome;
    // What the file is now, for the next write's comparison.
    outcome.identity = FileIdentity();
    outcome.identity.known = true;
    FileStatus written;
    if (files.Examine(plan.target, written))
        TakeEntry(written, outcome.identity);
    Checksum sum;
    sum.Add(plan.image.head, plan.image.headSize);
    sum.Add(plan.image.area, plan.image.areaSize);
    outcome.identity.checksum = sum.Value();
    return outcome;
}

namespace {

// A protected document: sealed whole into the image with a new nonce, then
// written like any other; a failure counts records after the header and
// the record count.
WriteOutcome WriteProtected(FileOperations& files, WorkMemory& memory, const WriteRequest& request,
                            const WritePlan& plan, const FileStatus& found, OpenFile& existing) {
    WriteOutcome outcome;
    const size_t size = ProtectedDocumentSize(request.count);
    Area image(memory, WorkUse::WriteImage, size);
    if (!image) {
        outcome.fault = NoMemoryFault(StoreFailure::NoMemory, size);
        return outcome;
    }
    if (!SealProtected(*request.key, request.records, request.count, request.random,
                       request.randomContext, image.Bytes(), size)) {
        outcome.fault = StoreFault::Of(StoreFailure::CipherFailed, plan.path);
        return outcome;
    }
    constexpr size_t head = kProtectedHeaderSize + kProtectedCountSize;
    WritePlan sealed = plan;
    sealed.image = Image{image.Bytes(), head, image.Bytes() + head, size - head, kWideRecordSize};
    return WriteImageFile(files, memory, sealed, found, existing);
}

} // namespace

void RemoveStaleTemporaries(FileOperations& files, const std::string& folder) {
    files.ListTemporaries(folder, RemoveIfStale, &files);
}

WriteOutcome WriteDocumentFile(FileOperations& files, WorkMemory& memory,
                               const WriteRequest& request) {
    WriteOutcome outcome;
    const std::string& path = request.path;
    // A text the kind cannot keep stops the write before anything is
    // touched. A classic document's records are encoded into the image at
    // once, which finds such a text in the same pass.
    const bool protect = request.key && request.key->Valid();
    const size_t areaSize =
        protect ? 0 : static_cast<size_t>(request.count) * sizeof(ClassicAccountRecord);
    Area area(memory, WorkUse::WriteImage, areaSize);
    if (areaSize && !area) {
        outcome.fault = NoMemoryFault(StoreFailure::NoMemory, areaSize);
        return outcome;
    }
    const RecordProblem problem =
        protect    ? CheckWideRecords(request.records, request.count)
        : areaSize ? EncodeClassicRecords(request.records, request.count, request.classic,
                                          reinterpret_cast<ClassicAccountRecord*>(area.Bytes()))
                   : RecordProblem{};
    if (problem) {
        const std::string_view name =
            FieldText(request.records[problem.record], AccountField::AccountName);
        outcome.fault = StoreFault::Of(TextFailure(problem.text.fault), path);
        outcome.fault.problem = problem;
        outcome.fault.account = std::string(name);
        outcome.fault.codePage = request.classic.codePage;
        return outcome;
    }
    // The temporary file goes beside the real file, so that a link stays a
    // link; the lock goes beside it too, whatever name a writer gave.
    const std::string target = files.FinalPath(path);
    WriteLock lock(files);
    outcome.fault = lock.Take(path, target);
    if (outcome.fault)
        return outcome;
    if (request.mustCreate) {
        FileStatus there;
        if (files.Examine(path, there) && there.exists) {
            outcome.fault = RefusedFault(files, path);
            return outcome;
        }
    } else if (StoreFault backup = BackupDocumentFile(files, memory, request,
                                                      outcome.changedOutside, outcome.identity)) {
        if (request.requireBackup || backup.kind != StoreFailure::BackupFailed) {
            outcome.fault = backup;
            outcome.fault.path = path;
            return outcome;
        }
    }
    if (outcome.changedOutside)
        return outcome;
    // A file marked read-only is not replaced. A link is followed, here and
    // by the hold, to the file itself.
    FileStatus found;
    if (!files.Examine(path, found))
        found = FileStatus{};
    if (found.exists && (found.readOnly || found.directory)) {
        outcome.fault = RefusedFault(files, path);
        return outcome;
    }
    OpenFile existing(files, FileOperations::kNoHandle);
    if (!HoldExisting(files, path, found, existing)) {
        outcome.fault = StoreFault::Of(StoreFailure::OpenFailed, path, files.LastError());
        return outcome;
    }
    WritePlan plan{path,
                   target,
                   Image{},
                   request.expected.known ? &request.expected : nullptr,
                   request.compareContent,
                   request.mustCreate,
                   false};
    plan.identifies = true;
    plan.sweepTemporaries = request.sweepTemporaries;
    if (protect) {
        outcome = WriteProtected(files, memory, request, plan, found, existing);
        if (!outcome.fault && !outcome.changedOutside)
            outcome.header =
                ProtectedHeaderInMemory(kProtectedMinorVersion, request.digest, request.count);
        return outcome;
    }
    DocumentHeader header = ClassicHeaderBase(request.previous);
    header.passwordDigest = request.digest;
    BuildHeader(header, request.count);
    // The records in memory stay plain text; the enciphered copy is wiped
    // when the write ends.
    if (areaSize)
        RecordCipher(area.Bytes(), areaSize, header.passwordDigest, CipherDirection::Encipher);
    WritePlan classic = plan;
    classic.image = Image{reinterpret_cast<const unsigned char*>(&header), sizeof header,
                          area.Bytes(), areaSize, sizeof(ClassicAccountRecord)};
    outcome = WriteImageFile(files, memory, classic, found, existing);
    if (!outcome.fault && !outcome.changedOutside)
        outcome.header = header;
    return outcome;
}
