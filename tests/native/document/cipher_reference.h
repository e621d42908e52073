// The record cipher exactly as its algorithm is written: three indices
// advanced byte by byte. The fast cipher must match it bit for bit.
#pragma once
#include "document/store/cipher.h"
#include "document/store/cipher_keys.h"

#include <cstring>

inline void ReferenceRecordCipher(unsigned char* area, size_t length, uint32_t digest,
                                  CipherDirection direction) {
    char keyC[kDigestKeyTextLength + 1];
    BuildDigestKeyText(digest, keyC);
    const size_t la = strlen(reinterpret_cast<const char*>(kCipherKeyA));
    const size_t lb = strlen(reinterpret_cast<const char*>(kCipherKeyB));
    const size_t lc = strlen(keyC);
    size_t ia = lc, ib = lc / 2, ic = 2 * lc;
    for (size_t i = 0; i < length; ++i) {
        ia = ia < la ? ia + 1 : 0;
        ib = ib < lb ? ib + 1 : 0;
        ic = ic < lc ? ic + 1 : 0;
        unsigned char key =
            kCipherKeyB[ib] | kCipherKeyA[ia] | static_cast<unsigned char>(keyC[ic]);
        area[i] = direction == CipherDirection::Encipher
                      ? static_cast<unsigned char>(area[i] - key)
                      : static_cast<unsigned char>(area[i] + key);
    }
}
