// The protected document: a fixed header, then the record count and the
// records enciphered and authenticated with AES-256-GCM under a key that
// Argon2id derives from the password. Every header byte is authenticated
// too. All integers are little-endian on disk.
#pragma once
#include "document/account_document.h"
#include "document/store/record_codec.h"
#include "document/store/secret_block.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t kProtectedSignature = 0x0ABCDEF4u; // F4 DE BC 0A on disk
constexpr uint16_t kProtectedMajorVersion = 4;
// Version 4.0 holds classic records (code page 1252); 4.1, which every
// write makes, wide UTF-8 records.
constexpr uint16_t kProtectedMinorVersion = 1;
constexpr uint16_t kProtectedClassicMinorVersion = 0;
constexpr uint32_t kKdfArgon2id = 1;     // version 0x13
constexpr uint32_t kCipherAes256Gcm = 1; // 96-bit nonce, 128-bit tag

constexpr size_t kProtectedHeaderSize = 96;
constexpr size_t kProtectedSaltSize = 32;
constexpr size_t kProtectedNonceSize = 12;
constexpr size_t kProtectedTagSize = 16;
constexpr size_t kProtectedKeySize = 32;
constexpr size_t kProtectedCountSize = 4; // the payload's RecordCount

struct KdfParameters {
    uint32_t memoryKiB;
    uint32_t iterations;
    uint32_t parallelism;
};

// What a reader accepts before it spends anything on the key.
constexpr KdfParameters kMinKdfParameters = {8 * 1024, 1, 1};
constexpr KdfParameters kMaxKdfParameters = {1024 * 1024, 64, 16};

// What the program writes: at most a quarter of a second on one core of the
// build machine (docs/format.md has the measurements).
constexpr uint32_t kDefaultKdfMemoryKiB = 64 * 1024;
constexpr uint32_t kDefaultKdfIterations = 3;
constexpr uint32_t kDefaultKdfParallelism = 1;
constexpr KdfParameters kDefaultKdfParameters = {kDefaultKdfMemoryKiB, kDefaultKdfIterations,
                                                 kDefaultKdfParallelism};

// The header's fields in the order and at the offsets of the file; encoded
// and decoded field by field, so host order never reaches the disk.
struct ProtectedHeader {
    uint32_t signature;
    uint16_t majorVersion;
    uint16_t minorVersion;
    uint32_t kdfId;
    uint32_t kdfMemoryKiB;
    uint32_t kdfIterations;
    uint32_t kdfParallelism;
    unsigned char salt[kProtectedSaltSize];
    uint32_t cipherId;
    unsigned char nonce[kProtectedNonceSize];
    uint32_t payloadLength;     // 4 + record size x RecordCount
    unsigned char reserved[20]; // written as zeros; authenticated, not read
};

static_assert(sizeof(ProtectedHeader) == kProtectedHeaderSize);
static_assert(offsetof(ProtectedHeader, majorVersion) == 4);
static_assert(offsetof(ProtectedHeader, minorVersion) == 6);
static_assert(offsetof(ProtectedHeader, kdfId) == 8);
static_assert(offsetof(ProtectedHeader, kdfMemoryKiB) == 12);
static_assert(offsetof(ProtectedHeader, kdfIterations) == 16);
static_assert(offsetof(ProtectedHeader, kdfParallelism) == 20);
static_assert(offsetof(ProtectedHeader, salt) == 24);
static_assert(offsetof(ProtectedHeader, cipherId) == 56);
static_assert(offsetof(ProtectedHeader, nonce) == 60);
static_assert(offsetof(ProtectedHeader, payloadLength) == 72);
static_assert(offsetof(ProtectedHeader, reserved) == 76);

// A header as this program writes it (Argon2id, AES-256-GCM), with the salt,
// the nonce and the payload's length left for the writer.
ProtectedHeader NewProtectedHeader(const KdfParameters& parameters,
                                   uint16_t minorVersion = kProtectedMinorVersion);
void EncodeProtectedHeader(const ProtectedHeader& header, unsigned char* out);
ProtectedHeader DecodeProtectedHeader(const unsigned char* bytes);

// The bytes of one record in a protected document of this minor version.
constexpr size_t ProtectedRecordSize(uint16_t minorVersion) {
    return minorVersion == kProtectedClassicMinorVersion ? sizeof(ClassicAccountRecord)
                                                         : kWideRecordSize;
}

// Bytes of a protected document of `count` records, as written.
constexpr size_t ProtectedDocumentSize(uint32_t count,
                                       uint16_t minorVersion = kProtectedMinorVersion) {
    return kProtectedHeaderSize + kProtectedCountSize +
           size_t{count} * ProtectedRecordSize(minorVersion) + kProtectedTagSize;
}

