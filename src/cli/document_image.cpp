#include "cli/document_image.h"

#include "document/cipher.h"
#include "document/document_format.h"

#include <cstring>

RecordTable::RecordTable() : records_(new AccountRecord[MaxRecords]()) {}

RecordTable::~RecordTable() {
    WipeMemory(records_.get(), sizeof(AccountRecord) * MaxRecords);
}

bool RecordTable::Append(const AccountRecord& record) {
    if (count_ >= MaxRecords)
        return false;
    records_[count_++] = record;
    return true;
}

ImageFault OpenDocumentImage(const unsigned char* bytes, size_t size, uint32_t digest,
                             OpenedDocument& document) {
    document.actualSize = size;
    if (size < sizeof(DocumentHeader))
        return ImageFault::NoHeader;
    DocumentHeader header;
    memcpy(&header, bytes, sizeof header);
    document.header = header;
    switch (CheckHeader(header, digest)) {
    case HeaderCheck::BadSignature: return ImageFault::BadSignature;
    case HeaderCheck::WrongPassword: return ImageFault::WrongPassword;
    case HeaderCheck::TooManyRecords: return ImageFault::TooManyRecords;
    case HeaderCheck::Ok: break;
    }
    document.legacy = RecordSizeForVersion(header).legacy;
    document.expectedSize = ExpectedFileSize(header);
    if (size < document.expectedSize)
        return ImageFault::Truncated;
    // Deciphered in a copy: the caller keeps the file's bytes for the backup.
    const size_t areaSize = static_cast<size_t>(document.expectedSize - sizeof header);
    SecretBytes area(bytes + sizeof header, bytes + sizeof header + areaSize);
    DecodeRecordArea(header, area.data(), document.table.Records());
    document.table.SetCount(header.RecordCount);
    return ImageFault::None;
}

SecretBytes BuildDocumentImage(const DocumentHeader& header, uint32_t digest,
                               const RecordTable& table) {
    DocumentHeader written = header;
    BuildHeader(written, table.Count());
    written.PasswordDigest = digest;
    const size_t areaSize = static_cast<size_t>(table.Count()) * sizeof(AccountRecord);
    SecretBytes image(sizeof written + areaSize);
    memcpy(image.data(), &written, sizeof written);
    if (areaSize) {
        memcpy(image.data() + sizeof written, table.Records(), areaSize);
        RecordCipher(image.data() + sizeof written, areaSize, digest, CipherDirection::Encipher);
    }
    return image;
}
