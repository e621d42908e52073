#include "document/store/header_in_memory.h"

#include "document/store/protected_format.h"

DocumentHeader ProtectedHeaderInMemory(uint16_t minorVersion, uint32_t digest, uint32_t count) {
    DocumentHeader header = {};
    header.Signature = kProtectedSignature;
    header.MajorVersion = kProtectedMajorVersion;
    header.MinorVersion = minorVersion;
    header.PasswordDigest = digest;
    header.RecordCount = count;
    return header;
}

DocumentHeader ClassicHeaderBase(const DocumentHeader& held) {
    return held.Signature == kProtectedSignature ? DocumentHeader{} : held;
}
