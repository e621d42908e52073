/*
 * Turns the text of a note, a URI or a bare secret into a key, and a key and a time into the
 * digits to type. A search through the notes picks one line and hands it to the key parser, which
 * either reads the parameters of a URI or takes the whole text as base32. Parsing enforces the
 * ranges of digits and period that the code computation relies on without checking them again. The
 * computation needs libgcrypt set up and does that itself if nothing has yet.
 */
#include "cli/totp.h"

#include <gcrypt.h>

#include <cctype>
#include <cstring>

namespace {

// Collects 5 bits per character and puts out a byte whenever 8 are there. "MY" is 12 and 24: the
// buffer becomes 12 * 32 + 24 = 408 with 10 bits, so 408 >> 2 = 102 goes out, and the 2 bits left
// over at the end are dropped. Padding, blanks and hyphens are skipped wherever they stand. A text
// that yields no whole byte, such as a single letter, is refused.
bool DecodeBase32(std::string_view text, SecretBytes& out) {
    out.clear();
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=' || c == ' ' || c == '-')
            continue;
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        int value;
        if (upper >= 'A' && upper <= 'Z')
            value = upper - 'A';
        else if (upper >= '2' && upper <= '7')
            value = upper - '2' + 26;
        else
            return false;
        // Bits already put out are shifted off the top in time; at most 12 are ever pending, so 32
        // bits are enough.
        buffer = (buffer << 5) | static_cast<uint32_t>(value);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    return !out.empty();
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A '%' without two hex digits after it stays as it is, and so does '+', which is not read as a
// blank.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            // Both digits were checked above, so stoi cannot throw here.
            out.push_back(
                static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Six digits at most, so n cannot overflow before the range is checked. `value` is written only on
// success and otherwise keeps what it held.
bool Number(std::string_view text, unsigned low, unsigned high, unsigned& value) {
    if (text.empty() || text.size() > 6)
        return false;
    unsigned n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    if (n < low || n > high)
        return false;
    value = n;
    return true;
}

// Reads the parameters after '?' in any order; the label before it and unknown names are ignored.
// A parameter given twice counts with its last value, and those not given keep the defaults of
// TotpKey. On failure the key may be partly filled.
bool ParseUri(std::string_view uri, TotpKey& key, std::string& error) {
    const size_t query = uri.find('?');
    if (!EqualsIgnoringCase(uri.substr(0, 15), "otpauth://totp/")) {
        error = "only otpauth://totp/ keys give a code (HOTP counters are not kept)";
        return false;
    }
    if (query == std::string_view::npos) {
        error = "the otpauth URI has no secret";
        return false;
    }
    bool secret = false;
    // After the last pair `start` is uri.size() + 1, which ends the loop. A URI that ends in '&'
    // or '?' gives one more, empty pair, whose name matches nothing.
    for (size_t start = query + 1; start <= uri.size();) {
        size_t end = uri.find('&', start);
        end = end == std::string_view::npos ? uri.size() : end;
        const std::string_view pair = uri.substr(start, end - start);
        const size_t equals = pair.find('=');
        // Without '=' the whole pair is the name and the value is empty, which each of the four
        // known parameters refuses.
        const std::string_view name = pair.substr(0, equals);
        const std::string value = equals == std::string_view::npos
                                      ? std::string()
                                      : PercentDecoded(pair.substr(equals + 1));
        if (EqualsIgnoringCase(name, "secret")) {
            if (!DecodeBase32(value, key.secret)) {
                error = "the secret is not base32";
                return false;
            }
            secret = true;
        } else if (EqualsIgnoringCase(name, "algorithm")) {
            if (EqualsIgnoringCase(value, "SHA1"))
                key.hash = TotpHash::Sha1;
            else if (EqualsIgnoringCase(value, "SHA256"))
                key.hash = TotpHash::Sha256;
            else if (EqualsIgnoringCase(value, "SHA512"))
                key.hash = TotpHash::Sha512;
            else {
                error = "algorithm " + value + " is none of SHA1, SHA256 and SHA512";
                return false;
            }
        } else if (EqualsIgnoringCase(name, "digits")) {
            if (!Number(value, 6, 8, key.digits)) {
                error = "digits must be 6 to 8";
                return false;
            }
        } else if (EqualsIgnoringCase(name, "period")) {
            // Zero must stay out: TotpCode divides by the period.
            if (!Number(value, 1, 86400, key.period)) {
                error = "the period must be 1 to 86400 seconds";
                return false;
            }
        }
        start = end + 1;
    }
    if (!secret)
        error = "the otpauth URI has no secret";
    return secret;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

} // namespace

// The key is reset first, so that a bare secret gets SHA-1, 6 digits and 30 seconds, and nothing
// of an earlier key remains.
bool ParseTotpKey(std::string_view text, TotpKey& key, std::string& error) {
    key = TotpKey();
    text = Trimmed(text);
    if (EqualsIgnoringCase(text.substr(0, 10), "otpauth://"))
        return ParseUri(text, key, error);
    if (!DecodeBase32(text, key.secret)) {
        error = "neither an otpauth:// URI nor a base32 secret";
        return false;
    }
    return true;
}

// A labelled line wins over a bare URI, even one further up: the URI is only remembered until all
// lines are read. The first labelled line decides, so if its key does not parse, that error is
// returned and no later line is tried. Trimming also takes off the CR of a CR LF line end.
bool FindTotpKey(std::string_view notes, TotpKey& key, std::string& error) {
    constexpr std::string_view labels[] = {"TOTP:", "otp:", "login_totp:", "OTPAuth:"};
    std::string_view uriLine;
    for (size_t start = 0; start < notes.size();) {
        size_t end = notes.find('\n', start);
        end = end == std::string_view::npos ? notes.size() : end;
        const std::string_view line = Trimmed(notes.substr(start, end - start));
        // "otpauth:" is a URI's scheme, not the label of one.
        if (EqualsIgnoringCase(line.substr(0, 10), "otpauth://")) {
            if (uriLine.empty())
                uriLine = line;
        } else {
            for (std::string_view label : labels)
                if (EqualsIgnoringCase(line.substr(0, label.size()), label))
                    return ParseTotpKey(line.substr(label.size()), key, error);
        }
        start = end + 1;
    }
    if (!uriLine.empty())
        return ParseTotpKey(uriLine, key, error);
    error = "no TOTP key in the notes (a \"TOTP:\" line or an otpauth:// URI)";
    return false;
}

std::string TotpCode(const TotpKey& key, uint64_t now) {
    const int algorithm = key.hash == TotpHash::Sha1     ? GCRY_MD_SHA1
                          : key.hash == TotpHash::Sha256 ? GCRY_MD_SHA256
                                                         : GCRY_MD_SHA512;
    if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
        // Set up as the store sets it up, should a code come before any document key.
        if (!gcry_check_version(GCRYPT_VERSION))
            return {};
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    }
    gcry_md_hd_t hd = nullptr;
    if (gcry_md_open(&hd, algorithm, GCRY_MD_FLAG_HMAC) != 0)
        return {};
    // Every moment of one period gives the same counter: with 30 seconds, 30 to 59 all give 1.
    const uint64_t counter = now / key.period;
    unsigned char message[8];
    // The counter is hashed as 8 bytes, the highest first, whatever the byte order of the machine.
    for (int i = 0; i < 8; ++i)
        message[i] = static_cast<unsigned char>(counter >> (56 - 8 * i));
    std::string code;
    if (gcry_md_setkey(hd, key.secret.data(), key.secret.size()) == 0) {
        gcry_md_write(hd, message, sizeof message);
        const unsigned char* mac = gcry_md_read(hd, algorithm);
        const unsigned length = gcry_md_get_algo_dlen(algorithm);
        // The offset is at most 15, so the four bytes read end at index 18 or before, within the
        // 20 asked for here.
        if (mac && length >= 20) {
            // RFC 4226's dynamic truncation.
            const unsigned offset = mac[length - 1] & 0x0F;
            const uint32_t binary = (uint32_t(mac[offset] & 0x7F) << 24) |
                                    (uint32_t(mac[offset + 1]) << 16) |
                                    (uint32_t(mac[offset + 2]) << 8) | uint32_t(mac[offset + 3]);
            // With 8 digits at most the modulus is 100000000, which fits in 32 bits.
            uint32_t modulus = 1;
            for (unsigned i = 0; i < key.digits; ++i)
                modulus *= 10;
            code = std::to_string(binary % modulus);
            // The remainder has no more than key.digits digits, so the count cannot go below zero.
            // 4217 with 6 digits gets two zeros: "004217".
            code.insert(0, key.digits - code.size(), '0');
        }
    }
    // `mac` points into the handle, so the handle is closed only after the code is made.
    gcry_md_close(hd);
    return code;
}
