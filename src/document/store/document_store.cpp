#include "document/store/document_store.h"

#include "document/store/cipher.h"
#include "document/store/document_format.h"
#include "document/store/password_length.h"
#include "resources/resource_ids.h"
#include "ui/message_table.h"
#include "win/file_paths.h"

#include <cstdio>
#include <cstring>

// What the numbers mean depends on the message: a failed open puts the error code in number, while
// a failed record read puts the record there and the code in number2.
StoreFault Fault(unsigned message, std::string text, uint64_t number, uint64_t number2) {
    StoreFault fault;
    fault.message = message;
    fault.text = std::move(text);
    fault.number = number;
    fault.number2 = number2;
    return fault;
}

StoreFault FaultWithTexts(unsigned message, std::string text, std::string text2, uint64_t number) {
    StoreFault fault = Fault(message, std::move(text), number);
    fault.text2 = std::move(text2);
    return fault;
}

// Accepts just the form TemporaryName makes, 4 + 8 + 4 = 16 characters with lower-case digits:
// ~cfy0000002a.tmp passes, ~cfy0000002A.tmp does not.
bool IsTemporaryName(const std::string& name) {
    if (name.size() != 16 || name.compare(0, 4, "~cfy") != 0 || name.compare(12, 4, ".tmp") != 0)
        return false;
    for (size_t i = 4; i < 12; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f')))
            return false;
    return true;
}

// A tag of 42 gives ~cfy0000002a.tmp, 16 characters and the zero. IsTemporaryName has to change
// along with this format.
std::string TemporaryName(uint32_t tag) {
    char name[17];
    snprintf(name, sizeof name, "~cfy%08x.tmp", static_cast<unsigned>(tag));
    return name;
}

namespace {

constexpr const char* kProduct = "Cofferly";
// The largest document file of either kind.
constexpr size_t kClassicWholeDocument =
    sizeof(DocumentHeader) + MaxRecords * sizeof(ClassicAccountRecord);
constexpr size_t kWholeDocument = ProtectedDocumentSize(MaxRecords) > kClassicWholeDocument
                                      ? ProtectedDocumentSize(MaxRecords)
                                      : kClassicWholeDocument;

// An area of the work memory for one step, released when the step ends.
class Area {
  public:
    // A size of 0 takes nothing and leaves the area null, so callers test their size as well
    // before they report a lack of memory.
    Area(WorkMemory& memory, WorkUse use, size_t size)
        : memory_(memory), use_(use), bytes_(size ? memory.Take(use, size) : nullptr) {}
    ~Area() {
        if (bytes_ && !kept_)
            memory_.Release(use_);
    }
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;
    unsigned char* Bytes() const { return bytes_; }
    explicit operator bool() const { return bytes_ != nullptr; }
    // Hands the bytes on: the destructor no longer releases them, and they stay taken under their
    // WorkUse after this object is gone.
    unsigned char* Keep() {
        kept_ = true;
        return bytes_;
    }

  private:
    WorkMemory& memory_;
    WorkUse use_;
    unsigned char* bytes_;
    bool kept_ = false;
};

// An open file, closed when the step ends unless closed before.
class OpenFile {
  public:
    OpenFile(FileOperations& files, FileOperations::Handle handle)
        : files_(files), handle_(handle) {}
    ~OpenFile() {
        if (*this)
            files_.Close(handle_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    explicit operator bool() const { return handle_ != FileOperations::kNoHandle; }
    FileOperations::Handle Get() const { return handle_; }
    // The handle is forgotten before the call, so the destructor does not close it a second time
    // even if closing fails. The result matters after a write, as some systems report a failed
    // write only at the close.
    bool Close() {
        const FileOperations::Handle handle = handle_;
        handle_ = FileOperations::kNoHandle;
        return files_.Close(handle);
    }
    // Takes ownership of the new handle and closes the one held before; kNoHandle just empties the
    // object.
    void Reset(FileOperations::Handle handle) {
        if (*this)
            files_.Close(handle_);
        handle_ = handle;
    }

  private:
    FileOperations& files_;
    FileOperations::Handle handle_;
};

// One read or write of a whole span: how far it got, and the code that
// stopped it (the call's own, or the end of the file or a full disk when
// the call moved fewer bytes than asked).
struct Transfer {
    size_t done = 0;
    uint32_t code = 0;
    bool complete = false;
};

// Calls are limited to 1 GiB because their count has 32 bits: 2.5 GiB goes as 1, 1 and 0.5. A call
// that succeeds with fewer bytes than asked is taken as the end of the file and not repeated. A
// size of 0 is complete without any call.
Transfer ReadExactly(FileOperations& files, FileOperations::Handle file, void* into, size_t size) {
    Transfer transfer;
    auto* bytes = static_cast<unsigned char*>(into);
    while (transfer.done < size) {
        const size_t left = size - transfer.done;
        const uint32_t chunk = left > (1u << 30) ? (1u << 30) : static_cast<uint32_t>(left);
        uint32_t part = 0;
        if (!files.Read(file, bytes + transfer.done, chunk, part)) {
            transfer.code = files.LastError();
            return transfer;
        }
        transfer.done += part;
        if (part < chunk) {
            transfer.code = files.Code(StandardError::EndOfFile);
            return transfer;
        }
    }
    transfer.complete = true;
    return transfer;
}

// Works in pieces like ReadExactly. A call that succeeds but stores fewer bytes than asked has set
// no error of its own, so the full-disk code is supplied for it.
Transfer WriteExactly(FileOperations& files, FileOperations::Handle file, const void* from,
                      size_t size) {
    Transfer transfer;
    const auto* bytes = static_cast<const unsigned char*>(from);
    while (transfer.done < size) {
        const size_t left = size - transfer.done;
        const uint32_t chunk = left > (1u << 30) ? (1u << 30) : static_cast<uint32_t>(left);
        uint32_t part = 0;
        if (!files.Write(file, bytes + transfer.done, chunk, part)) {
            transfer.code = files.LastError();
            return transfer;
        }
        transfer.done += part;
        if (part < chunk) {
            transfer.code = files.Code(StandardError::DiskFull);
            return transfer;
        }
    }
    transfer.complete = true;
    return transfer;
}

// The record number (from 1) that a transfer stopped in.
uint64_t FailedRecord(size_t done, size_t recordSize) {
    // With records of 1024 bytes, a stop after 2047 bytes is in record 2 and a stop after 2048
    // bytes is in record 3.
    return done / recordSize + 1;
}

// Adds what the identity's checksum covers from an open file, from where it
// stands, `done` bytes already counted: at most a whole document.
bool ChecksumRest(FileOperations& files, FileOperations::Handle file, size_t done, Checksum& sum) {
    unsigned char block[65536];
    while (done < kWholeDocument) {
        uint32_t got = 0;
        const size_t want =
            kWholeDocument - done < sizeof block ? kWholeDocument - done : sizeof block;
        if (!files.Read(file, block, static_cast<uint32_t>(want), got))
            return false;
        // A short piece is no fault here, unlike in ReadExactly: reading goes on until a call
        // brings nothing or the limit is reached.
        if (got == 0)
            break;
        sum.Add(block, got);
        done += got;
    }
    return true;
}

// Rewinds first, so the sum does not depend on where the file stood, and leaves the file at the
// end of what it read. The checksum is set only on success.
bool ChecksumOpenFile(FileOperations& files, FileOperations::Handle file, uint64_t& checksum) {
    Checksum sum;
    if (!files.Seek(file, 0) || !ChecksumRest(files, file, 0, sum))
        return false;
    checksum = sum.Value();
    return true;
}

// A status has no checksum, so that field and `known` are left for the caller to set.
void TakeEntry(const FileStatus& status, FileIdentity& identity) {
    identity.exists = status.exists;
    identity.size = status.size;
    identity.writeTime = status.writeTime;
    identity.volume = status.volume;
    identity.index = status.index;
}

} // namespace

namespace {
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

// Multiply, rotate left by 31, multiply again. The sums and products wrap modulo 2^64, which
// unsigned arithmetic allows. Since acc passes through each round, the order of the words counts
// as well as their values.
uint64_t Mix(uint64_t acc, uint64_t word) {
    acc += word * kPrime2;
    acc = (acc << 31) | (acc >> 33);
    return acc * kPrime1;
}
} // namespace

// Four independent lanes of multiply and rotate, 32 bytes a step: enough to
// tell a changed file from the one remembered, at memory speed. The same
// bytes give the same sum however they are split between calls.
Checksum::Checksum() : lane_{kPrime1, kPrime2, 1, ~kPrime1} {}

void Checksum::Add(const unsigned char* bytes, size_t size) {
    if (size == 0)
        return; // nothing to add, and perhaps no bytes to point at
    total_ += size;
    // Completes the block left over from the last call first. With 20 bytes pending and 50 new
    // ones, 12 fill the block, the next 32 go straight to Step and 6 are left pending.
    if (pending_) {
        const size_t take = size < sizeof block_ - pending_ ? size : sizeof block_ - pending_;
        memcpy(block_ + pending_, bytes, take);
        pending_ += take;
        bytes += take;
        size -= take;
        if (pending_ < sizeof block_)
            return;
        Step(block_);
        pending_ = 0;
    }
    for (; size >= sizeof block_; bytes += sizeof block_, size -= sizeof block_)
        Step(bytes);
    // Less than a block is left, so it fits. Between calls pending_ stays below the block size,
    // and the subtraction at the top of Add depends on that.
    memcpy(block_, bytes, size);
    pending_ = size;
}

void Checksum::Step(const unsigned char* block) {
    for (int l = 0; l < 4; ++l) {
        uint64_t word;
        // Copied rather than read through a pointer, as the caller's bytes may have any alignment.
        // The word takes the machine's byte order, so sums compare only between machines with the
        // same one.
        memcpy(&word, block + 8 * l, 8);
        lane_[l] = Mix(lane_[l], word);
    }
}

// Changes no state, so more bytes may be added afterwards. The lanes are rotated by different
// amounts before they are summed, so that exchanging two of them changes the result. Pending bytes
// are mixed in one at a time, then the total length, and the closing shifts spread the high bits
// into the low ones.
uint64_t Checksum::Value() const {
    uint64_t hash = ((lane_[0] << 1) | (lane_[0] >> 63)) + ((lane_[1] << 7) | (lane_[1] >> 57)) +
                    ((lane_[2] << 12) | (lane_[2] >> 52)) + ((lane_[3] << 18) | (lane_[3] >> 46));
    for (size_t i = 0; i < pending_; ++i)
        hash = Mix(hash, block_[i]);
    hash ^= total_;
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    return hash;
}

// Two missing files are the same whatever their other fields hold. `known` is not looked at, so it
// is for the caller to make sure that both sides mean something.
bool SameEntry(const FileIdentity& a, const FileIdentity& b) {
    if (a.exists != b.exists)
        return false;
    return !a.exists || (a.size == b.size && a.writeTime == b.writeTime && a.volume == b.volume &&
                         a.index == b.index);
}

// A missing file has no bytes to sum, so checksums are compared only when both files exist.
bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    return SameEntry(a, b) && (!a.exists || a.checksum == b.checksum);
}

// Fills `now` step by step, the entry first and then the checksum, and marks it known at the
// start. After Unreadable it is only partly filled, so look at the result before keeping it.
DiskState CompareWithDisk(FileOperations& files, const std::string& path, const FileIdentity& was,
                          FileIdentity& now) {
    now = FileIdentity();
    now.known = true;
    FileStatus status;
    if (!files.Examine(path, status))
        return DiskState::Unreadable;
    TakeEntry(status, now);
    // Missing then and missing now is no change; a file that has gone since is one.
    if (!status.exists)
        return was.exists ? DiskState::Changed : DiskState::Unchanged;
    OpenFile file(files, files.Open(path, OpenMode::Read));
    if (!file || !ChecksumOpenFile(files, file.Get(), now.checksum))
        return DiskState::Unreadable;
    return SameFile(now, was) ? DiskState::Unchanged : DiskState::Changed;
}

bool DigestInCodePage(const unsigned char* utf8, size_t length, const TextCodec& codec,
                      uint32_t& digest) {
    // Room for any password a dialog takes in any code page; the digest
    // reads its first kMaxPasswordLength bytes.
    char text[4 * kMaxPasswordLength + 1];
    size_t written = 0;
    const TextProblem problem = Utf8ToCodePage(codec, reinterpret_cast<const char*>(utf8), length,
                                               text, sizeof text, written);
    digest = problem ? 0 : PasswordDigest(text);
    WipeSecret(text, sizeof text);
    return !problem;
}

uint32_t Utf8PasswordDigest(const unsigned char* utf8, size_t length) {
    char text[kMaxPasswordLength + 1];
    const size_t kept = length < kMaxPasswordLength ? length : kMaxPasswordLength;
    memcpy(text, utf8, kept);
    text[kept] = '\0';
    const uint32_t digest = PasswordDigest(text);
    WipeSecret(text, sizeof text);
    return digest;
}

namespace {

// The password's bytes as a document of code page `codec` keyed it; false
// when the code page cannot hold it.
bool PasswordInCodePage(const ReadRequest& request, char* out, size_t room, size_t& written) {
    const TextProblem problem =
        Utf8ToCodePage(request.legacy, reinterpret_cast<const char*>(request.password),
                       request.passwordLength, out, room, written);
    return !problem;
}

// A key derivation's failure, or none.
StoreFault KeyFault(KeyResult result, const std::string& path, const ProtectedHeader& header) {
    switch (result) {
    case KeyResult::Ok: return {};
    case KeyResult::OutOfMemory:
        return Fault(kMsgNoMemory, "Key Derivation", uint64_t{header.KdfMemoryKiB} * 1024);
    case KeyResult::RandomFailed:
    case KeyResult::Failed: break;
    }
    return Fault(IDS_PROTECTED_FAILED, path);
}

// The message of a text a write cannot keep.
unsigned TextProblemMessage(TextFault fault) {
    switch (fault) {
    case TextFault::NotInCodePage:
    case TextFault::Malformed: return IDS_TEXT_NOT_CLASSIC;
    case TextFault::UnknownCodePage: return IDS_UNKNOWN_CODE_PAGE;
    case TextFault::TooLong:
    case TextFault::None: break;
    }
    return IDS_TEXT_TOO_LONG;
}

// A code page the platform does not know is refused before anything is
// read in it.
bool CodePageKnown(const TextCodec& codec) {
    char probe[8];
    size_t written = 0;
    return CodePageToUtf8(codec, "A", 1, probe, sizeof probe, written).fault !=
           TextFault::UnknownCodePage;
}

// The rest of the read of a protected document, whose first `got` bytes
// are in the outcome's header: everything that needs no key is checked
// before the key costs anything.
void ReadProtected(FileOperations& files, WorkMemory& memory, const ReadRequest& request,
                   OpenFile& file, size_t got, ReadOutcome& outcome) {
    const std::string& path = request.path;
    outcome.kind = DocumentKind::Protected;
    FileStatus status;
    if (!files.Identify(file.Get(), status)) {
        outcome.fault = Fault(kMsgFileInfoFailed, path, files.LastError());
        return;
    }
    if (status.size > ProtectedDocumentSize(MaxRecords) || status.size < got) {
        outcome.fault = Fault(IDS_PROTECTED_DAMAGED, path,
                              static_cast<uint64_t>(ProtectedFault::WrongFileLength));
        return;
    }
    const size_t size = static_cast<size_t>(status.size);
    // The file's bytes go where a write's image would; no write runs now.
    Area raw(memory, WorkUse::WriteImage, size);
    if (!raw) {
        outcome.fault = Fault(kMsgNoMemory, "Temporary Buffer", size);
        return;
    }
    memcpy(raw.Bytes(), &outcome.header, got);
    const Transfer rest = ReadExactly(files, file.Get(), raw.Bytes() + got, size - got);
    if (!rest.complete) {
        outcome.fault = Fault(kMsgDataReadFailed, path, rest.code);
        return;
    }
    ProtectedHeader header;
    const ProtectedFault checked = CheckProtectedHeader(raw.Bytes(), size, &header);
    if (checked != ProtectedFault::None) {
        outcome.fault = Fault(IDS_PROTECTED_DAMAGED, path, static_cast<uint64_t>(checked));
        return;
    }
    // Version 4.0 was keyed by the password in the legacy code page; the
    // key kept for the next write, always 4.1, by its UTF-8 form.
    const bool classicTexts = header.MinorVersion == kProtectedClassicMinorVersion;
    if (classicTexts && !CodePageKnown(request.legacy)) {
        outcome.fault = Fault(IDS_UNKNOWN_CODE_PAGE, path, request.legacy.codePage);
        return;
    }
    char converted[kMaxPasswordLength * 4 + 1];
    size_t convertedLength = request.passwordLength;
    const unsigned char* keyed = request.password;
    if (classicTexts) {
        if (!PasswordInCodePage(request, converted, sizeof converted, convertedLength)) {
            WipeSecret(converted, sizeof converted);
            outcome.passwordNotInCodePage = true;
            outcome.fault = Fault(kMsgWrongPassword, path);
            return;
        }
        keyed = reinterpret_cast<const unsigned char*>(converted);
    }
    const bool sameBytes =
        convertedLength == request.passwordLength &&
        (convertedLength == 0 || memcmp(keyed, request.password, convertedLength) == 0);
    ProtectedKey local;
    ProtectedKey opening;
    ProtectedKey& kept = request.key ? *request.key : local;
    ProtectedKey& key = sameBytes ? kept : opening;
    const KeyResult derived =
        DeriveProtectedKey(keyed, convertedLength, HeaderKdfParameters(header), header.Salt, key);
    WipeSecret(converted, sizeof converted);
    outcome.fault = KeyFault(derived, path, header);
    if (outcome.fault)
        return;
    const size_t room = header.PayloadLength - kProtectedCountSize;
    Area staging(memory, WorkUse::ReadStaging, room);
    if (room && !staging) {
        outcome.fault = Fault(kMsgNoMemory, "Temporary Buffer", room);
        return;
    }
    uint32_t count = 0;
    unsigned char none = 0;
    unsigned char* records = room ? staging.Bytes() : &none;
    ProtectedHeader opened;
    switch (OpenProtected(raw.Bytes(), size, key, records, room, count, opened)) {
    case ProtectedFault::None: break;
    // A wrong password and a changed byte alike: nothing is shown of it.
    case ProtectedFault::TagMismatch:
        key.Clear();
        outcome.fault = Fault(kMsgWrongPassword, path);
        return;
    case ProtectedFault::Failed:
        key.Clear();
        outcome.fault = Fault(IDS_PROTECTED_FAILED, path);
        return;
    default:
        key.Clear();
        outcome.fault = Fault(IDS_PROTECTED_DAMAGED, path,
                              static_cast<uint64_t>(ProtectedFault::RecordCountMismatch));
        return;
    }
    if (!sameBytes) {
        opening.Clear();
        outcome.fault = KeyFault(DeriveProtectedKey(request.password, request.passwordLength,
                                                    HeaderKdfParameters(header), header.Salt, kept),
                                 path, header);
        if (outcome.fault)
            return;
    }
    Checksum sum;
    sum.Add(raw.Bytes(), size);
    if (!file.Close()) {
        kept.Clear();
        outcome.fault = Fault(kMsgFileCloseFailed, path, files.LastError());
        return;
    }
    DocumentHeader& shown = outcome.header;
    shown = DocumentHeader{};
    shown.Signature = kProtectedSignature;
    shown.MajorVersion = kProtectedMajorVersion;
    shown.MinorVersion = opened.MinorVersion;
    shown.PasswordDigest = request.password
                               ? Utf8PasswordDigest(request.password, request.passwordLength)
                               : request.digest;
    shown.RecordCount = count;
    outcome.protectedHeader = opened;
    outcome.texts = classicTexts ? request.legacy : TextCodec{kCodePageUtf8, nullptr};
    outcome.identity.known = 1;
    TakeEntry(status, outcome.identity);
    outcome.identity.checksum = sum.Value();
    outcome.staging = count ? staging.Keep() : nullptr;
}

} // namespace

ReadOutcome ReadDocumentFile(FileOperations& files, WorkMemory& memory,
                             const ReadRequest& request) {
    ReadOutcome outcome;
    const std::string& path = request.path;
    DocumentHeader& header = outcome.header;

    OpenFile file(files, files.Open(path, request.readOnly ? OpenMode::Read : OpenMode::ReadWrite));
    if (!file) {
        outcome.fault = Fault(kMsgFileOpenFailed, path, files.LastError());
        return outcome;
    }
    if (!files.Seek(file.Get(), 0)) {
        outcome.fault = Fault(kMsgFileRewindFailed, path, files.LastError());
        return outcome;
    }
    // One read of the header: a failed call is reported as such, a file
    // that ends early is judged by what it holds.
    uint32_t got = 0;
    if (!files.Read(file.Get(), &header, sizeof header, got)) {
        outcome.fault = Fault(kMsgHeaderReadFailed, path, files.LastError());
        return outcome;
    }
    if (got >= sizeof header.Signature && header.Signature == kProtectedSignature) {
        ReadProtected(files, memory, request, file, got, outcome);
        return outcome;
    }
    // Whatever its size, a file that does not start with the signature is
    // not a document; only a short one that does is a damaged header.
    if (got < sizeof header.Signature || header.Signature != kDocumentSignature) {
        outcome.fault = FaultWithTexts(kMsgBadSignature, path, kProduct);
        return outcome;
    }
    if (got != sizeof header) {
        outcome.fault = Fault(kMsgHeaderReadFailed, path, files.Code(StandardError::EndOfFile));
        return outcome;
    }
    if (!CodePageKnown(request.legacy)) {
        outcome.fault = Fault(IDS_UNKNOWN_CODE_PAGE, path, request.legacy.codePage);
        return outcome;
    }
    uint32_t digest = request.digest;
    if (request.password &&
        !DigestInCodePage(request.password, request.passwordLength, request.legacy, digest))
        outcome.passwordNotInCodePage = true;
    switch (CheckHeader(header, digest)) {
    case HeaderCheck::BadSignature:
        outcome.fault = FaultWithTexts(kMsgBadSignature, path, kProduct);
        return outcome;
    case HeaderCheck::WrongPassword: outcome.fault = Fault(kMsgWrongPassword, path); return outcome;
    case HeaderCheck::TooManyRecords:
        outcome.fault = Fault(IDS_TOO_MANY_RECORDS, path, header.RecordCount, MaxRecords);
        return outcome;
    case HeaderCheck::Ok: break;
    }
    outcome.texts = request.legacy;
    const RecordSize recordSize = RecordSizeForVersion(header);
    if (recordSize.legacy) {
        if (request.readOnly) {
            outcome.fault =
                Fault(IDS_UNLOCK_LEGACY, path, kCurrentMajorVersion, kCurrentMinorVersion);
            return outcome;
        }
        outcome.legacy = true; // the question comes before anything further
    }
    FileStatus status;
    const uint64_t expected = ExpectedFileSize(header);
    if (files.Identify(file.Get(), status) && status.size < expected) {
        outcome.fault = Fault(IDS_FILE_TOO_SHORT, path, status.size, expected);
        return outcome;
    }
    const size_t areaSize = static_cast<size_t>(header.RecordCount) * recordSize.bytes;
    Area staging(memory, WorkUse::ReadStaging, areaSize);
    if (areaSize && !staging) {
        outcome.fault = Fault(kMsgNoMemory, "Temporary Buffer", areaSize);
        return outcome;
    }
    if (areaSize) {
        const Transfer read = ReadExactly(files, file.Get(), staging.Bytes(), areaSize);
        if (!read.complete) {
            outcome.fault = Fault(kMsgRecordReadFailed, path,
                                  FailedRecord(read.done, recordSize.bytes), read.code);
            return outcome;
        }
    }
    // The identity covers the bytes past the records too, as far as a
    // document goes; they are rarely there, and never used.
    Checksum sum;
    sum.Add(reinterpret_cast<const unsigned char*>(&header), sizeof header);
    if (areaSize)
        sum.Add(staging.Bytes(), areaSize);
    bool checksumKnown = true;
    if (status.size > expected)
        checksumKnown = ChecksumRest(files, file.Get(), static_cast<size_t>(expected), sum);
    if (!file.Close()) {
        outcome.fault = Fault(kMsgFileCloseFailed, path, files.LastError());
        return outcome;
    }
    // Without its checksum the identity is not known, and the next write
    // asks nothing.
    outcome.identity.known = checksumKnown ? 1 : 0;
    TakeEntry(status, outcome.identity);
    outcome.identity.exists = true;
    outcome.identity.checksum = sum.Value();
    outcome.staging = staging.Keep();
    return outcome;
}

void DecodeStagedRecords(const ReadOutcome& read, AccountRecord* records) {
    // The code page was found known before the records were read, so the
    // decoding cannot fail.
    if (read.kind == DocumentKind::Classic)
        DecodeRecordArea(read.header, read.staging, read.texts, records);
    else if (read.header.RecordCount)
        DecodeProtectedRecords(read.protectedHeader, read.staging, read.header.RecordCount,
                               read.texts, records);
}

// No separator is added, so PathFolder's result has to end with its own: /home/a.dat gives
// /home/Backup of a.dat.
std::string BackupPath(const std::string& path, const char* separators) {
    return PathFolder(path, separators) + "Backup of " + PathFileName(path, separators);
}

// True means that no copy failed, not that a backup exists: a path that cannot be examined also
// gives true. An earlier backup has the same name, as the name depends on the path alone.
bool BackupDocumentFile(FileOperations& files, const std::string& path) {
    // Not found, or marked read-only: nothing to keep.
    FileStatus status;
    if (!files.Examine(path, status) || !status.exists || status.readOnly || status.directory)
        return true;
    return files.Copy(path, BackupPath(path, files.Separators()));
}

namespace {

// Empty (stopped right after it was made) or starting like a document.
bool LooksLikeOurs(FileOperations& files, const std::string& path) {
    OpenFile file(files, files.Open(path, OpenMode::Read));
    if (!file)
        return false; // held by a running writer
    uint32_t signature = 0;
    uint32_t got = 0;
    if (!files.Read(file.Get(), &signature, sizeof signature, got))
        return false;
    // The mask drops the low four bits, so sixteen signature values are accepted; this works only
    // while those bits of kDocumentSignature are zero. A file of one to three bytes is left alone,
    // as it is neither empty nor has a whole signature.
    return got == 0 || (got == sizeof signature && (signature & 0xFFFFFFF0u) == kDocumentSignature);
}

// Called for each file that ListTemporaries finds, with the FileOperations as its context. A
// matching name is not enough for removal: the content has to fit as well, and the last step
// spares a file that is held.
void RemoveIfStale(const std::string& path, void* context) {
    FileOperations& files = *static_cast<FileOperations*>(context);
    if (LooksLikeOurs(files, path))
        files.RemoveIfUnheld(path);
}

// The bytes of one write: what comes first (the header), then the area of
// units (records) that a failure is counted in.
struct Image {
    const unsigned char* head;
    size_t headSize;
    const unsigned char* area;
    size_t areaSize;
    // FailedRecord divides by this, so it must not be 0; an image without records uses 1.
    size_t unit;
};

// Reads the content back through the same handle and compares it byte for byte. A difference is
// reported as a write fault while the target is still untouched. This takes a second buffer as
// large as the image, and an image of no bytes needs none.
StoreFault VerifyWritten(FileOperations& files, WorkMemory& memory, const std::string& path,
                         FileOperations::Handle file, const Image& image) {
    if (!files.Seek(file, 0))
        return Fault(kMsgFileRewindFailed, path, files.LastError());
    const size_t total = image.headSize + image.areaSize;
    Area readBack(memory, WorkUse::WriteReadBack, total);
    if (total && !readBack)
        return Fault(kMsgNoMemory, "Temporary Buffer", total);
    const Transfer read = total ? ReadExactly(files, file, readBack.Bytes(), total) : Transfer{};
    if (total && !read.complete)
        return Fault(kMsgDataReadFailed, path, read.code);
    // One byte more must not be there: the file is exactly the image.
    if ((image.headSize && memcmp(readBack.Bytes(), image.head, image.headSize) != 0) ||
        (image.areaSize &&
         memcmp(readBack.Bytes() + image.headSize, image.area, image.areaSize) != 0))
        return Fault(kMsgDataWriteFailed, path, files.Code(StandardError::WriteFault));
    return {};
}

// The flush comes before the check so that the system has been told to store the data by the time
// it is read back. Each step has its own message, so a fault shows how far the write came.
StoreFault WriteContent(FileOperations& files, WorkMemory& memory, const std::string& path,
                        FileOperations::Handle file, const Image& image) {
    if (!files.Seek(file, 0))
        return Fault(kMsgFileRewindFailed, path, files.LastError());
    if (image.headSize) {
        const Transfer put = WriteExactly(files, file, image.head, image.headSize);
        if (!put.complete)
            return Fault(kMsgHeaderWriteFailed, path, put.code);
    }
    if (image.areaSize) {
        const Transfer put = WriteExactly(files, file, image.area, image.areaSize);
        if (!put.complete)
            return Fault(kMsgRecordWriteFailed, path, FailedRecord(put.done, image.unit), put.code);
    }
    if (!files.Flush(file))
        return Fault(kMsgFlushFailed, path, files.LastError());
    // Sets the length to exactly that of the image. SetEnd cuts at the current position, so the
    // seek has to come first.
    const uint64_t end = image.headSize + image.areaSize;
    if (!files.Seek(file, end))
        return Fault(kMsgFileSeekFailed, path, end, files.LastError());
    if (!files.SetEnd(file))
        return Fault(kMsgEndOfFileFailed, path, end, files.LastError());
    return VerifyWritten(files, memory, path, file, image);
}

// The temporary file beside the target that takes the new content; removed
// again unless it has taken the target's name.
class Temporary {
  public:
    Temporary(FileOperations& files, const std::string& folder)
        : files_(files), file_(files, files.CreateTemporary(folder, path_)) {}
    // Closed before it is removed, because Windows may refuse to delete a file that is open. An
    // empty path means that no file was made.
    ~Temporary() {
        if (file_)
            file_.Close();
        if (!kept_ && !path_.empty())
            files_.Remove(path_);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    explicit operator bool() const { return static_cast<bool>(file_); }
    FileOperations::Handle Get() const { return file_.Get(); }
    bool Close() { return file_.Close(); }
    const std::string& Path() const { return path_; }
    void Keep() { kept_ = true; }

  private:
    FileOperations& files_;
    // Must stay declared before file_: members are initialised in this order, and creating the
    // file fills in the path. The other way round, CreateTemporary would write to a string not yet
    // constructed.
    std::string path_;
    OpenFile file_;
    bool kept_ = false;
};

struct WritePlan {
    const std::string& path;   // as the user knows it, for the messages
    const std::string& target; // the file itself, links followed
    Image image;
    const FileIdentity* expected;
    bool compareContent;
    bool mustCreate;
    // An export: owner-only whatever the file it replaces allowed.
    bool freshStatus;
};

// Entry and, when asked, bytes of the held file against what was expected.
bool StillExpected(FileOperations& files, FileOperations::Handle held, const WritePlan& plan,
                   FileIdentity& found) {
    found = FileIdentity();
    found.known = true;
    FileStatus status;
    // The held file is asked through its handle and not by its name, so the answer concerns the
    // very file that is locked.
    if (held != FileOperations::kNoHandle) {
        if (!files.Identify(held, status))
            return false;
        status.exists = true;
    } else if (!files.Examine(plan.target, status)) {
        return false;
    }
    TakeEntry(status, found);
    // If either one is missing, they agree only when both are.
    if (!plan.expected->exists || !found.exists)
        return plan.expected->exists == found.exists;
    if (!SameEntry(found, *plan.expected))
        return false;
    // Without the content check the entry decides alone, and a change that keeps size, time and
    // index goes unnoticed; found.checksum keeps its initial value.
    if (!plan.compareContent)
        return true;
    if (!ChecksumOpenFile(files, held, found.checksum))
        return false;
    return found.checksum == plan.expected->checksum;
}

// Held without sharing until it is replaced, so no other program has it
// open while it is written. False when that fails for another reason than
// the file being gone.
bool HoldExisting(FileOperations& files, const std::string& target, const FileStatus& found,
                  OpenFile& existing) {
    // `existing` stays empty, which the later steps take to mean that there is no old file.
    if (!found.exists)
        return true;
    existing.Reset(files.Open(target, OpenMode::HoldExisting));
    // A file that vanished between the examination and this open is no obstacle; the write then
    // goes on as for a new one.
    return existing || files.LastError() == files.Code(StandardError::NotFound);
}

WriteOutcome WriteImageFile(FileOperations& files, WorkMemory& memory, const WritePlan& plan,
                            const FileStatus& found, OpenFile& existing) {
    WriteOutcome outcome;
    const std::string& path = plan.path;
    const std::string folder = PathFolder(plan.target, files.Separators());
    RemoveStaleTemporaries(files, folder);
    Temporary temporary(files, folder);
    if (!temporary) {
        outcome.fault = Fault(kMsgFileOpenFailed, path, files.LastError());
        return outcome;
    }
    outcome.fault = WriteContent(files, memory, path, temporary.Get(), plan.image);
    if (outcome.fault)
        return outcome;
    if (existing && !plan.freshStatus)
        files.KeepStatus(temporary.Get(), plan.target, found);
    if (!temporary.Close()) {
        outcome.fault = Fault(kMsgFileCloseFailed, path, files.LastError());
        return outcome;
    }
    if (plan.expected &&
        !StillExpected(files, existing ? existing.Get() : FileOperations::kNoHandle, plan,
                       outcome.identity)) {
        outcome.changedOutside = true;
        return outcome;
    }
    if (existing)
        existing.Close();
    FileStatus now;
    if (plan.mustCreate && files.Examine(plan.target, now) && now.exists) {
        outcome.fault = Fault(kMsgFileOpenFailed, path, files.Code(StandardError::AccessDenied));
        return outcome;
    }
    if (!files.Replace(temporary.Path(), plan.target)) {
        const uint32_t code = files.LastError();
        outcome.fault = FaultWithTexts(kMsgRenameFailed, temporary.Path(),
                                       path + " (" + files.ReplaceName() + ")", code);
        return outcome;
    }
    temporary.Keep();
    if (found.exists)
        files.RestoreStatus(plan.target, found);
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

// A protected document: sealed whole into the image with a new nonce, then
// written like any other; a failure counts records after the header and
// the record count.
WriteOutcome WriteProtected(FileOperations& files, WorkMemory& memory, const WriteRequest& request,
                            const WritePlan& plan, const FileStatus& found, OpenFile& existing) {
    WriteOutcome outcome;
    const size_t size = ProtectedDocumentSize(request.count);
    Area image(memory, WorkUse::WriteImage, size);
    if (!image) {
        outcome.fault = Fault(kMsgNoMemory, "Temporary Buffer", size);
        return outcome;
    }
    if (!SealProtected(*request.key, request.records, request.count, request.random,
                       request.randomContext, image.Bytes(), size)) {
        outcome.fault = Fault(IDS_PROTECTED_FAILED, plan.path);
        return outcome;
    }
    constexpr size_t kHead = kProtectedHeaderSize + kProtectedCountSize;
    WritePlan sealed = plan;
    sealed.image =
        Image{image.Bytes(), kHead, image.Bytes() + kHead, size - kHead, kWideRecordSize};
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
        outcome.fault = Fault(kMsgNoMemory, "Temporary Buffer", areaSize);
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
        outcome.fault = FaultWithTexts(TextProblemMessage(problem.text.fault), path,
                                       std::string(name), request.classic.codePage);
        outcome.fault.problem = problem;
        return outcome;
    }
    if (request.mustCreate) {
        FileStatus there;
        if (files.Examine(path, there) && there.exists) {
            outcome.fault =
                Fault(kMsgFileOpenFailed, path, files.Code(StandardError::AccessDenied));
            return outcome;
        }
    } else if (!BackupDocumentFile(files, path) && request.requireBackup) {
        outcome.fault = FaultWithTexts(kMsgFileCreateFailed, BackupPath(path, files.Separators()),
                                       path, files.LastError());
        return outcome;
    }
    // A file marked read-only is not replaced. A link is followed, here and
    // by the hold, to the file itself.
    FileStatus found;
    if (!files.Examine(path, found))
        found = FileStatus{};
    if (found.exists && (found.readOnly || found.directory)) {
        outcome.fault = Fault(kMsgFileOpenFailed, path, files.Code(StandardError::AccessDenied));
        return outcome;
    }
    OpenFile existing(files, FileOperations::kNoHandle);
    if (!HoldExisting(files, path, found, existing)) {
        outcome.fault = Fault(kMsgFileOpenFailed, path, files.LastError());
        return outcome;
    }
    // The temporary file goes beside the real file, so that a link stays a
    // link.
    const std::string target = files.FinalPath(path, existing.Get());
    const WritePlan plan{path,
                         target,
                         Image{},
                         request.expected.known ? &request.expected : nullptr,
                         request.compareContent,
                         request.mustCreate,
                         false};
    if (protect)
        return WriteProtected(files, memory, request, plan, found, existing);
    DocumentHeader& header = *request.header;
    BuildHeader(header, request.count);
    // The records in memory stay plain text; the enciphered copy is wiped
    // when the write ends.
    if (areaSize)
        RecordCipher(area.Bytes(), areaSize, header.PasswordDigest, CipherDirection::Encipher);
    WritePlan classic = plan;
    classic.image = Image{reinterpret_cast<const unsigned char*>(&header), sizeof header,
                          area.Bytes(), areaSize, sizeof(ClassicAccountRecord)};
    return WriteImageFile(files, memory, classic, found, existing);
}

namespace {

// A device or a pipe is written in place: a file renamed over it would
// replace /dev/null or the pipe's name with a plain file of the text.
StoreFault WriteThroughSpecialFile(FileOperations& files, const std::string& path,
                                   const std::string& target, const unsigned char* bytes,
                                   size_t size) {
    // Written straight through, without a temporary file, rewinding or reading back, since a pipe
    // allows none of that. A failure can therefore leave part of the bytes delivered.
    OpenFile file(files, files.Open(target, OpenMode::WriteThrough));
    if (!file)
        return Fault(kMsgFileOpenFailed, path, files.LastError());
    const Transfer put = WriteExactly(files, file.Get(), bytes, size);
    if (!put.complete)
        return Fault(kMsgHeaderWriteFailed, path, put.code);
    if (!file.Close())
        return Fault(kMsgFileCloseFailed, path, files.LastError());
    return {};
}

} // namespace

StoreFault WriteWholeFile(FileOperations& files, WorkMemory& memory, const std::string& path,
                          const unsigned char* bytes, size_t size) {
    const std::string target = files.FinalPath(path);
    FileStatus found;
    if (!files.Examine(target, found))
        found = FileStatus{};
    if (found.exists && found.special)
        return WriteThroughSpecialFile(files, path, target, bytes, size);
    if (found.exists && (found.readOnly || found.directory))
        return Fault(kMsgFileOpenFailed, path, files.Code(StandardError::AccessDenied));
    OpenFile existing(files, FileOperations::kNoHandle);
    if (!HoldExisting(files, target, found, existing))
        return Fault(kMsgFileOpenFailed, path, files.LastError());
    const Image image{bytes, size, nullptr, 0, 1};
    const WritePlan plan{path, target, image, nullptr, false, false, true};
    return WriteImageFile(files, memory, plan, found, existing).fault;
}
