// The three access-password dialogs. Their digest comes back; the password
// text leaves the dialog only into a TypedPassword the caller gives, for a
// protected document's key, and every other copy the program made of the
// text is wiped before the dialog ends.
#pragma once
#include <windows.h>

#include <cstdint>

class TypedPassword;
struct TextCodec;

constexpr int64_t kPasswordCancelled = -1;

// The digest of the text entered (0 for an empty entry), or
// kPasswordCancelled. Every 32-bit digest stays distinct from the cancel.
// `typed`, when given, receives the password accepted as UTF-8 in normal
// form C (and is cleared on a cancel). A codec gives a classic document's
// digest in its code page; without one the digest is of the UTF-8, as a
// protected document keeps it.
int64_t AskAccessPassword(HWND owner, TypedPassword* typed = nullptr,
                          const TextCodec* codec = nullptr);

// A new password typed twice, at least 4 characters: its digest, or
// kPasswordCancelled on Cancel or after the third refused attempt. With a
// codec (a classic document) a password its code page cannot hold is
// refused.
int64_t SetAccessPassword(HWND owner, TypedPassword* typed = nullptr,
                          const TextCodec* codec = nullptr);

// The current password (checked against currentDigest) and a new one typed
// twice: the new digest, or kPasswordCancelled as above.
int64_t ChangeAccessPassword(HWND owner, uint32_t currentDigest, TypedPassword* typed = nullptr,
                             const TextCodec* currentCodec = nullptr,
                             const TextCodec* newCodec = nullptr);
