// The crypto library's own answers where the known-answer tests do not go:
// a cipher that never started or could not, a library another user set up
// first, and the key derivation's memory given back.
#include "document/store/crypto_library.h"

#include <gtest/gtest.h>

#include <gcrypt.h>
#include <malloc.h>

#include <cstdlib>
#include <vector>

namespace {

const std::vector<unsigned char> kKey(kAesKeySize, 0x42), kNonce(kGcmNonceSize, 0x24);

// Every call of a cipher with no handle says no, whatever the pieces.
bool RefusesEverything(AesGcm& gcm) {
    unsigned char data[32] = {}, other[32] = {}, tag[kGcmTagSize] = {};
    for (bool last : {false, true}) {
        if (gcm.Encrypt(data, data, sizeof data, last) ||
            gcm.Encrypt(data, other, sizeof data, last) ||
            gcm.Decrypt(data, data, sizeof data, last) ||
            gcm.Decrypt(data, other, sizeof data, last))
            return false;
    }
    return !gcm.Tag(tag) && !gcm.CheckTag(tag);
}

// In a process of its own, where AES can be turned off: the start fails and
// nothing is sealed after it.
void StartWithAesDisabled() {
    if (!EnsureCryptoLibrary())
        exit(1);
    int aes = GCRY_CIPHER_AES256;
    if (gcry_cipher_ctl(nullptr, GCRYCTL_DISABLE_ALGO, &aes, sizeof aes))
        exit(2);
    AesGcm gcm;
    if (gcm.Start(kKey.data(), kNonce.data(), nullptr, 0))
        exit(3);
    exit(RefusesEverything(gcm) ? 0 : 4);
}

Argon2idInput SmallInput(const std::vector<unsigned char>& password,
                         const std::vector<unsigned char>& salt, uint32_t memoryKiB) {
    return {password.data(),
            password.size(),
            salt.data(),
            salt.size(),
            nullptr,
            0,
            nullptr,
            0,
            memoryKiB,
            1,
            1};
}

// Whether the library's secure pool gives out its memory.
bool SecurePoolInUse() {
    void* bytes = gcry_malloc_secure(16);
    const bool secure = bytes && gcry_is_secure(bytes);
    gcry_free(bytes);
    return secure;
}

// In a process of its own whose host set the library up, with its secure
// pool, before the store first needs it: the store takes it as it is.
void DeriveAfterTheHostSetTheLibraryUp() {
    if (!gcry_check_version(GCRYPT_VERSION))
        exit(1);
    gcry_control(GCRYCTL_INIT_SECMEM, 16384, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    if (!EnsureCryptoLibrary())
        exit(2);
    const std::vector<unsigned char> password(8, 1), salt(16, 2);
    unsigned char out[32];
    if (Argon2id(SmallInput(password, salt, 64), out, sizeof out) != KdfStatus::Ok)
        exit(3);
    exit(SecurePoolInUse() ? 0 : 4);
}

size_t HeapInUse() {
    const struct mallinfo2 now = mallinfo2();
    return now.uordblks + now.hblkhd;
}

} // namespace

TEST(AesGcm, ACipherThatNeverStartedRefusesEveryCall) {
    AesGcm gcm;
    EXPECT_TRUE(RefusesEverything(gcm));
}

TEST(AesGcmDeathTest, AStartTheLibraryRefusesLeavesACipherThatRefusesEveryCall) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartWithAesDisabled(), testing::ExitedWithCode(0), "");
}

TEST(CryptoLibraryDeathTest, ALibrarySetUpByItsHostIsTakenAsItIs) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DeriveAfterTheHostSetTheLibraryUp(), testing::ExitedWithCode(0), "");
}

TEST(CryptoLibrary, SetsTheLibraryUpWithoutItsSecurePool) {
    ASSERT_TRUE(EnsureCryptoLibrary());
    EXPECT_FALSE(SecurePoolInUse());
}

TEST(CryptoLibrary, TheKeyDerivationGivesBackItsWorkingMemoryAndAStartedCipherItsContext) {
    const std::vector<unsigned char> password(8, 1), salt(16, 2);
    unsigned char out[32];
    ASSERT_EQ(Argon2id(SmallInput(password, salt, 8192), out, sizeof out), KdfStatus::Ok);
    const size_t before = HeapInUse();
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(Argon2id(SmallInput(password, salt, 8192), out, sizeof out), KdfStatus::Ok);
    {
        AesGcm gcm;
        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE(gcm.Start(kKey.data(), kNonce.data(), nullptr, 0));
    }
    // Four derivations of 8 MiB each and 64 contexts would hold far more.
    EXPECT_LT(HeapInUse(), before + 16384);
}
