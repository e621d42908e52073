#include "document/store/document_read.h"

#include "document/store/cipher.h"
#include "document/store/document_format.h"
#include "document/store/file_steps.h"
#include "document/store/header_in_memory.h"
#include "document/store/password_length.h"

#include <cstring>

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

// The key was derived with this header's salt and parameters.
bool KeyDerivedFor(const ProtectedKey& key, const ProtectedHeader& header) {
    const KdfParameters parameters = HeaderKdfParameters(header);
    return key.Valid() && key.parameters.memoryKiB == parameters.memoryKiB &&
           key.parameters.iterations == parameters.iterations &&
           key.parameters.parallelism == parameters.parallelism &&
           memcmp(key.salt, header.salt, sizeof key.salt) == 0;
}

// A key derivation's failure, or none.
StoreFault KeyFault(KeyResult result, const std::string& path, const ProtectedHeader& header) {
    switch (result) {
    case KeyResult::Ok: return {};
    case KeyResult::OutOfMemory:
        return NoMemoryFault(StoreFailure::KeyNoMemory, uint64_t{header.kdfMemoryKiB} * 1024);
    case KeyResult::RandomFailed:
    case KeyResult::Failed: break;
    }
    return StoreFault::Of(StoreFailure::CipherFailed, path);
}

StoreFault DamagedFault(const std::string& path, ProtectedFault detail) {
    StoreFault fault = StoreFault::Of(StoreFailure::ProtectedDamaged, path);
    fault.detail = detail;
    return fault;
}

StoreFault CodePageFault(const std::string& path, uint32_t codePage) {
    StoreFault fault = StoreFault::Of(StoreFailure::UnknownCodePage, path);
    fault.codePage = codePage;
    return fault;
}

