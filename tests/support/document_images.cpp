/*
 * Lays the header down in clear and the records behind it, enciphered in place in the result, so
 * the caller's own area stays unchanged.
 */
#include "support/document_images.h"

#include "document/store/cipher.h"

#include <cstring>

std::vector<unsigned char> EncipheredDocument(const DocumentHeader& header, const void* area,
                                              size_t size) {
    std::vector<unsigned char> bytes(sizeof header + size);
    memcpy(bytes.data(), &header, sizeof header);
    // With no records, `area` may be null.
    if (size) {
        memcpy(bytes.data() + sizeof header, area, size);
        RecordCipher(bytes.data() + sizeof header, size, header.passwordDigest,
                     CipherDirection::Encipher);
    }
    return bytes;
}
