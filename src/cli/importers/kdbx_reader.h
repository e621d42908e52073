// The outer layers of a KeePass database (KDBX 3.1 and 4.x): the header,
// the composite key, the key derivation, the cipher, the block stream and
// gzip, down to the XML and the key of the inner stream that hides its
// protected values. Every header check comes before the key work.
#pragma once
#include "cli/secret_memory.h"

#include <cstdint>
#include <string>
#include <string_view>

struct KdbxLimits {
    uint64_t mostAesRounds = 1ull << 32;
    uint64_t mostArgon2Memory = 2ull << 30; // bytes
    uint64_t mostArgon2Iterations = 1u << 16;
    uint32_t mostArgon2Lanes = 64;
    size_t mostXml = 256u << 20; // bytes, after gzip
};

// The key parts the user gave; a key file's bytes as read.
struct KdbxKey {
    const SecretString* password = nullptr;
    const SecretBytes* keyFile = nullptr;
};

enum class KdbxFault { None, NotKdbx, Unsupported, Damaged, WrongKey, TooCostly, KeyFile };

struct KdbxHeader {
    uint32_t version = 0; // 0x00030001, 0x00040000, 0x00040001
    int cipher = 0;       // a gcry_cipher_algos value
    bool chacha = false;
    bool gzip = false;
    unsigned char masterSeed[32];
    unsigned char iv[16];
    size_t ivLength = 0;
    // The derivation: AES-KDF, or Argon2 of kind 0 (d) or 2 (id).
    bool aesKdf = false;
    int argon2Kind = 0;
    unsigned char seed[32];
    size_t seedLength = 0;
    uint64_t rounds = 0; // AES rounds, or Argon2 iterations
    uint64_t memory = 0;
    uint32_t lanes = 0;
    // 3.1 only.
    unsigned char streamStart[32];
    SecretBytes innerKey;
    uint32_t innerStream = 0;
    size_t headerLength = 0;
    unsigned char headerHash[32]; // SHA-256 of the header bytes
};

struct KdbxPayload {
    uint32_t version = 0;
    uint32_t innerStream = 0; // 2 Salsa20, 3 ChaCha20
    SecretBytes innerKey;
    unsigned char headerHash[32]; // to compare with the XML's, for 3.1
    SecretString xml;
};

// The header only: false with the fault and a message.
KdbxFault ReadKdbxHeader(std::string_view file, const KdbxLimits& limits, KdbxHeader& header,
                         std::string& error);
// The 32-byte composite key of the parts given.
KdbxFault KdbxCompositeKey(const KdbxKey& key, unsigned char composite[32], std::string& error);
// The derivation the header asks for.
KdbxFault KdbxTransformKey(const KdbxHeader& header, const unsigned char composite[32],
                           unsigned char transformed[32], std::string& error);
// Everything after the key work.
KdbxFault OpenKdbx(std::string_view file, const KdbxHeader& header,
                   const unsigned char transformed[32], const KdbxLimits& limits,
                   KdbxPayload& payload, std::string& error);
// All four in order.
KdbxFault ReadKdbx(std::string_view file, const KdbxKey& key, const KdbxLimits& limits,
                   KdbxPayload& payload, std::string& error);

// Whether the bytes begin as a KeePass 2 database does.
bool LooksLikeKdbx(std::string_view file);
