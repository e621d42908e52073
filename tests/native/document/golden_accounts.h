// The accounts and passwords the committed golden documents hold. They are
// made by formula, so that the test and the generator agree without a list.
#pragma once
#include "document/account_document.h"
#include "document/store/protected_format.h"
#include "document/store/record_codec.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Golden documents: tests/golden/<name>.cfy, all under this password.
constexpr const char* kGoldenPassword = "Golden Key 1";
// More records than the key stream's period (70785 bytes) holds.
constexpr uint32_t kGoldenCurrentCount = 72;
constexpr uint32_t kGoldenLegacyCount = 5;

struct LegacyVersion {
    const char* name;
    uint16_t major;
    uint16_t minor;
};
constexpr LegacyVersion kGoldenLegacyVersions[] = {
    {"legacy-1.0", 1, 0},
    {"legacy-2.0", 2, 0},
    {"legacy-3.0", 3, 0},
    {"legacy-3.4", 3, 4},
};

// A text of `length` characters that differs from record to record and field
// to field, bytes 0x20 to 0xFE.
inline std::string GoldenText(uint32_t record, uint32_t field, size_t length) {
    std::string text(length, ' ');
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(0x20 + (record * 31 + field * 7 + i * 13) % 0xDF);
    return text;
}

// Field lengths vary up to the field's width less one; some are empty.
inline size_t GoldenLength(uint32_t record, uint32_t field, size_t width) {
    return (record * 17 + field * 5) % width;
}

inline void CopyGolden(char* field, size_t width, const std::string& text) {
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), text.size() < width ? text.size() : width - 1);
}

// A classic record as the golden classic documents hold it (code page 1252).
inline ClassicAccountRecord GoldenRecord(uint32_t i) {
    ClassicAccountRecord r = {};
    CopyGolden(r.accountName, sizeof r.accountName,
               GoldenText(i, 0, GoldenLength(i, 0, sizeof r.accountName)));
    CopyGolden(r.loginName, sizeof r.loginName,
               GoldenText(i, 1, GoldenLength(i, 1, sizeof r.loginName)));
    CopyGolden(r.password, sizeof r.password,
               GoldenText(i, 2, GoldenLength(i, 2, sizeof r.password)));
    CopyGolden(r.webSite, sizeof r.webSite, GoldenText(i, 3, GoldenLength(i, 3, sizeof r.webSite)));
    CopyGolden(r.comments, sizeof r.comments,
               GoldenText(i, 4, GoldenLength(i, 4, sizeof r.comments)));
    return r;
}

inline LegacyAccountRecord GoldenLegacyRecord(uint32_t i) {
    LegacyAccountRecord r = {};
    CopyGolden(r.accountName, sizeof r.accountName,
               GoldenText(i, 0, GoldenLength(i, 0, sizeof r.accountName)));
    CopyGolden(r.password, sizeof r.password,
               GoldenText(i, 2, GoldenLength(i, 2, sizeof r.password)));
    CopyGolden(r.comments, sizeof r.comments,
               GoldenText(i, 4, GoldenLength(i, 4, sizeof r.comments)));
    CopyGolden(r.loginName, sizeof r.loginName,
               GoldenText(i, 1, GoldenLength(i, 1, sizeof r.loginName)));
    return r;
}

// Passwords of every length 1 to 254: together they reach every entry of
// both digest weight tables that a digest can read.
inline std::string GoldenDigestText(size_t length) {
    std::string text(length, ' ');
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(0x21 + (length * 11 + i * 29) % 0xDE);
    return text;
}

// The same record in memory, its texts in UTF-8.
inline AccountRecord GoldenMemoryRecord(uint32_t i) {
    const ClassicAccountRecord classic = GoldenRecord(i);
    AccountRecord r = {};
    DecodeClassicRecords(&classic, 1, TextCodec{}, &r);
    return r;
}

// Texts in many scripts, one account each field, as a 4.1 document keeps
// them; the password is NFC.
inline AccountRecord GoldenScriptsRecord() {
    AccountRecord r = {};
    std::strcpy(r.accountName, "\xD0\xA1\xD0\xB1\xD0\xB5\xD1\x80\xD0\xB1\xD0\xB0\xD0\xBD\xD0\xBA "
                               "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC "
                               "\xE5\xBE\xAE\xE4\xBF\xA1 \xF0\x9F\x94\x91");
    std::strcpy(r.loginName,
                "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7");
    std::strcpy(r.password,
                "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C-\xE5\xAF\x86\xE7\xA0\x81");
    std::memset(r.webSite, 'w', 300);
    std::memset(r.comments, 'c', 1023);
    return r;
}

// The protected golden documents, under kGoldenPassword with the smallest
// key parameters a reader accepts: tests/golden/protected-4.0.cfy, written
// once by the 4.0 writer, and protected-4.1.cfy, which the writer of the day
// must still give byte for byte.
constexpr const char* kGoldenProtected40Name = "protected-4.0.cfy";
constexpr const char* kGoldenProtectedName = "protected-4.1.cfy";
constexpr uint32_t kGoldenProtected40Count = 3;
constexpr uint32_t kGoldenProtectedCount = 4;

inline std::vector<AccountRecord> GoldenProtectedRecords() {
    std::vector<AccountRecord> records;
    for (uint32_t i = 0; i + 1 < kGoldenProtectedCount; ++i)
        records.push_back(GoldenMemoryRecord(i));
    records.push_back(GoldenScriptsRecord());
    return records;
}

// A random source that gives the same bytes every run: 1, 2, 3, ... from
// the first call on, continued by every later call with the same context.
struct GoldenRandom {
    unsigned char next = 1;
};
inline bool GoldenRandomBytes(void* context, unsigned char* out, size_t count) {
    GoldenRandom& random = *static_cast<GoldenRandom*>(context);
    for (size_t i = 0; i < count; ++i)
        out[i] = random.next++;
    return true;
}

// The golden protected document as the format code writes it: the salt
// from the first 32 bytes of a GoldenRandom, the nonce from the next 12.
inline std::vector<unsigned char> GoldenProtectedDocument(ProtectedKey& key) {
    GoldenRandom random;
    const std::string password = kGoldenPassword;
    std::vector<unsigned char> bytes;
    if (DeriveNewProtectedKey(reinterpret_cast<const unsigned char*>(password.data()),
                              password.size(), kMinKdfParameters, GoldenRandomBytes, &random,
                              key) != KeyResult::Ok)
        return bytes;
    const std::vector<AccountRecord> records = GoldenProtectedRecords();
    bytes.resize(ProtectedDocumentSize(kGoldenProtectedCount));
    if (!SealProtected(key, records.data(), kGoldenProtectedCount, GoldenRandomBytes, &random,
                       bytes.data(), bytes.size()))
        bytes.clear();
    return bytes;
}
