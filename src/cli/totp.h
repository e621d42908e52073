// Time-based one-time passwords (RFC 6238) from an otpauth:// URI or a
// bare base32 secret, as other keepers export them and the importers
// keep them in the notes ("TOTP: ...").
#pragma once
#include "cli/secret_memory.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class TotpHash { Sha1, Sha256, Sha512 };

struct TotpKey {
    SecretBytes secret;
    TotpHash hash = TotpHash::Sha1;
    unsigned digits = 6;  // 6 to 8
    unsigned period = 30; // seconds
};

// False with a message when the text is no key.
bool ParseTotpKey(std::string_view text, TotpKey& key, std::string& error);

// The key in an account's notes: a "TOTP:" (or "otp:", "login_totp:", "totp:")
// line, or an otpauth:// URI on any line. False when there is none.
bool FindTotpKey(std::string_view notes, TotpKey& key, std::string& error);

// The code for the Unix time `now`, zero-padded to key.digits; empty when
// the hash could not be computed.
std::string TotpCode(const TotpKey& key, uint64_t now);
