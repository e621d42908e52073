/*
 * Wraps libgcrypt's Argon2id and AES-256-GCM in calls that report failure by their result.
 * Argon2id and AesGcm::Start first go through EnsureCryptoLibrary, whose one answer holds for the
 * process; the other AesGcm methods need the handle Start opened and return false without it.
 */
#include "document/store/crypto_library.h"

#include <gcrypt.h>

bool EnsureCryptoLibrary() {
    // A static local is initialised once even when threads race here. A failure is kept as well,
    // so later calls do not try again.
    static const bool ready = [] {
        // Another user of the library in this process may have finished its set-up, which must not
        // be done twice.
        if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P))
            return true;
        // Gives null when the loaded library is older than the headers built against. It also
        // begins the set-up, so it has to come before the controls below.
        if (!gcry_check_version(GCRYPT_VERSION))
            return false;
        // Keys and records live in the callers' own wiped memory; the
        // library's secure pool would only add a fixed-size heap to set up.
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    return ready;
}

bool CryptoLibraryReady() {
    return gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P) != 0;
}

KdfStatus Argon2id(const Argon2idInput& input, unsigned char* out, size_t outLength) {
    if (!EnsureCryptoLibrary())
        return KdfStatus::Failed;
    // libgcrypt takes these by position: output length, passes, memory, lanes. The length enters
    // the hash, so a shorter output is not the start of a longer one.
    const unsigned long parameters[4] = {static_cast<unsigned long>(outLength), input.iterations,
                                         input.memoryKiB, input.parallelism};
    gcry_kdf_hd_t kdf = nullptr;
    gcry_error_t error =
        gcry_kdf_open(&kdf, GCRY_KDF_ARGON2, GCRY_KDF_ARGON2ID, parameters, 4, input.password,
                      input.passwordLength, input.salt, input.saltLength, input.secret,
                      input.secretLength, input.associated, input.associatedLength);
    // Only a failure to open can come back as OutOfMemory; one in the later steps is Failed
    // whatever its cause.
    if (error)
        return gcry_err_code(error) == GPG_ERR_ENOMEM ? KdfStatus::OutOfMemory : KdfStatus::Failed;
    error = gcry_kdf_compute(kdf, nullptr);
    if (!error)
        error = gcry_kdf_final(kdf, outLength, out);
    // Closing wipes the working memory.
    gcry_kdf_close(kdf);
    return error ? KdfStatus::Failed : KdfStatus::Ok;
}

AesGcm::~AesGcm() {
    // Closing wipes the key schedule.
    if (handle_)
        gcry_cipher_close(handle_);
}

bool AesGcm::Start(const unsigned char* key, const unsigned char* nonce, const void* associated,
                   size_t associatedLength) {
    if (!EnsureCryptoLibrary())
        return false;
    // Starting again drops the earlier message, so one object can serve several in turn.
    if (handle_) {
        gcry_cipher_close(handle_);
        handle_ = nullptr;
    }
    if (gcry_cipher_open(&handle_, GCRY_CIPHER_AES256, GCRY_CIPHER_MODE_GCM, 0)) {
        handle_ = nullptr;
        return false;
    }
    // The order matters: key, then nonce, then associated data, all before the first piece of
    // data. If a step fails, the handle stays open until the next Start or the destructor closes
    // it.
    return !gcry_cipher_setkey(handle_, key, kAesKeySize) &&
           !gcry_cipher_setiv(handle_, nonce, kGcmNonceSize) &&
           !gcry_cipher_authenticate(handle_, associated, associatedLength);
}

bool AesGcm::Encrypt(const void* in, void* out, size_t length, bool last) {
    if (!handle_ || (last && gcry_cipher_final(handle_)))
        return false;
    // A null input of length 0 is how libgcrypt is told to work in place.
    return in == out ? !gcry_cipher_encrypt(handle_, out, length, nullptr, 0)
                     : !gcry_cipher_encrypt(handle_, out, length, in, length);
}

// The text is written to `out` before the tag is checked, so the caller must not act on it until
// CheckTag has returned true.
bool AesGcm::Decrypt(const void* in, void* out, size_t length, bool last) {
    if (!handle_ || (last && gcry_cipher_final(handle_)))
        return false;
    return in == out ? !gcry_cipher_decrypt(handle_, out, length, nullptr, 0)
                     : !gcry_cipher_decrypt(handle_, out, length, in, length);
}

bool AesGcm::Tag(unsigned char* tag) {
    return handle_ && !gcry_cipher_gettag(handle_, tag, kGcmTagSize);
}

bool AesGcm::CheckTag(const unsigned char* tag) {
    return handle_ && !gcry_cipher_checktag(handle_, tag, kGcmTagSize);
}
