// Argon2id and AES-256-GCM through libgcrypt. The library is set up at the
// first call here, never at start-up: a program that reads only classic
// documents pays nothing for it.
#pragma once
#include <cstddef>
#include <cstdint>

struct gcry_cipher_handle;

// Whether the library has been set up in this process (sets nothing up).
bool CryptoLibraryReady();
// Sets the library up once, for any of its users in the process; false when
// it is not the version built against.
bool EnsureCryptoLibrary();

struct Argon2idInput {
    const unsigned char* password;
    size_t passwordLength;
    const unsigned char* salt;
    size_t saltLength;
    const unsigned char* secret; // null for none
    size_t secretLength;
    const unsigned char* associated; // null for none
    size_t associatedLength;
    uint32_t memoryKiB;
    uint32_t iterations;
    uint32_t parallelism;
};

enum class KdfStatus { Ok, OutOfMemory, Failed };

// Argon2id, version 0x13, lanes computed one after another on this thread.
KdfStatus Argon2id(const Argon2idInput& input, unsigned char* out, size_t outLength);

constexpr size_t kAesKeySize = 32;
constexpr size_t kGcmNonceSize = 12;
constexpr size_t kGcmTagSize = 16;

// One AES-256-GCM message: Start, the data in order in as many pieces as
// suit the caller (the last one marked), then the tag. The key schedule is
// wiped when the object goes.
class AesGcm {
  public:
    AesGcm() = default;
    ~AesGcm();
    AesGcm(const AesGcm&) = delete;
    AesGcm& operator=(const AesGcm&) = delete;

    bool Start(const unsigned char* key, const unsigned char* nonce, const void* associated,
               size_t associatedLength);
    // `in` and `out` may be the same area.
    bool Encrypt(const void* in, void* out, size_t length, bool last);
    bool Decrypt(const void* in, void* out, size_t length, bool last);
    bool Tag(unsigned char* tag);
    // In constant time; false for a tag that does not match.
    bool CheckTag(const unsigned char* tag);

  private:
    gcry_cipher_handle* handle_ = nullptr;
};