// In the order a reader finds them.
enum class ProtectedFault {
    None,
    TooShort,              // shorter than its header
    NotProtected,          // another signature
    UnknownVersion,        // not 4.0 or 4.1
    UnknownKdf,            // KdfId
    UnknownCipher,         // CipherId
    ParametersOutOfBounds, // memory, iterations or parallelism
    BadPayloadLength,      // not 4 + record size x n with n at most kMaxRecords
    WrongFileLength,       // not header + PayloadLength + tag
    // Only after deciphering:
    TagMismatch,         // a wrong password or any changed byte
    RecordCountMismatch, // authentic, but RecordCount disagrees with PayloadLength
    Failed,              // the library or the key could not be used
};

// Every check that needs no key. `header`, when given, receives the decoded
// header whenever the file is at least a header long.
ProtectedFault CheckProtectedHeader(const unsigned char* bytes, size_t size,
                                    ProtectedHeader* header = nullptr);

KdfParameters HeaderKdfParameters(const ProtectedHeader& header);
bool KdfParametersInBounds(const KdfParameters& parameters);

// Fills `count` bytes at `out`; false when the source failed. The shape of
// the program's other random sources.
using ProtectedRandomBytes = bool (*)(void* context, unsigned char* out, size_t count);

enum class KeyResult { Ok, OutOfMemory, RandomFailed, Failed };

// The key of one protected document with the salt and parameters it was
// derived with, which its next write stores. The key lives in a page of its
// own (SecretBlock), wiped when the object goes or is cleared.
class ProtectedKey {
  public:
    ProtectedKey();
    bool Valid() const { return static_cast<bool>(block_) && derived_; }
    const unsigned char* Bytes() const { return block_.data(); }
    unsigned char* Bytes() { return block_.data(); }
    const SecretBlock& Block() const { return block_; }
    void Clear();

    KdfParameters parameters = {};
    unsigned char salt[kProtectedSaltSize] = {};

  private:
    friend KeyResult DeriveProtectedKey(const unsigned char*, size_t, const KdfParameters&,
                                        const unsigned char*, ProtectedKey&);
    friend bool CopyProtectedKey(const ProtectedKey&, ProtectedKey&);
    SecretBlock block_;
    bool derived_ = false;
};

// The key for an existing document, from its header's parameters and salt.
// `password` is the access password's bytes (UTF-8 in normal form C for
// 4.1, code page 1252 for 4.0; no terminating zero). Parameters out of
// bounds are refused (Failed).
KeyResult DeriveProtectedKey(const unsigned char* password, size_t length,
                             const KdfParameters& parameters, const unsigned char* salt,
                             ProtectedKey& key);

// A second holder of a valid key, in a page of its own: for a caller that
// keeps one key over many reads of the same document. False, with `to`
// cleared, when `from` is not valid or the page is missing.
bool CopyProtectedKey(const ProtectedKey& from, ProtectedKey& to);

// How many keys this process has derived, the slow step: a caller that
// keeps a key shows with it that the step was spared.
uint64_t ProtectedKeyDerivations();

// The key for a password just set or changed: a new salt from `random`.
KeyResult DeriveNewProtectedKey(const unsigned char* password, size_t length,
                                const KdfParameters& parameters, ProtectedRandomBytes random,
                                void* context, ProtectedKey& key);

// Writes the whole document of `count` records into `out` as version 4.1,
// which holds exactly ProtectedDocumentSize(count) bytes, with a new nonce
// from `random`. False (nothing usable in `out`) when the key is not valid,
// the count or size is wrong, or the source or the library fails. A text
// longer than its 4.1 field is cut (CheckWideRecords finds it first).
bool SealProtected(const ProtectedKey& key, const AccountRecord* records, uint32_t count,
                   ProtectedRandomBytes random, void* context, unsigned char* out, size_t outSize);

// Deciphers a whole document's records as they are on disk (classic
// records for 4.0, wide ones for 4.1) into `area` (`room` bytes; a document
// of more is BadPayloadLength) and sets `count` and `header`. Unless it
// returns None, `area` holds nothing of the document (what was deciphered
// is wiped) and `count` is 0.
ProtectedFault OpenProtected(const unsigned char* bytes, size_t size, const ProtectedKey& key,
                             unsigned char* area, size_t room, uint32_t& count,
                             ProtectedHeader& header);

// The deciphered records of OpenProtected into memory; the classic ones of
// 4.0 through `codec`.
RecordProblem DecodeProtectedRecords(const ProtectedHeader& header, const unsigned char* area,
                                     uint32_t count, const TextCodec& codec, AccountRecord* out);
