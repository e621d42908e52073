/*
 * Applies the header's rules to a classic document and turns its record area into AccountRecords.
 * The version decides the record size in one place, so that ExpectedFileSize and DecodeRecordArea
 * agree on the layout. The functions work on memory the caller owns and do no file access.
 */
#include "document/store/document_format.h"

#include "document/store/cipher.h"

#include <cstring>

namespace {

void CopyHeaderText(char (&field)[120], const char* text) {
    // Only the text and its zero: the bytes after it keep what they held.
    size_t length = strnlen(text, sizeof field - 1);
    memcpy(field, text, length);
    field[length] = '\0';
}

} // namespace

RecordSize RecordSizeForVersion(const DocumentHeader& header) {
    const uint16_t major = header.majorVersion;
    const uint16_t minor = header.minorVersion;
    // Version 3.4 is legacy and 3.5 is not; a major version of 0 or above 3 also takes the classic
    // size.
    if (major == 1 || major == 2 || (major == 3 && minor < 5))
        return {sizeof(LegacyAccountRecord), true};
    return {sizeof(ClassicAccountRecord), false};
}

HeaderCheck CheckHeader(const DocumentHeader& header, uint32_t digest) {
    if (header.signature != kDocumentSignature)
        return HeaderCheck::BadSignature;
    if (header.passwordDigest != digest)
        return HeaderCheck::WrongPassword;
    if (header.recordCount > kMaxRecords)
        return HeaderCheck::TooManyRecords;
    return HeaderCheck::Ok;
}

uint64_t ExpectedFileSize(const DocumentHeader& header) {
    // Widened before multiplying: 4194304 records of 1024 bytes are 2^32, which would come out as
    // 0 in 32 bits.
    return sizeof(DocumentHeader) +
           static_cast<uint64_t>(header.recordCount) * RecordSizeForVersion(header).bytes;
}

RecordProblem DecodeRecordArea(const DocumentHeader& header, unsigned char* area,
                               const TextCodec& codec, AccountRecord* out) {
    if (header.recordCount == 0)
        return {};
    const RecordSize size = RecordSizeForVersion(header);
    // The whole area goes through in one call, since each call starts the key stream afresh. The
    // area is changed for good: a second decode of it would add the stream twice.
    RecordCipher(area, static_cast<size_t>(header.recordCount) * size.bytes, header.passwordDigest,
                 CipherDirection::Decipher);
    if (size.legacy)
        return DecodeLegacyRecords(reinterpret_cast<const LegacyAccountRecord*>(area),
                                   header.recordCount, codec, out);
    return DecodeClassicRecords(reinterpret_cast<const ClassicAccountRecord*>(area),
                                header.recordCount, codec, out);
}

// Leaves passwordDigest as it stands, so the caller must have set it to the digest the records are
// enciphered with.
void BuildHeader(DocumentHeader& header, uint32_t recordCount) {
    header.signature = kDocumentSignature;
    header.recordCount = recordCount;
    header.majorVersion = kCurrentMajorVersion;
    header.minorVersion = kCurrentMinorVersion;
    CopyHeaderText(header.productText, kProductText);
    CopyHeaderText(header.noticeText, kNoticeText);
}
