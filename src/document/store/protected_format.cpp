#include "document/store/protected_format.h"

#include "document/store/document_format.h"
#include "document/store/crypto_library.h"

#include <atomic>
#include <cstring>

static_assert(kProtectedKeySize == kAesKeySize);
static_assert(kProtectedNonceSize == kGcmNonceSize);
static_assert(kProtectedTagSize == kGcmTagSize);

namespace {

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

uint32_t Get32(const unsigned char* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

bool Within(uint32_t value, uint32_t low, uint32_t high) {
    return value >= low && value <= high;
}

} // namespace

void EncodeProtectedHeader(const ProtectedHeader& h, unsigned char* out) {
    Put32(out + offsetof(ProtectedHeader, Signature), h.Signature);
    Put16(out + offsetof(ProtectedHeader, MajorVersion), h.MajorVersion);
    Put16(out + offsetof(ProtectedHeader, MinorVersion), h.MinorVersion);
    Put32(out + offsetof(ProtectedHeader, KdfId), h.KdfId);
    Put32(out + offsetof(ProtectedHeader, KdfMemoryKiB), h.KdfMemoryKiB);
    Put32(out + offsetof(ProtectedHeader, KdfIterations), h.KdfIterations);
    Put32(out + offsetof(ProtectedHeader, KdfParallelism), h.KdfParallelism);
    memcpy(out + offsetof(ProtectedHeader, Salt), h.Salt, sizeof h.Salt);
    Put32(out + offsetof(ProtectedHeader, CipherId), h.CipherId);
    memcpy(out + offsetof(ProtectedHeader, Nonce), h.Nonce, sizeof h.Nonce);
    Put32(out + offsetof(ProtectedHeader, PayloadLength), h.PayloadLength);
    memcpy(out + offsetof(ProtectedHeader, Reserved), h.Reserved, sizeof h.Reserved);
}

ProtectedHeader DecodeProtectedHeader(const unsigned char* in) {
    ProtectedHeader h;
    h.Signature = Get32(in + offsetof(ProtectedHeader, Signature));
    h.MajorVersion = Get16(in + offsetof(ProtectedHeader, MajorVersion));
    h.MinorVersion = Get16(in + offsetof(ProtectedHeader, MinorVersion));
    h.KdfId = Get32(in + offsetof(ProtectedHeader, KdfId));
    h.KdfMemoryKiB = Get32(in + offsetof(ProtectedHeader, KdfMemoryKiB));
    h.KdfIterations = Get32(in + offsetof(ProtectedHeader, KdfIterations));
    h.KdfParallelism = Get32(in + offsetof(ProtectedHeader, KdfParallelism));
    memcpy(h.Salt, in + offsetof(ProtectedHeader, Salt), sizeof h.Salt);
    h.CipherId = Get32(in + offsetof(ProtectedHeader, CipherId));
    memcpy(h.Nonce, in + offsetof(ProtectedHeader, Nonce), sizeof h.Nonce);
    h.PayloadLength = Get32(in + offsetof(ProtectedHeader, PayloadLength));
    memcpy(h.Reserved, in + offsetof(ProtectedHeader, Reserved), sizeof h.Reserved);
    return h;
}

KdfParameters HeaderKdfParameters(const ProtectedHeader& header) {
    return {header.KdfMemoryKiB, header.KdfIterations, header.KdfParallelism};
}

bool KdfParametersInBounds(const KdfParameters& p) {
    return Within(p.MemoryKiB, kMinKdfParameters.MemoryKiB, kMaxKdfParameters.MemoryKiB) &&
           Within(p.Iterations, kMinKdfParameters.Iterations, kMaxKdfParameters.Iterations) &&
           Within(p.Parallelism, kMinKdfParameters.Parallelism, kMaxKdfParameters.Parallelism);
}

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
    if (header.MajorVersion != kProtectedMajorVersion ||
        (header.MinorVersion != kProtectedMinorVersion &&
         header.MinorVersion != kProtectedClassicMinorVersion))
        return ProtectedFault::UnknownVersion;
    if (header.KdfId != kKdfArgon2id)
        return ProtectedFault::UnknownKdf;
    if (header.CipherId != kCipherAes256Gcm)
        return ProtectedFault::UnknownCipher;
    if (!KdfParametersInBounds(HeaderKdfParameters(header)))
        return ProtectedFault::ParametersOutOfBounds;
    const uint32_t records = header.PayloadLength - kProtectedCountSize;
    const size_t recordSize = ProtectedRecordSize(header.MinorVersion);
    if (header.PayloadLength < kProtectedCountSize || records % recordSize != 0 ||
        records / recordSize > MaxRecords)
        return ProtectedFault::BadPayloadLength;
    if (size != kProtectedHeaderSize + header.PayloadLength + kProtectedTagSize)
        return ProtectedFault::WrongFileLength;
    return ProtectedFault::None;
}

ProtectedKey::ProtectedKey() : block_(kProtectedKeySize) {}

void ProtectedKey::Clear() {
    WipeSecret(block_.data(), block_.size());
    derived_ = false;
    Parameters = {};
    memset(Salt, 0, sizeof Salt);
}

namespace {
std::atomic<uint64_t> derivations{0};
} // namespace

uint64_t ProtectedKeyDerivations() {
    return derivations.load();
}

