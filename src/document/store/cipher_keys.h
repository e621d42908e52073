// The fixed data of the password digest and the record cipher.
#pragma once
#include "document/store/password_length.h"

#include <cstddef>
#include <cstdint>

// The digest tables cover the longest password the dialogs deliver.
constexpr size_t kDigestWeightsASize = 2 * kMaxPasswordLength; // indexed by length + position
constexpr size_t kDigestWeightsBSize = kMaxPasswordLength;     // indexed by position
constexpr size_t kCipherKeyALength = 116;
constexpr size_t kCipherKeyBLength = 120;
constexpr uint32_t kDigestKeyMask = 0x40100801u;

extern const char kDigestWeightsA[kDigestWeightsASize + 1];
extern const char kDigestWeightsB[kDigestWeightsBSize + 1];
extern const unsigned char kCipherKeyA[kCipherKeyALength + 1];
extern const unsigned char kCipherKeyB[kCipherKeyBLength + 1];
