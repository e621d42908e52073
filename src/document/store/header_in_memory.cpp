#include "document/store/header_in_memory.h"

#include "document/store/protected_format.h"

DocumentHeader ProtectedHeaderInMemory(uint16_t minorVersion, uint32_t digest, uint32_t count) {
    DocumentHeader header = {};
    header.signature = kProtectedSignature;
    header.majorVersion = kProtectedMajorVersion;
    header.minorVersion = minorVersion;
    header.passwordDigest = digest;
    header.recordCount = count;
    return header;
}

DocumentHeader ClassicHeaderBase(const DocumentHeader& held) {
    return held.signature == kProtectedSignature ? DocumentHeader{} : held;
}
