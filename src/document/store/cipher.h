// The password digest stored in a document's header and the cipher of its
// record area.
#pragma once
#include <cstddef>
#include <cstdint>

enum class CipherDirection { Encipher, Decipher };

constexpr size_t kDigestKeyTextLength = 44;

// 0 for a missing or empty text. Only the first kMaxPasswordLength
// characters count, so the weight tables are never read past their end.
uint32_t PasswordDigest(const char* text);

// Works in place; the key stream starts afresh at the first byte of every
// call. Enciphering subtracts the key stream, deciphering adds it.
int RecordCipher(void* area, size_t length, uint32_t digest, CipherDirection direction);
// The same from one area into another of the same length (the areas must not
// overlap unless they are the same), as fast as a copy alone.
int RecordCipherCopy(const void* from, void* to, size_t length, uint32_t digest,
                     CipherDirection direction);

// Each byte as "%02X " (three characters a byte), then a terminating zero.
char* FormatHexBytes(const unsigned char* bytes, size_t count, char* output);

// The third key text: kDigestKeyTextLength characters and a zero.
void BuildDigestKeyText(uint32_t digest, char output[kDigestKeyTextLength + 1]);
