// Published known answers for the two primitives of the protected format.
// The same file runs natively and under Wine, so both builds of libgcrypt
// (the host's and the static mingw-w64 one) are held to them.
#include "document/store/crypto_library.h"
#include "document/store/protected_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Hex(const std::string& text) {
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// RFC 9106, section 5.3: Argon2id, version 0x13, with a secret and
// associated data of Argon2's own.
TEST(KnownAnswers, Argon2idOfRfc9106) {
    const std::vector<unsigned char> password(32, 0x01), salt(16, 0x02), secret(8, 0x03),
        associated(12, 0x04);
    Argon2idInput input = {password.data(),
                           password.size(),
                           salt.data(),
                           salt.size(),
                           secret.data(),
                           secret.size(),
                           associated.data(),
                           associated.size(),
                           32,
                           3,
                           4};
    unsigned char tag[32];
    ASSERT_EQ(Argon2id(input, tag, sizeof tag), KdfStatus::Ok);
    EXPECT_EQ(std::vector<unsigned char>(tag, tag + 32),
              Hex("0d640df58d78766c08c037a34a8b53c9d01ef0452d75b65eb52520e96b01e659"));
}

// The GCM submission to NIST (McGrew and Viega), test case 16: AES-256, a
// 96-bit IV, 20 bytes of associated data and 60 of plaintext. Each split
// feeds the data in two pieces the way the format does (a 4-byte count,
// then the records) and must give the same bytes as one piece.
TEST(KnownAnswers, Aes256GcmOfTheGcmTestSetInAnyPieces) {
    const auto key = Hex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308");
    const auto plain = Hex("d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
                           "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b39");
    const auto associated = Hex("feedfacedeadbeeffeedfacedeadbeefabaddad2");
    const auto nonce = Hex("cafebabefacedbaddecaf888");
    const auto cipher = Hex("522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
                            "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662");
    const auto tag = Hex("76fc6ece0f4e1768cddf8853bb2d551b");
    for (size_t split : {size_t{0}, size_t{4}, size_t{16}, size_t{59}}) {
        SCOPED_TRACE(split);
        std::vector<unsigned char> out(plain.size());
        unsigned char got[16];
        AesGcm seal;
        ASSERT_TRUE(seal.Start(key.data(), nonce.data(), associated.data(), associated.size()));
        if (split) {
            ASSERT_TRUE(seal.Encrypt(plain.data(), out.data(), split, false));
        }
        ASSERT_TRUE(
            seal.Encrypt(plain.data() + split, out.data() + split, plain.size() - split, true));
        ASSERT_TRUE(seal.Tag(got));
        EXPECT_EQ(out, cipher);
        EXPECT_EQ(std::vector<unsigned char>(got, got + 16), tag);

        // Deciphered in place, and the tag checked.
        AesGcm open;
        ASSERT_TRUE(open.Start(key.data(), nonce.data(), associated.data(), associated.size()));
        if (split) {
            ASSERT_TRUE(open.Decrypt(out.data(), out.data(), split, false));
        }
        ASSERT_TRUE(open.Decrypt(out.data() + split, out.data() + split, out.size() - split, true));
        EXPECT_EQ(out, plain);
        EXPECT_TRUE(open.CheckTag(tag.data()));
    }
}

TEST(KnownAnswers, AChangedTagOrAssociatedByteFailsTheCheck) {
    const std::vector<unsigned char> key(32, 0x11), nonce(12, 0x22), plain(40, 0x33);
    std::vector<unsigned char> associated(20, 0x44), sealed(plain.size());
    unsigned char tag[16];
    AesGcm seal;
    ASSERT_TRUE(seal.Start(key.data(), nonce.data(), associated.data(), associated.size()));
    ASSERT_TRUE(seal.Encrypt(plain.data(), sealed.data(), plain.size(), true));
    ASSERT_TRUE(seal.Tag(tag));
    for (int change = 0; change < 2; ++change) {
        std::vector<unsigned char> a = associated, out(sealed.size());
        unsigned char t[16];
        std::copy(tag, tag + 16, t);
        (change == 0 ? t[15] : a[0]) ^= 0x01;
        AesGcm open;
        ASSERT_TRUE(open.Start(key.data(), nonce.data(), a.data(), a.size()));
        ASSERT_TRUE(open.Decrypt(sealed.data(), out.data(), out.size(), true));
        EXPECT_FALSE(open.CheckTag(t)) << change;
    }
}

// The format's own key from the smallest parameters a reader accepts, no
// secret and no associated data; the answer is the reference
// implementation's (argon2 -id -t 1 -k 8192 -p 1 -l 32).
TEST(KnownAnswers, TheSmallestDocumentKeyIsTheReferenceImplementations) {
    const std::string password = "Golden Key 1";
    const std::string salt = "0123456789abcdefghijklmnopqrstuv";
    ASSERT_EQ(salt.size(), kProtectedSaltSize);
    ProtectedKey key;
    ASSERT_EQ(DeriveProtectedKey(reinterpret_cast<const unsigned char*>(password.data()),
                                 password.size(), kMinKdfParameters,
                                 reinterpret_cast<const unsigned char*>(salt.data()), key),
              KeyResult::Ok);
    ASSERT_TRUE(key.Valid());
    EXPECT_EQ(std::vector<unsigned char>(key.Bytes(), key.Bytes() + kProtectedKeySize),
              Hex("cb5e925f84f964b94f4746d1a09b6e2d1a5be352d94afa97ae114b4960d11ead"));
    EXPECT_EQ(key.parameters.memoryKiB, kMinKdfParameters.memoryKiB);
    EXPECT_EQ(std::string(key.salt, key.salt + kProtectedSaltSize), salt);
}

} // namespace
