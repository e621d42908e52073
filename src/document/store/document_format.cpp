/*
 * Derives the layout of a record area from the header's version and converts between stored and
 * usable forms. DecodeRecordArea deciphers the whole area, then either widens legacy records or
 * copies current ones and terminates their texts. It does not test RecordCount itself, so
 * CheckHeader has to have accepted the header first. BuildHeader serves the other direction and
 * prepares a header for writing.
 */
#include "document/store/document_format.h"

#include "document/store/cipher.h"

#include <cstring>

namespace {

// Copies a field that may fill its width without a zero; the copy is
// zero-terminated and cut to fit the destination.
template <size_t From, size_t To> void CopyText(char (&to)[To], const char (&from)[From]) {
    // With From 8 and To 4, "abcdef" becomes "abc" and a zero.
    size_t length = strnlen(from, From);
    if (length > To - 1)
        length = To - 1;
    memcpy(to, from, length);
    memset(to + length, 0, To - length);
}

// The last byte is overwritten even if it held text: one character is lost, but string functions
// stay inside the field.
template <size_t N> void Terminate(char (&field)[N]) {
    field[N - 1] = '\0';
}

void CopyHeaderText(char (&field)[120], const char* text) {
    // Only the text and its zero: the bytes after it keep what they held.
    size_t length = strnlen(text, sizeof field - 1);
    memcpy(field, text, length);
    field[length] = '\0';
}

} // namespace

RecordSize RecordSizeForVersion(const DocumentHeader& header) {
    const uint16_t major = header.MajorVersion;
    const uint16_t minor = header.MinorVersion;
    // So 3.4 is legacy and 3.5 is current; a major version of 0, or of 4 and more, counts as
    // current too.
    if (major == 1 || major == 2 || (major == 3 && minor < 5))
        return {sizeof(LegacyAccountRecord), true};
    return {sizeof(AccountRecord), false};
}

HeaderCheck CheckHeader(const DocumentHeader& header, uint32_t digest) {
    if (header.Signature != kDocumentSignature)
        return HeaderCheck::BadSignature;
    if (header.PasswordDigest != digest)
        return HeaderCheck::WrongPassword;
    // A count of exactly MaxRecords still passes.
    if (header.RecordCount > MaxRecords)
        return HeaderCheck::TooManyRecords;
    return HeaderCheck::Ok;
}

uint64_t ExpectedFileSize(const DocumentHeader& header) {
    // Widened before the multiplication: 4194304 records of 1024 bytes are 2^32 bytes, which would
    // wrap to 0 in 32 bits.
    return sizeof(DocumentHeader) +
           static_cast<uint64_t>(header.RecordCount) * RecordSizeForVersion(header).bytes;
}

void TerminateRecordTexts(AccountRecord* records, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        AccountRecord& r = records[i];
        Terminate(r.AccountName);
        Terminate(r.LoginName);
        Terminate(r.Password);
        Terminate(r.WebSite);
        Terminate(r.Comments);
    }
}

void ConvertLegacyRecords(const LegacyAccountRecord* legacy, uint32_t count, AccountRecord* out) {
    for (uint32_t i = 0; i < count; ++i) {
        AccountRecord& r = out[i];
        memset(&r, 0, sizeof r);
        CopyText(r.AccountName, legacy[i].AccountName);
        CopyText(r.LoginName, legacy[i].LoginName);
        CopyText(r.Password, legacy[i].Password);
        CopyText(r.Comments, legacy[i].Comments);
    }
}

void DecodeRecordArea(const DocumentHeader& header, unsigned char* area, AccountRecord* out) {
    if (header.RecordCount == 0)
        return;
    const RecordSize size = RecordSizeForVersion(header);
    // One call for the whole area, because the key stream runs on across records and would start
    // afresh with each further call.
    RecordCipher(area, static_cast<size_t>(header.RecordCount) * size.bytes, header.PasswordDigest,
                 CipherDirection::Decipher);
    if (size.legacy) {
        ConvertLegacyRecords(reinterpret_cast<const LegacyAccountRecord*>(area), header.RecordCount,
                             out);
    } else {
        memcpy(out, area, static_cast<size_t>(header.RecordCount) * sizeof(AccountRecord));
        TerminateRecordTexts(out, header.RecordCount);
    }
}

void BuildHeader(DocumentHeader& header, uint32_t recordCount) {
    // PasswordDigest is not set here; the caller must have filled it in, as it goes into the file
    // and keys the record cipher.
    header.Signature = kDocumentSignature;
    header.RecordCount = recordCount;
    header.MajorVersion = kCurrentMajorVersion;
    header.MinorVersion = kCurrentMinorVersion;
    CopyHeaderText(header.ProductText, kProductText);
    CopyHeaderText(header.NoticeText, kNoticeText);
}
