/*
 * Turns the bytes of a document file into plain records and a table of records back into file
 * bytes. Opening checks the header before touching the records, then deciphers them in the
 * caller's buffer or into the table; document.records points at whichever holds them. Building
 * works on a copy of the header and enciphers inside the new image, so its inputs stay unchanged.
 */
#include "cli/document_image.h"

#include "document/cipher.h"
#include "document/document_format.h"

#include <cstring>
#include <new>

// Not zeroed: a slot is written whole before it is counted, and the pages
// of slots never used are never touched.
RecordTable::~RecordTable() {
    if (!records_)
        return;
    // Goes by used_, not count_: after a count falls from 10 to 3, slots 3 to 9 still hold old
    // records.
    WipeMemory(records_, sizeof(AccountRecord) * used_);
    FreeSecret(records_, sizeof(AccountRecord) * MaxRecords);
}

AccountRecord* RecordTable::Records() {
    if (!records_) {
        records_ = static_cast<AccountRecord*>(AllocateSecret(sizeof(AccountRecord) * MaxRecords));
        if (!records_)
            throw std::bad_alloc();
    }
    return records_;
}

void RecordTable::SetCount(uint32_t count) {
    // A count above MaxRecords is cut to it without notice. Lowering the count leaves used_ alone.
    count_ = count < MaxRecords ? count : MaxRecords;
    if (count_ > used_)
        used_ = count_;
}

bool RecordTable::Append(const AccountRecord& record) {
    if (count_ >= MaxRecords)
        return false;
    Records()[count_] = record;
    SetCount(count_ + 1);
    return true;
}

ImageFault OpenDocumentImage(unsigned char* bytes, size_t size, uint32_t digest,
                             OpenedDocument& document, bool inPlace) {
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
    // Must follow the record count check, as the size is computed from that count. Extra bytes at
    // the end are accepted.
    if (size < document.expectedSize)
        return ImageFault::Truncated;
    unsigned char* area = bytes + sizeof header;
    // In this branch the records lie in `bytes`, which must outlive the document, and the table
    // stays empty. Legacy files go through the table instead.
    if (inPlace && !document.legacy) {
        // What DecodeRecordArea does, without its copy into a table.
        RecordCipher(area, static_cast<size_t>(header.RecordCount) * sizeof(AccountRecord),
                     header.PasswordDigest, CipherDirection::Decipher);
        AccountRecord* records = reinterpret_cast<AccountRecord*>(area);
        TerminateRecordTexts(records, header.RecordCount);
        document.records = records;
        return ImageFault::None;
    }
    if (inPlace) {
        DecodeRecordArea(header, area, document.table.Records());
    } else {
        // Deciphered in a copy: the caller keeps the file's bytes for the backup.
        const size_t areaSize = static_cast<size_t>(document.expectedSize - sizeof header);
        // Covers just the records the header counts, leaving out extra bytes behind them.
        SecretBytes copy(area, area + areaSize);
        DecodeRecordArea(header, copy.data(), document.table.Records());
    }
    document.table.SetCount(header.RecordCount);
    document.records = document.table.Records();
    return ImageFault::None;
}

SecretBytes BuildDocumentImage(const DocumentHeader& header, uint32_t digest,
                               const RecordTable& table) {
    DocumentHeader written = header;
    BuildHeader(written, table.Count());
    // Stored after BuildHeader so that the given digest stands; the records are enciphered with
    // the same one, which OpenDocumentImage takes from the header to decipher them.
    written.PasswordDigest = digest;
    const size_t areaSize = static_cast<size_t>(table.Count()) * sizeof(AccountRecord);
    SecretBytes image(sizeof written + areaSize);
    memcpy(image.data(), &written, sizeof written);
    // An empty table may never have been allocated, and its Records() would then be null.
    if (areaSize) {
        memcpy(image.data() + sizeof written, table.Records(), areaSize);
        RecordCipher(image.data() + sizeof written, areaSize, digest, CipherDirection::Encipher);
    }
    return image;
}