bool CopyProtectedKey(const ProtectedKey& from, ProtectedKey& to) {
    to.Clear();
    if (!from.Valid() || !to.block_ || to.block_.size() < kProtectedKeySize)
        return false;
    memcpy(to.block_.data(), from.block_.data(), kProtectedKeySize);
    to.Parameters = from.Parameters;
    memcpy(to.Salt, from.Salt, sizeof to.Salt);
    to.derived_ = true;
    return true;
}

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
    input.memoryKiB = parameters.MemoryKiB;
    input.iterations = parameters.Iterations;
    input.parallelism = parameters.Parallelism;
    ++derivations;
    switch (Argon2id(input, key.block_.data(), kProtectedKeySize)) {
    case KdfStatus::Ok: break;
    case KdfStatus::OutOfMemory: key.Clear(); return KeyResult::OutOfMemory;
    case KdfStatus::Failed: key.Clear(); return KeyResult::Failed;
    }
    key.Parameters = parameters;
    memcpy(key.Salt, salt, kProtectedSaltSize);
    key.derived_ = true;
    return KeyResult::Ok;
}

KeyResult DeriveNewProtectedKey(const unsigned char* password, size_t length,
                                const KdfParameters& parameters, ProtectedRandomBytes random,
                                void* context, ProtectedKey& key) {
    unsigned char salt[kProtectedSaltSize];
    if (!random || !random(context, salt, sizeof salt)) {
        key.Clear();
        return KeyResult::RandomFailed;
    }
    return DeriveProtectedKey(password, length, parameters, salt, key);
}

bool SealProtected(const ProtectedKey& key, const AccountRecord* records, uint32_t count,
                   ProtectedRandomBytes random, void* context, unsigned char* out, size_t outSize) {
    if (!key.Valid() || !KdfParametersInBounds(key.Parameters) || count > MaxRecords ||
        outSize != ProtectedDocumentSize(count) || (count && !records) || !random)
        return false;
    unsigned char* payload = out + kProtectedHeaderSize;
    if (count)
        EncodeWideRecords(records, count, payload + kProtectedCountSize);
    ProtectedHeader header = {};
    header.Signature = kProtectedSignature;
    header.MajorVersion = kProtectedMajorVersion;
    header.MinorVersion = kProtectedMinorVersion;
    header.KdfId = kKdfArgon2id;
    header.KdfMemoryKiB = key.Parameters.MemoryKiB;
    header.KdfIterations = key.Parameters.Iterations;
    header.KdfParallelism = key.Parameters.Parallelism;
    memcpy(header.Salt, key.Salt, sizeof header.Salt);
    header.CipherId = kCipherAes256Gcm;
    // A nonce used twice under one key would give the records away, and
    // the key is kept from save to save: every write draws a new one.
    if (!random(context, header.Nonce, sizeof header.Nonce))
        return false;
    header.PayloadLength =
        static_cast<uint32_t>(kProtectedCountSize + size_t{count} * kWideRecordSize);
    EncodeProtectedHeader(header, out);

    unsigned char* tag = payload + header.PayloadLength;
    Put32(payload, count);
    AesGcm gcm;
    const bool sealed =
        gcm.Start(key.Bytes(), header.Nonce, out, kProtectedHeaderSize) &&
        gcm.Encrypt(payload, payload, kProtectedCountSize, count == 0) &&
        (count == 0 || gcm.Encrypt(payload + kProtectedCountSize, payload + kProtectedCountSize,
                                   size_t{count} * kWideRecordSize, true)) &&
        gcm.Tag(tag);
    if (!sealed)
        WipeSecret(out, outSize);
    return sealed;
}

ProtectedFault OpenProtected(const unsigned char* bytes, size_t size, const ProtectedKey& key,
                             unsigned char* records, size_t room, uint32_t& count,
                             ProtectedHeader& header) {
    count = 0;
    const ProtectedFault fault = CheckProtectedHeader(bytes, size, &header);
    if (fault != ProtectedFault::None)
        return fault;
    const size_t area = header.PayloadLength - kProtectedCountSize;
    const uint32_t n = static_cast<uint32_t>(area / ProtectedRecordSize(header.MinorVersion));
    if (area > room)
        return ProtectedFault::BadPayloadLength;
    if (!key.Valid() || (n && !records))
        return ProtectedFault::Failed;

    const unsigned char* payload = bytes + kProtectedHeaderSize;
    unsigned char stored[kProtectedCountSize];
    AesGcm gcm;
    bool done = gcm.Start(key.Bytes(), header.Nonce, bytes, kProtectedHeaderSize) &&
                gcm.Decrypt(payload, stored, sizeof stored, n == 0) &&
                (n == 0 || gcm.Decrypt(payload + kProtectedCountSize, records, area, true));
    const bool authentic = done && gcm.CheckTag(payload + header.PayloadLength);
    const bool agrees = Get32(stored) == n;
    if (!authentic || !agrees) {
        if (n)
            WipeSecret(records, area);
        WipeSecret(stored, sizeof stored);
        if (!done)
            return ProtectedFault::Failed;
        return authentic ? ProtectedFault::RecordCountMismatch : ProtectedFault::TagMismatch;
    }
    count = n;
    return ProtectedFault::None;
}

RecordProblem DecodeProtectedRecords(const ProtectedHeader& header, const unsigned char* area,
                                     uint32_t count, const TextCodec& codec, AccountRecord* out) {
    if (header.MinorVersion == kProtectedClassicMinorVersion)
        return DecodeClassicRecords(reinterpret_cast<const ClassicAccountRecord*>(area), count,
                                    codec, out);
    DecodeWideRecords(area, count, out);
    return {};
}
