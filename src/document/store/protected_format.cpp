/*
 * Reads and writes a password-protected document: a header, then an encrypted count and records,
 * then a GCM tag. A key is derived with Argon2id from a password and a salt, and keeps that salt
 * and its cost parameters so that sealing can put them in the header. To read, the header is
 * checked first, the key is derived from the salt and costs it holds, the payload is decrypted and
 * authenticated, and the records are decoded according to the header's minor version. Failures on
 * the way in come back as a fault code, and buffers that held unauthenticated records are wiped.
 */
#include "document/store/protected_format.h"

#include "document/store/document_format.h"
#include "document/store/crypto_library.h"

#include <atomic>
#include <cstring>

// The cipher calls below pass key, nonce and tag as bare pointers, so a size that differed would
// go unnoticed at run time and overrun a buffer.
static_assert(kProtectedKeySize == kAesKeySize);
static_assert(kProtectedNonceSize == kGcmNonceSize);
static_assert(kProtectedTagSize == kGcmTagSize);

namespace {

// Low byte first whatever the machine's own order: 0x0102 is stored as 02 01.
void Put16(unsigned char* at, uint16_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint16_t Get16(const unsigned char* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
uint32_t Get32(const unsigned char* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

bool Within(uint32_t value, uint32_t low, uint32_t high) {
    return value >= low && value <= high;
}

} // namespace

// The struct's offsets are the file's layout: moving or resizing a field changes the format on
// disk. The caller provides kProtectedHeaderSize bytes of room.
void EncodeProtectedHeader(const ProtectedHeader& h, unsigned char* out) {
    Put32(out + offsetof(ProtectedHeader, signature), h.signature);
    Put16(out + offsetof(ProtectedHeader, majorVersion), h.majorVersion);
    Put16(out + offsetof(ProtectedHeader, minorVersion), h.minorVersion);
    Put32(out + offsetof(ProtectedHeader, kdfId), h.kdfId);
    Put32(out + offsetof(ProtectedHeader, kdfMemoryKiB), h.kdfMemoryKiB);
    Put32(out + offsetof(ProtectedHeader, kdfIterations), h.kdfIterations);
    Put32(out + offsetof(ProtectedHeader, kdfParallelism), h.kdfParallelism);
    memcpy(out + offsetof(ProtectedHeader, salt), h.salt, sizeof h.salt);
    Put32(out + offsetof(ProtectedHeader, cipherId), h.cipherId);
    memcpy(out + offsetof(ProtectedHeader, nonce), h.nonce, sizeof h.nonce);
    Put32(out + offsetof(ProtectedHeader, payloadLength), h.payloadLength);
    memcpy(out + offsetof(ProtectedHeader, reserved), h.reserved, sizeof h.reserved);
}

// Takes no length and checks nothing: the caller must already know that a whole header is there.
ProtectedHeader DecodeProtectedHeader(const unsigned char* in) {
    ProtectedHeader h;
    h.signature = Get32(in + offsetof(ProtectedHeader, signature));
    h.majorVersion = Get16(in + offsetof(ProtectedHeader, majorVersion));
    h.minorVersion = Get16(in + offsetof(ProtectedHeader, minorVersion));
    h.kdfId = Get32(in + offsetof(ProtectedHeader, kdfId));
    h.kdfMemoryKiB = Get32(in + offsetof(ProtectedHeader, kdfMemoryKiB));
    h.kdfIterations = Get32(in + offsetof(ProtectedHeader, kdfIterations));
    h.kdfParallelism = Get32(in + offsetof(ProtectedHeader, kdfParallelism));
    memcpy(h.salt, in + offsetof(ProtectedHeader, salt), sizeof h.salt);
    h.cipherId = Get32(in + offsetof(ProtectedHeader, cipherId));
    memcpy(h.nonce, in + offsetof(ProtectedHeader, nonce), sizeof h.nonce);
    h.payloadLength = Get32(in + offsetof(ProtectedHeader, payloadLength));
    memcpy(h.reserved, in + offsetof(ProtectedHeader, reserved), sizeof h.reserved);
    return h;
}

KdfParameters HeaderKdfParameters(const ProtectedHeader& header) {
    return {header.kdfMemoryKiB, header.kdfIterations, header.kdfParallelism};
}

// Both ends are allowed. The same limits apply to reading, deriving and sealing, so costs read
// from a file cannot make Argon2id run beyond the maximum.
bool KdfParametersInBounds(const KdfParameters& p) {
    return Within(p.memoryKiB, kMinKdfParameters.memoryKiB, kMaxKdfParameters.memoryKiB) &&
           Within(p.iterations, kMinKdfParameters.iterations, kMaxKdfParameters.iterations) &&
           Within(p.parallelism, kMinKdfParameters.parallelism, kMaxKdfParameters.parallelism);
}

// The signature is judged before the full length: ten bytes with a foreign signature are
// NotProtected, ten with the right one are TooShort. Once a whole header is there, out is filled
// even if a later check fails.
ProtectedFault CheckProtectedHeader(const unsigned char* bytes, size_t size, ProtectedHeader* out) {
    if (size < sizeof(uint32_t))
        return ProtectedFault::TooShort;
    if (Get32(bytes) != kProtectedSignature)
        return ProtectedFault::NotProtected;
    if (size < kProtectedHeaderSize)
        return ProtectedFault::TooShort;
    const ProtectedHeader header = DecodeProtectedHeader(bytes);
    if (out)
        *out = header;
    if (header.majorVersion != kProtectedMajorVersion ||
        (header.minorVersion != kProtectedMinorVersion &&
         header.minorVersion != kProtectedClassicMinorVersion))
        return ProtectedFault::UnknownVersion;
    if (header.kdfId != kKdfArgon2id)
        return ProtectedFault::UnknownKdf;
    if (header.cipherId != kCipherAes256Gcm)
        return ProtectedFault::UnknownCipher;
    if (!KdfParametersInBounds(HeaderKdfParameters(header)))
        return ProtectedFault::ParametersOutOfBounds;
    // This wraps around when the payload is shorter than the count, which is harmless because the
    // first test below rejects that case before records is used. A payload of the count plus two
    // records passes; one byte more leaves a remainder and fails.
    const uint32_t records = header.payloadLength - kProtectedCountSize;
    const size_t recordSize = ProtectedRecordSize(header.minorVersion);
    if (header.payloadLength < kProtectedCountSize || records % recordSize != 0 ||
        records / recordSize > kMaxRecords)
        return ProtectedFault::BadPayloadLength;
    // An exact match, so both a truncated file and one with bytes after the tag are refused.
    if (size != kProtectedHeaderSize + header.payloadLength + kProtectedTagSize)
        return ProtectedFault::WrongFileLength;
    return ProtectedFault::None;
}

ProtectedKey::ProtectedKey() : block_(kProtectedKeySize) {}

// The block is wiped but kept, so the same object can take another key.
void ProtectedKey::Clear() {
    WipeSecret(block_.data(), block_.size());
    derived_ = false;
    parameters = {};
    memset(salt, 0, sizeof salt);
}

namespace {
// Counts runs of Argon2id, including those that fail; requests refused before it starts are not
// counted.
std::atomic<uint64_t> derivations{0};
} // namespace

uint64_t ProtectedKeyDerivations() {
    return derivations.load();
}

// The target is cleared first, so a failed copy leaves no old key behind. The two must be
// different objects, or the source would be wiped as well.
bool CopyProtectedKey(const ProtectedKey& from, ProtectedKey& to) {
    to.Clear();
    if (!from.Valid() || !to.block_ || to.block_.size() < kProtectedKeySize)
        return false;
    memcpy(to.block_.data(), from.block_.data(), kProtectedKeySize);
    to.parameters = from.parameters;
    memcpy(to.salt, from.salt, sizeof to.salt);
    to.derived_ = true;
    return true;
}

// Neither salt nor parameters may refer to members of key, since clearing it resets both before
// they are used.
KeyResult DeriveProtectedKey(const unsigned char* password, size_t length,
                             const KdfParameters& parameters, const unsigned char* salt,
                             ProtectedKey& key) {
    key.Clear();
    if (!key.block_ || !KdfParametersInBounds(parameters))
        return KeyResult::Failed;
    Argon2idInput input = {};
    input.password = password;
    input.passwordLength = length;
    input.salt = salt;
    input.saltLength = kProtectedSaltSize;
    input.memoryKiB = parameters.memoryKiB;
    input.iterations = parameters.iterations;
    input.parallelism = parameters.parallelism;
    ++derivations;
    // The key was cleared above, and Argon2id writes it only when it succeeds.
    switch (Argon2id(input, key.block_.data(), kProtectedKeySize)) {
    case KdfStatus::Ok: break;
    case KdfStatus::OutOfMemory: return KeyResult::OutOfMemory;
    case KdfStatus::Failed: return KeyResult::Failed;
    }
    key.parameters = parameters;
    memcpy(key.salt, salt, kProtectedSaltSize);
    // Set last, when the key bytes, parameters and salt all belong together.
    key.derived_ = true;
    return KeyResult::Ok;
}

KeyResult DeriveNewProtectedKey(const unsigned char* password, size_t length,
                                const KdfParameters& parameters, ProtectedRandomBytes random,
                                void* context, ProtectedKey& key) {
    unsigned char salt[kProtectedSaltSize];
    // Without the clear, a failed random source would leave the previous key in place for a caller
    // that ignored the result.
    if (!random || !random(context, salt, sizeof salt)) {
        key.Clear();
        return KeyResult::RandomFailed;
    }
    return DeriveProtectedKey(password, length, parameters, salt, key);
}

// Salt, nonce, payload length and reserved bytes stay zero; sealing fills in the first three.
ProtectedHeader NewProtectedHeader(const KdfParameters& parameters, uint16_t minorVersion) {
    ProtectedHeader header = {};
    header.signature = kProtectedSignature;
    header.majorVersion = kProtectedMajorVersion;
    header.minorVersion = minorVersion;
    header.kdfId = kKdfArgon2id;
    header.kdfMemoryKiB = parameters.memoryKiB;
    header.kdfIterations = parameters.iterations;
    header.kdfParallelism = parameters.parallelism;
    header.cipherId = kCipherAes256Gcm;
    return header;
}

// outSize must be the exact document size for count. Arguments that are refused leave out
// untouched; a cipher failure wipes all of it.
bool SealProtected(const ProtectedKey& key, const AccountRecord* records, uint32_t count,
                   ProtectedRandomBytes random, void* context, unsigned char* out, size_t outSize) {
    if (!key.Valid() || !KdfParametersInBounds(key.parameters) || count > kMaxRecords ||
        outSize != ProtectedDocumentSize(count) || (count && !records) || !random)
        return false;
    ProtectedHeader header = NewProtectedHeader(key.parameters);
    memcpy(header.salt, key.salt, sizeof header.salt);
    // A nonce used twice under one key would give the records away, and
    // the key is kept from save to save: every write draws a new one, before
    // any record is written, so that a source that fails leaves none in out.
    if (!random(context, header.nonce, sizeof header.nonce))
        return false;
    // The records are laid out in clear in the output buffer and encrypted in place, which is why
    // a failure below has to wipe it.
    unsigned char* payload = out + kProtectedHeaderSize;
    if (count)
        EncodeWideRecords(records, count, payload + kProtectedCountSize);
    header.payloadLength =
        static_cast<uint32_t>(kProtectedCountSize + size_t{count} * kWideRecordSize);
    // The header must be complete here, payload length included: its encoded bytes are handed to
    // the cipher and covered by the tag, so changing them afterwards would break authentication.
    EncodeProtectedHeader(header, out);

    unsigned char* tag = payload + header.payloadLength;
    Put32(payload, count);
    AesGcm gcm;
    // Count and records are one GCM message in two pieces. The last argument marks the final
    // piece, which is the count itself when there are no records.
    const bool sealed =
        gcm.Start(key.Bytes(), header.nonce, out, kProtectedHeaderSize) &&
        gcm.Encrypt(payload, payload, kProtectedCountSize, count == 0) &&
        (count == 0 || gcm.Encrypt(payload + kProtectedCountSize, payload + kProtectedCountSize,
                                   size_t{count} * kWideRecordSize, true)) &&
        gcm.Tag(tag);
    if (!sealed)
        WipeSecret(out, outSize);
    return sealed;
}

// count stays zero unless everything succeeds. records receives the decrypted but still encoded
// area, and room is its size in bytes.
ProtectedFault OpenProtected(const unsigned char* bytes, size_t size, const ProtectedKey& key,
                             unsigned char* records, size_t room, uint32_t& count,
                             ProtectedHeader& header) {
    count = 0;
    const ProtectedFault fault = CheckProtectedHeader(bytes, size, &header);
    if (fault != ProtectedFault::None)
        return fault;
    // Cannot wrap: the header check has ensured that the payload holds at least the count.
    const size_t area = header.payloadLength - kProtectedCountSize;
    const uint32_t n = static_cast<uint32_t>(area / ProtectedRecordSize(header.minorVersion));
    if (area > room)
        return ProtectedFault::BadPayloadLength;
    if (!key.Valid() || (n && !records))
        return ProtectedFault::Failed;

    const unsigned char* payload = bytes + kProtectedHeaderSize;
    unsigned char stored[kProtectedCountSize];
    AesGcm gcm;
    // Decryption writes to records before the tag can be checked, so nothing there may be used
    // until the tests below have passed.
    bool done = gcm.Start(key.Bytes(), header.nonce, bytes, kProtectedHeaderSize) &&
                gcm.Decrypt(payload, stored, sizeof stored, n == 0) &&
                (n == 0 || gcm.Decrypt(payload + kProtectedCountSize, records, area, true));
    const bool authentic = done && gcm.CheckTag(payload + header.payloadLength);
    const bool agrees = Get32(stored) == n;
    if (!authentic || !agrees) {
        // The count is no secret: the header's payload length gives it.
        if (n)
            WipeSecret(records, area);
        if (!done)
            return ProtectedFault::Failed;
        // A wrong key and altered bytes both show up as TagMismatch. A count that disagrees with
        // the length is reported as such only when the tag holds.
        return authentic ? ProtectedFault::RecordCountMismatch : ProtectedFault::TagMismatch;
    }
    count = n;
    return ProtectedFault::None;
}

// Meant for the area and header that a successful OpenProtected gave. Classic records go through
// the codec and may report a problem; wide ones need no codec and return an empty problem.
RecordProblem DecodeProtectedRecords(const ProtectedHeader& header, const unsigned char* area,
                                     uint32_t count, const TextCodec& codec, AccountRecord* out) {
    if (header.minorVersion == kProtectedClassicMinorVersion)
        return DecodeClassicRecords(reinterpret_cast<const ClassicAccountRecord*>(area), count,
                                    codec, out);
    DecodeWideRecords(area, count, out);
    return {};
}