// The rest of the read of a protected document, whose first `got` bytes
// are in the outcome's header: everything that needs no key is checked
// before the key costs anything.
void ReadProtected(FileOperations& files, WorkMemory& memory, const ReadRequest& request,
                   OpenFile& file, size_t got, ReadOutcome& outcome) {
    const std::string& path = request.path;
    outcome.kind = DocumentKind::Protected;
    FileStatus status;
    if (!files.Identify(file.get(), status)) {
        outcome.fault = StoreFault::Of(StoreFailure::StatusFailed, path, files.LastError());
        return;
    }
    if (status.size > ProtectedDocumentSize(kMaxRecords) || status.size < got) {
        outcome.fault = DamagedFault(path, ProtectedFault::WrongFileLength);
        return;
    }
    const size_t size = static_cast<size_t>(status.size);
    // The file's bytes go where a write's image would; no write runs now.
    Area raw(memory, WorkUse::WriteImage, size);
    if (!raw) {
        outcome.fault = NoMemoryFault(StoreFailure::NoMemory, size);
        return;
    }
    memcpy(raw.Bytes(), &outcome.header, got);
    const Transfer rest = ReadExactly(files, file.get(), raw.Bytes() + got, size - got);
    if (!rest.complete) {
        outcome.fault = StoreFault::Of(StoreFailure::ProtectedReadFailed, path, rest.code);
        return;
    }
    ProtectedHeader header;
    const ProtectedFault checked = CheckProtectedHeader(raw.Bytes(), size, &header);
    if (checked != ProtectedFault::None) {
        outcome.fault = DamagedFault(path, checked);
        return;
    }
    // Version 4.0 was keyed by the password in the legacy code page; the
    // key kept for the next write, always 4.1, by its UTF-8 form.
    const bool classicTexts = header.minorVersion == kProtectedClassicMinorVersion;
    if (classicTexts && !CodePageKnown(request.legacy)) {
        outcome.fault = CodePageFault(path, request.legacy.codePage);
        return;
    }
    ProtectedKey local;
    ProtectedKey& kept = request.key ? *request.key : local;
    const size_t room = header.payloadLength - kProtectedCountSize;
    Area staging(memory, WorkUse::ReadStaging, room);
    if (room && !staging) {
        outcome.fault = NoMemoryFault(StoreFailure::NoMemory, room);
        return;
    }
    uint32_t count = 0;
    unsigned char none = 0;
    unsigned char* records = room ? staging.Bytes() : &none;
    ProtectedHeader opened;
    bool sameBytes = true;
    {
        // The key of a 4.0 password whose code page bytes are not its UTF-8:
        // gone before the key kept for the next write is derived.
        ProtectedKey opening;
        if (request.knownKey) {
            // Another salt or other parameters: the password was changed since.
            if (!KeyDerivedFor(*request.knownKey, header) ||
                !CopyProtectedKey(*request.knownKey, kept)) {
                kept.Clear();
                outcome.fault = StoreFault::Of(StoreFailure::WrongPassword, path);
                return;
            }
        } else {
            char converted[kMaxPasswordLength * 4 + 1];
            size_t convertedLength = request.passwordLength;
            const unsigned char* keyed = request.password;
            if (classicTexts) {
                if (!PasswordInCodePage(request, converted, sizeof converted, convertedLength)) {
                    WipeSecret(converted, sizeof converted);
                    outcome.passwordNotInCodePage = true;
                    outcome.fault = StoreFault::Of(StoreFailure::WrongPassword, path);
                    return;
                }
                keyed = reinterpret_cast<const unsigned char*>(converted);
            }
            sameBytes =
                convertedLength == request.passwordLength &&
                (convertedLength == 0 || memcmp(keyed, request.password, convertedLength) == 0);
            const KeyResult derived =
                DeriveProtectedKey(keyed, convertedLength, HeaderKdfParameters(header), header.salt,
                                   sameBytes ? kept : opening);
            WipeSecret(converted, sizeof converted);
            outcome.fault = KeyFault(derived, path, header);
            if (outcome.fault)
                return;
        }
        ProtectedKey& key = sameBytes ? kept : opening;
        switch (OpenProtected(raw.Bytes(), size, key, records, room, count, opened)) {
        case ProtectedFault::None: break;
        // A wrong password and a changed byte alike: nothing is shown of it.
        case ProtectedFault::TagMismatch:
            key.Clear();
            outcome.fault = StoreFault::Of(StoreFailure::WrongPassword, path);
            return;
        case ProtectedFault::Failed:
            key.Clear();
            outcome.fault = StoreFault::Of(StoreFailure::CipherFailed, path);
            return;
        default:
            key.Clear();
            outcome.fault = DamagedFault(path, ProtectedFault::RecordCountMismatch);
            return;
        }
    }
    if (!sameBytes) {
        outcome.fault = KeyFault(DeriveProtectedKey(request.password, request.passwordLength,
                                                    HeaderKdfParameters(header), header.salt, kept),
                                 path, header);
        if (outcome.fault)
            return;
    }
    Checksum sum;
    sum.Add(raw.Bytes(), size);
    if (!file.Close()) {
        kept.Clear();
        outcome.fault = StoreFault::Of(StoreFailure::CloseFailed, path, files.LastError());
        return;
    }
    outcome.header = ProtectedHeaderInMemory(
        opened.minorVersion,
        request.password ? Utf8PasswordDigest(request.password, request.passwordLength)
                         : request.digest,
        count);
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
        outcome.fault = StoreFault::Of(StoreFailure::OpenFailed, path, files.LastError());
        return outcome;
    }
    if (!files.Seek(file.get(), 0)) {
        outcome.fault = StoreFault::Of(StoreFailure::RewindFailed, path, files.LastError());
        return outcome;
    }
    // One read of the header: a failed call is reported as such, a file
    // that ends early is judged by what it holds.
    uint32_t got = 0;
    if (!files.Read(file.get(), &header, sizeof header, got)) {
        outcome.fault = StoreFault::Of(StoreFailure::HeaderReadFailed, path, files.LastError());
        return outcome;
    }
    if (got >= sizeof header.signature && header.signature == kProtectedSignature) {
        ReadProtected(files, memory, request, file, got, outcome);
        return outcome;
    }
    // Whatever its size, a file that does not start with the signature is
    // not a document; only a short one that does is a damaged header.
    if (got < sizeof header.signature || header.signature != kDocumentSignature) {
        outcome.fault = StoreFault::Of(StoreFailure::NotADocument, path);
        return outcome;
    }
    if (got != sizeof header) {
        outcome.fault =
            StoreFault::Of(StoreFailure::HeaderCut, path, files.Code(StandardError::EndOfFile));
        return outcome;
    }
    if (!CodePageKnown(request.legacy)) {
        outcome.fault = CodePageFault(path, request.legacy.codePage);
        return outcome;
    }
    uint32_t digest = request.digest;
    if (request.password &&
        !DigestInCodePage(request.password, request.passwordLength, request.legacy, digest))
        outcome.passwordNotInCodePage = true;
    switch (CheckHeader(header, digest)) {
    case HeaderCheck::BadSignature:
        outcome.fault = StoreFault::Of(StoreFailure::NotADocument, path);
        return outcome;
    case HeaderCheck::WrongPassword:
        outcome.fault = StoreFault::Of(StoreFailure::WrongPassword, path);
        return outcome;
    case HeaderCheck::TooManyRecords:
        outcome.fault = StoreFault::Of(StoreFailure::TooManyRecords, path);
        outcome.fault.records = header.recordCount;
        return outcome;
    case HeaderCheck::Ok: break;
    }
    outcome.texts = request.legacy;
    const RecordSize recordSize = RecordSizeForVersion(header);
    if (recordSize.legacy) {
        if (request.readOnly) {
            outcome.fault = StoreFault::Of(StoreFailure::LegacyReadOnly, path);
            return outcome;
        }
        outcome.legacy = true; // the question comes before anything further
    }
    FileStatus status;
    const uint64_t expected = ExpectedFileSize(header);
    if (files.Identify(file.get(), status) && status.size < expected) {
        outcome.fault = StoreFault::Of(StoreFailure::FileTooShort, path);
        outcome.fault.size = status.size;
        outcome.fault.expected = expected;
        outcome.fault.records = header.recordCount;
        return outcome;
    }
    const size_t areaSize = static_cast<size_t>(header.recordCount) * recordSize.bytes;
    Area staging(memory, WorkUse::ReadStaging, areaSize);
    if (areaSize && !staging) {
        outcome.fault = NoMemoryFault(StoreFailure::NoMemory, areaSize);
        return outcome;
    }
    if (areaSize) {
        const Transfer read = ReadExactly(files, file.get(), staging.Bytes(), areaSize);
        if (!read.complete) {
            outcome.fault = StoreFault::Of(StoreFailure::RecordReadFailed, path, read.code);
            outcome.fault.record = FailedRecord(read.done, recordSize.bytes);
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
        checksumKnown = ChecksumRest(files, file.get(), static_cast<size_t>(expected), sum);
    if (!file.Close()) {
        outcome.fault = StoreFault::Of(StoreFailure::CloseFailed, path, files.LastError());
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
    else if (read.header.recordCount)
        DecodeProtectedRecords(read.protectedHeader, read.staging, read.header.recordCount,
                               read.texts, records);
}
