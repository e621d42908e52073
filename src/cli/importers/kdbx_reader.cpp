/*
 * Opens KeePass databases of versions 3 and 4 held in memory and yields their XML, together with
 * the stream and key that still hide the protected values in it. ReadKdbx runs the steps in their
 * needed order: the clear header is parsed and its key work held against the limits, password and
 * key file are hashed into a composite key, the slow derivation transforms it, and OpenKdbx
 * checks, deciphers and unpacks the content. KdbxHeader carries the parameters between the steps,
 * including the header's length and hash, so it has to come from the same file bytes. Failures
 * come back as a KdbxFault with a message.
 */
#include "cli/importers/kdbx_reader.h"

#include "cli/importers/source_table.h"
#include "cli/importers/xml_reader.h"
#include "document/store/crypto_library.h"

#include <gcrypt.h>
#include <zlib.h>

#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kSignature1 = 0x9AA2D903;
constexpr uint32_t kSignature2 = 0xB54BFB67;

constexpr unsigned char kAes256[16] = {0x31, 0xc1, 0xf2, 0xe6, 0xbf, 0x71, 0x43, 0x50,
                                       0xbe, 0x58, 0x05, 0x21, 0x6a, 0xfc, 0x5a, 0xff};
constexpr unsigned char kChaCha20[16] = {0xd6, 0x03, 0x8a, 0x2b, 0x8b, 0x6f, 0x4c, 0xb5,
                                         0xa5, 0x24, 0x33, 0x9a, 0x31, 0xdb, 0xb5, 0x9a};
constexpr unsigned char kTwofish[16] = {0xad, 0x68, 0xf2, 0x9f, 0x57, 0x6f, 0x4b, 0xb9,
                                        0xa3, 0x6a, 0xd4, 0x7a, 0xf9, 0x65, 0x34, 0x6c};
constexpr unsigned char kAesKdf[16] = {0xc9, 0xd9, 0xf3, 0x9a, 0x62, 0x8a, 0x44, 0x60,
                                       0xbf, 0x74, 0x0d, 0x08, 0xc1, 0x8a, 0x4f, 0xea};
// KeePassXC's name for the same AES-KDF in a 4.x file.
constexpr unsigned char kAesKdf4[16] = {0x7c, 0x02, 0xbb, 0x82, 0x79, 0xa7, 0x4a, 0xc0,
                                        0x92, 0x7d, 0x11, 0x4a, 0x00, 0x64, 0x82, 0x38};
constexpr unsigned char kArgon2d[16] = {0xef, 0x63, 0x6d, 0xdf, 0x8c, 0x29, 0x44, 0x4b,
                                        0x91, 0xf7, 0xa9, 0xa4, 0x03, 0xe3, 0x0a, 0x0c};
constexpr unsigned char kArgon2id[16] = {0x9e, 0x29, 0x8b, 0x19, 0x56, 0xdb, 0x47, 0x73,
                                         0xb2, 0x3d, 0xfc, 0x3e, 0xc6, 0xf0, 0xa1, 0xe6};

// These three read little-endian numbers at any alignment, so bytes 01 02 give 0x0201. They check
// no bounds; the caller has to.
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const unsigned char* p) {
    // The top byte is widened before its shift, as a byte of 0x80 or more would reach the sign bit
    // of an int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint64_t U64(const unsigned char* p) {
    return U32(p) | static_cast<uint64_t>(U32(p + 4)) << 32;
}

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Returns the fault it was given, so that a failing check can set its message and leave in one
// statement.
KdbxFault Fail(KdbxFault fault, std::string& error, std::string message) {
    error = std::move(message);
    return fault;
}

struct CipherHandle {
    gcry_cipher_hd_t handle = nullptr;
    ~CipherHandle() {
        if (handle)
            gcry_cipher_close(handle);
    }
};

// The digest that gcry_md_read points to belongs to the handle, so users copy it out before this
// closes.
struct MdHandle {
    gcry_md_hd_t handle = nullptr;
    ~MdHandle() {
        if (handle)
            gcry_md_close(handle);
    }
};

// Through a handle, which the library wipes as it closes: its one-shot hash
// leaves the digest, a key here, in its own stack frame.
void Sha256(const void* data, size_t length, unsigned char out[32]) {
    MdHandle sha;
    // Without a handle the one-shot hash still fills `out`; the function reports nothing, and its
    // callers rely on a digest being there.
    if (gcry_md_open(&sha.handle, GCRY_MD_SHA256, 0)) {
        gcry_md_hash_buffer(GCRY_MD_SHA256, out, data, length);
        return;
    }
    gcry_md_write(sha.handle, data, length);
    memcpy(out, gcry_md_read(sha.handle, GCRY_MD_SHA256), 32);
}

// KDBX 4's variant dictionary, for the derivation's parameters.
KdbxFault ReadKdfParameters(const unsigned char* p, size_t size, const KdbxLimits& limits,
                            KdbxHeader& header, std::string& error) {
    const char* bad = "the key derivation's parameters are damaged";
    // Two version bytes lead, the major one second. Entries follow: a type byte, a four-byte name
    // length, the name, a four-byte value length and the value. An entry "R" with an eight-byte
    // number thus takes 1 + 4 + 1 + 4 + 8 = 18 bytes.
    if (size < 2 || p[1] != 1)
        return Fail(KdbxFault::Damaged, error, bad);
    size_t at = 2;
    bool haveUuid = false, haveSalt = false, haveRounds = false, haveMemory = false,
         haveLanes = false;
    // Version 1.3, which holds when the dictionary has no "V".
    uint32_t argonVersion = 0x13;
    unsigned char uuid[16];
    while (true) {
        if (at >= size)
            return Fail(KdbxFault::Damaged, error, bad);
        const unsigned char type = p[at++];
        if (type == 0)
            break;
        if (size - at < 4)
            return Fail(KdbxFault::Damaged, error, bad);
        const uint32_t nameLength = U32(p + at);
        at += 4;
        // Compared by subtracting from what is left, because a sum with a length from the file
        // could wrap. `at` never passes `size`, so the differences cannot wrap either. The last
        // four bytes asked for are the value's length.
        if (nameLength > size - at || size - at - nameLength < 4)
            return Fail(KdbxFault::Damaged, error, bad);
        const std::string name(reinterpret_cast<const char*>(p + at), nameLength);
        at += nameLength;
        const uint32_t valueLength = U32(p + at);
        at += 4;
        if (valueLength > size - at)
            return Fail(KdbxFault::Damaged, error, bad);
        const unsigned char* value = p + at;
        at += valueLength;
        // A number counts only with both the right type and the right length. Otherwise its name
        // falls through to the last branch and is refused as damage.
        const bool u32 = type == 0x04 && valueLength == 4;
        const bool u64 = type == 0x05 && valueLength == 8;
        if (name == "$UUID" && type == 0x42 && valueLength == 16) {
            memcpy(uuid, value, 16);
            haveUuid = true;
        } else if ((name == "S") && type == 0x42 && valueLength <= sizeof header.seed) {
            memcpy(header.seed, value, valueLength);
            header.seedLength = valueLength;
            haveSalt = true;
        } else if ((name == "R" || name == "I") && u64) {
            // AES-KDF calls its count "R" and Argon2 calls it "I"; both land in rounds, and the
            // UUID decides later how it is used. The entries come in any order, so nothing is
            // judged until the loop is over.
            header.rounds = U64(value);
            haveRounds = true;
        } else if (name == "M" && u64) {
            header.memory = U64(value);
            haveMemory = true;
        } else if (name == "P" && u32) {
            header.lanes = U32(value);
            haveLanes = true;
        } else if (name == "V" && u32) {
            argonVersion = U32(value);
        } else if (name == "K" || name == "A") {
            // Present but empty is accepted, as it changes nothing in the derivation.
            if (valueLength)
                return Fail(KdbxFault::Unsupported, error,
                            "the Argon2 derivation has a secret key or associated data, which "
                            "this reader does not take");
        } else if (name == "R" || name == "I" || name == "M" || name == "P" || name == "V" ||
                   name == "S" || name == "$UUID") {
            // A known name with a wrong type or length ends here, while an unknown name matches no
            // branch and is skipped.
            return Fail(KdbxFault::Damaged, error, bad);
        }
    }
    if (!haveUuid || !haveSalt)
        return Fail(KdbxFault::Damaged, error, bad);
    if (!memcmp(uuid, kAesKdf, 16) || !memcmp(uuid, kAesKdf4, 16)) {
        header.aesKdf = true;
        // The seed serves as an AES-256 key in KdbxTransformKey, which reads exactly 32 bytes of
        // it.
        if (!haveRounds || header.seedLength != 32)
            return Fail(KdbxFault::Damaged, error, bad);
    } else if (!memcmp(uuid, kArgon2d, 16) || !memcmp(uuid, kArgon2id, 16)) {
        header.argon2Kind = !memcmp(uuid, kArgon2d, 16) ? GCRY_KDF_ARGON2D : GCRY_KDF_ARGON2ID;
        if (!haveRounds || !haveMemory || !haveLanes || header.seedLength < 8)
            return Fail(KdbxFault::Damaged, error, bad);
        if (argonVersion != 0x13)
            return Fail(KdbxFault::Unsupported, error,
                        "the database uses Argon2 version 1.0; only 1.3 can be read (KeePass "
                        "resaves it as 1.3 after a change of its settings)");
        // Argon2 needs at least 8 KiB for each lane, and memory is in bytes here: four lanes need
        // 32768. The product is formed in 64 bits, so that a huge lane count cannot wrap it.
        if (header.rounds == 0 || header.lanes == 0 || header.memory < 8 * 1024ull * header.lanes)
            return Fail(KdbxFault::Damaged, error, bad);
    } else {
        return Fail(KdbxFault::Unsupported, error,
                    "the database's key derivation is not AES-KDF, Argon2d or Argon2id");
    }
    // Nothing in the header is authenticated yet, so the cost it asks for is limited before any of
    // it is spent. The shift by 20 turns bytes into MiB for the message: 1073741824 shows as 1024.
    if (header.aesKdf ? header.rounds > limits.mostAesRounds
                      : header.memory > limits.mostArgon2Memory ||
                            header.rounds > limits.mostArgon2Iterations ||
                            header.lanes > limits.mostArgon2Lanes)
        return Fail(KdbxFault::TooCostly, error,
                    "the database asks for more key work than this reader does (at most " +
                        (header.aesKdf
                             ? std::to_string(limits.mostAesRounds) + " AES rounds"
                             : std::to_string(limits.mostArgon2Memory >> 20) + " MiB, " +
                                   std::to_string(limits.mostArgon2Iterations) + " iterations, " +
                                   std::to_string(limits.mostArgon2Lanes) + " lanes") +
                        ")");
    return KdbxFault::None;
}

// Key files: KeePass's XML ones (1.0, base64; 2.0, hexadecimal with a
// check), 32 bytes, 64 hexadecimal digits, or any other file hashed.
struct KeyFileXml final : XmlEvents {
    int depth = 0;
    bool inData = false, inVersion = false;
    // The names of the open elements, such as "/KeyFile/Key/Data": Start adds one and End takes it
    // off, so an element counts only in its exact place.
    std::string path;
    SecretString data;
    std::string hash, version;

    // Past eight levels nothing is a key file's.
    bool Start(std::string_view name, const std::vector<XmlAttribute>& attributes) override {
        if (++depth > 8)
            return false;
        path += "/";
        path += name;
        inData = path == "/KeyFile/Key/Data";
        inVersion = path == "/KeyFile/Meta/Version";
        if (inData)
            for (const XmlAttribute& attribute : attributes)
                if (attribute.name == "Hash")
                    hash.assign(attribute.value.data(), attribute.value.size());
        return true;
    }
    bool End() override {
        --depth;
        // An element name cannot hold a slash, so the last one marks where the element just closed
        // began: "/KeyFile/Key/Data" becomes "/KeyFile/Key".
        path.resize(path.rfind('/'));
        // Text that follows a nested element inside Data or Version is therefore not collected.
        inData = inVersion = false;
        return true;
    }
    bool Text(std::string_view text) override {
        // The parser may deliver the text in several pieces, hence the append. The length is
        // tested before a piece is added, so this bounds the growth without cutting a piece short.
        if (inData && data.size() < 4096)
            data.append(text.data(), text.size());
        if (inVersion && version.size() < 16)
            version.append(text.data(), text.size());
        return true;
    }
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// White space between digits is skipped, even within a pair. `high` holds the first digit of a
// pair, or -1 when none is waiting, so an odd count fails: "1f 2" stores 0x1f and then returns
// false with the 2 left over. On failure `out` may hold the bytes decoded so far.
bool DecodeHex(std::string_view text, SecretBytes& out) {
    out.clear();
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        const int digit = HexDigit(c);
        if (digit < 0)
            return false;
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<unsigned char>(high << 4 | digit));
            high = -1;
        }
    }
    return high < 0;
}

// Tries the XML form first, then the sizes of the raw forms, and hashes whatever remains. XML that
// does not parse, has no data or has another version falls through to the raw forms. Once version
// 1 or 2 is recognized, though, damage is an error: hashing the file instead would give a wrong
// key and blame the password.
KdbxFault KeyFileKey(const SecretBytes& file, unsigned char key[32], std::string& error) {
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    if (text.find("<KeyFile") != std::string_view::npos && text.size() < (1u << 20)) {
        KeyFileXml xml;
        std::string damage;
        if (ReadXml(text, xml, damage) == XmlEnd::Done && !xml.data.empty()) {
            SecretBytes bytes;
            if (xml.version.rfind("2.", 0) == 0) {
                unsigned char check[32];
                SecretBytes expected;
                if (!DecodeHex(xml.data, bytes) || bytes.size() != 32 ||
                    !DecodeHex(xml.hash, expected) || expected.size() != 4)
                    return Fail(KdbxFault::KeyFile, error, "the key file's key is damaged");
                // The file's "Hash" attribute holds the first four bytes of the key's SHA-256,
                // which catches a mistyped or altered key before the slow derivation.
                Sha256(bytes.data(), bytes.size(), check);
                if (memcmp(check, expected.data(), 4))
                    return Fail(KdbxFault::KeyFile, error,
                                "the key file's key does not match its check");
                memcpy(key, bytes.data(), 32);
                return KdbxFault::None;
            }
            if (xml.version.rfind("1.", 0) == 0) {
                SecretString decoded;
                if (!DecodeBase64(xml.data, decoded) || decoded.size() != 32)
                    return Fail(KdbxFault::KeyFile, error, "the key file's key is damaged");
                memcpy(key, decoded.data(), 32);
                return KdbxFault::None;
            }
        }
    }
    SecretBytes bytes;
    if (file.size() == 32) {
        // Exactly 32 bytes are the key itself, whatever they contain.
        memcpy(key, file.data(), 32);
    } else if (file.size() == 64 && DecodeHex(text, bytes) && bytes.size() == 32) {
        // The size of the result is checked too, because DecodeHex skips white space: 64
        // characters of which two are spaces give 31 bytes, and such a file is hashed instead.
        memcpy(key, bytes.data(), 32);
    } else {
        Sha256(file.data(), file.size(), key);
    }
    return KdbxFault::None;
}

// Inflates gzip into `out`, no further than `most` bytes.
bool Gunzip(const SecretBytes& in, size_t most, SecretString& out, bool& tooLarge) {
    tooLarge = false;
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip wrapper and check its trailer.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = const_cast<unsigned char*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    int status = Z_OK;
    out.clear();
    while (status == Z_OK) {
        // Still unfinished with the allowance used up: a small input can inflate enormously, so
        // the output is bounded and not the input.
        if (out.size() >= most) {
            tooLarge = true;
            break;
        }
        // The last step shrinks to what the limit leaves: with `most` at 100 KiB the steps are 64
        // and then 36 KiB.
        const size_t chunk = std::min<size_t>(64 * 1024, most - out.size());
        const size_t start = out.size();
        out.resize(start + chunk);
        stream.next_out = reinterpret_cast<unsigned char*>(&out[start]);
        stream.avail_out = static_cast<uInt>(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        // Cuts off the part inflate did not fill: of 65536 bytes added with 536 unused, 65000
        // stay. The next round continues from this size.
        out.resize(start + chunk - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    // Data cut short never reaches the stream's end, and bytes behind that end count as damage as
    // well.
    const bool done = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return done;
}

} // namespace

// Twelve bytes cover both signatures and the version after them, so ReadKdbxHeader can read the
// version without another size check.
bool LooksLikeKdbx(std::string_view file) {
    return file.size() >= 12 && U32(Bytes(file)) == kSignature1 &&
           U32(Bytes(file) + 4) == kSignature2;
}

// Walks the unencrypted fields in front of the content and finishes with the length and hash of
// that whole stretch, which OpenKdbx needs. No password is involved, so an unsupported or too
// costly file is refused before any key work. After a fault the header may be partly filled.
KdbxFault ReadKdbxHeader(std::string_view file, const KdbxLimits& limits, KdbxHeader& header,
                         std::string& error) {
    header = KdbxHeader();
    const unsigned char* p = Bytes(file);
    // The older format shares the first signature and differs in the second, so it gets a message
    // of its own before the general refusal.
    if (file.size() >= 8 && U32(p) == kSignature1 && U32(p + 4) == 0xB54BFB65)
        return Fail(KdbxFault::Unsupported, error,
                    "a KeePass 1 database (KDB); open it in KeePass 2 or KeePassXC and save it "
                    "as KDBX");
    if (!LooksLikeKdbx(file))
        return Fail(KdbxFault::NotKdbx, error, "not a KeePass database");
    header.version = U32(p + 8);
    // The upper half is the major version, so 0x00040001 is 4 with a minor version of 1, which is
    // not looked at.
    const uint16_t major = static_cast<uint16_t>(header.version >> 16);
    if (major != 3 && major != 4)
        return Fail(KdbxFault::Unsupported, error,
                    "KeePass database version " + std::to_string(major) +
                        ", where 3.1 and 4.x can be read");
    const bool four = major == 4;
    size_t at = 12;
    bool haveCipher = false, haveSeed = false, haveIv = false, haveKdf = false,
         haveCompression = false, haveTransformSeed = false, haveRounds = false, haveStart = false,
         haveInnerKey = false, haveInner = false;
    while (true) {
        // A field is an id byte, its length and its value. The length takes four bytes in version
        // 4 and two in version 3, so the header cannot be walked before the version is known.
        const size_t lengthSize = four ? 4 : 2;
        if (file.size() - at < 1 + lengthSize)
            return Fail(KdbxFault::Damaged, error, "the header is cut short");
        const unsigned char id = p[at];
        const size_t length = four ? U32(p + at + 1) : U16(p + at + 1);
        at += 1 + lengthSize;
        if (length > file.size() - at)
            return Fail(KdbxFault::Damaged, error, "the header is cut short");
        const unsigned char* value = p + at;
        at += length;
        switch (id) {
        case 0: break;
        case 1: break; // a comment
        case 2:
            if (length != 16)
                return Fail(KdbxFault::Damaged, error, "the header's cipher is damaged");
            if (!memcmp(value, kAes256, 16))
                header.cipher = GCRY_CIPHER_AES256;
            else if (!memcmp(value, kChaCha20, 16))
                header.cipher = GCRY_CIPHER_CHACHA20, header.chacha = true;
            else if (!memcmp(value, kTwofish, 16))
                header.cipher = GCRY_CIPHER_TWOFISH;
            else
                return Fail(KdbxFault::Unsupported, error,
                            "the database's cipher is not AES-256, ChaCha20 or Twofish");
            haveCipher = true;
            break;
        case 3:
            if (length != 4 || U32(value) > 1)
                return Fail(KdbxFault::Damaged, error, "the header's compression is damaged");
            header.gzip = U32(value) == 1;
            haveCompression = true;
            break;
        case 4:
            if (length != 32)
                return Fail(KdbxFault::Damaged, error, "the header's seed is damaged");
            memcpy(header.masterSeed, value, 32);
            haveSeed = true;
            break;
        case 5:
            // Fields 5, 6, 8, 9 and 10 are accepted in version 3 only. Version 4 keeps the
            // derivation's values in field 11 and the inner stream's in a header inside the
            // encrypted content.
            if (four || length != 32)
                return Fail(KdbxFault::Damaged, error, "the header's key seed is damaged");
            memcpy(header.seed, value, 32);
            header.seedLength = 32;
            header.aesKdf = true;
            haveTransformSeed = true;
            break;
        case 6:
            if (four || length != 8)
                return Fail(KdbxFault::Damaged, error, "the header's rounds are damaged");
            header.rounds = U64(value);
            haveRounds = true;
            break;
        case 7:
            // Either length is let through here, since the cipher's field may come later; the
            // match between the two is checked after the loop.
            if (length != 16 && length != 12)
                return Fail(KdbxFault::Damaged, error, "the header's IV is damaged");
            memcpy(header.iv, value, length);
            header.ivLength = length;
            haveIv = true;
            break;
        case 8:
            if (four || length == 0 || length > 64)
                return Fail(KdbxFault::Damaged, error, "the header's stream key is damaged");
            header.innerKey.assign(value, value + length);
            haveInnerKey = true;
            break;
        case 9:
            if (four || length != 32)
                return Fail(KdbxFault::Damaged, error, "the header's start bytes are damaged");
            memcpy(header.streamStart, value, 32);
            haveStart = true;
            break;
        case 10:
            if (four || length != 4)
                return Fail(KdbxFault::Damaged, error, "the header's stream is damaged");
            header.innerStream = U32(value);
            haveInner = true;
            break;
        case 11:
            if (!four)
                return Fail(KdbxFault::Damaged, error, "the header is damaged");
            if (KdbxFault fault = ReadKdfParameters(value, length, limits, header, error);
                fault != KdbxFault::None)
                return fault;
            haveKdf = true;
            break;
        case 12: break; // plug-ins' public data
        default: return Fail(KdbxFault::Damaged, error, "the header has an unknown field");
        }
        // The break in the switch leaves only the switch. The end field's own value has been
        // stepped over by now, so it counts toward the header's length and hash.
        if (id == 0)
            break;
    }
    if (!haveCipher || !haveSeed || !haveIv || !haveCompression)
        return Fail(KdbxFault::Damaged, error, "the header lacks a field it needs");
    if (four && !haveKdf)
        return Fail(KdbxFault::Damaged, error, "the header lacks a field it needs");
    if (!four) {
        if (!haveTransformSeed || !haveRounds || !haveStart || !haveInnerKey || !haveInner)
            return Fail(KdbxFault::Damaged, error, "the header lacks a field it needs");
        if (header.innerStream != 2 && header.innerStream != 3)
            return Fail(KdbxFault::Unsupported, error,
                        "the database hides its protected values with a stream other than "
                        "Salsa20 or ChaCha20");
        // Version 3 keeps its rounds in a plain header field, so the limit that ReadKdfParameters
        // applies for version 4 is applied here.
        if (header.rounds > limits.mostAesRounds)
            return Fail(KdbxFault::TooCostly, error,
                        "the database asks for more key work than this reader does (at most " +
                            std::to_string(limits.mostAesRounds) + " AES rounds)");
    }
    // ChaCha20 takes a 12-byte IV, and the two block ciphers one of their 16-byte block.
    if ((header.chacha ? 12u : 16u) != header.ivLength)
        return Fail(KdbxFault::Damaged, error, "the header's IV is damaged");
    header.headerLength = at;
    // Covers everything from the first signature byte through the end field. OpenKdbx compares it
    // with the copy stored in a version 4 file.
    Sha256(p, at, header.headerHash);
    return KdbxFault::None;
}

// Hashes the parts that are given, one after the other: the password's SHA-256, then the key
// file's 32 bytes. A password alone therefore ends up hashed twice. The order matters, and so does
// the difference between no password and an empty one: the first adds nothing, the second adds the
// hash of an empty text.
KdbxFault KdbxCompositeKey(const KdbxKey& key, unsigned char composite[32], std::string& error) {
    if (!EnsureCryptoLibrary())
        return Fail(KdbxFault::Unsupported, error, "the crypto library could not be set up");
    unsigned char parts[64];
    size_t length = 0;
    if (key.password) {
        Sha256(key.password->data(), key.password->size(), parts);
        length += 32;
    }
    if (key.keyFile) {
        if (KdbxFault fault = KeyFileKey(*key.keyFile, parts + length, error);
            fault != KdbxFault::None) {
            // With a password given, its hash already lies in the first half.
            WipeMemory(parts, sizeof parts);
            return fault;
        }
        length += 32;
    }
    Sha256(parts, length, composite);
    WipeMemory(parts, sizeof parts);
    return KdbxFault::None;
}

// The deliberately slow step, and one that needs no file content: the same composite key and
// header parameters give the same result. `transformed` is filled only on success.
KdbxFault KdbxTransformKey(const KdbxHeader& header, const unsigned char composite[32],
                           unsigned char transformed[32], std::string& error) {
    if (!EnsureCryptoLibrary())
        return Fail(KdbxFault::Unsupported, error, "the crypto library could not be set up");
    if (header.aesKdf) {
        CipherHandle aes;
        unsigned char block[32];
        memcpy(block, composite, 32);
        // ECB mode treats the 32 bytes as two independent blocks, and the file's seed is the key,
        // not the data.
        bool ok = !gcry_cipher_open(&aes.handle, GCRY_CIPHER_AES256, GCRY_CIPHER_MODE_ECB, 0) &&
                  !gcry_cipher_setkey(aes.handle, header.seed, 32);
        // Each round enciphers the previous result in place, which the null input asks for. With
        // 60000 rounds each of the two blocks is enciphered 60000 times, and one failure ends the
        // loop.
        for (uint64_t r = 0; ok && r < header.rounds; ++r)
            ok = !gcry_cipher_encrypt(aes.handle, block, 32, nullptr, 0);
        if (ok)
            Sha256(block, 32, transformed);
        WipeMemory(block, sizeof block);
        return ok ? KdbxFault::None
                  : Fail(KdbxFault::Unsupported, error, "the key derivation failed");
    }
    // In the library's order: length of the result, iterations, memory in KiB, lanes. The header
    // has the memory in bytes, so 67108864 (64 MiB) becomes 65536.
    const unsigned long parameters[4] = {32, static_cast<unsigned long>(header.rounds),
                                         static_cast<unsigned long>(header.memory / 1024),
                                         header.lanes};
    gcry_kdf_hd_t kdf = nullptr;
    gcry_error_t failure =
        gcry_kdf_open(&kdf, GCRY_KDF_ARGON2, header.argon2Kind, parameters, 4, composite, 32,
                      header.seed, header.seedLength, nullptr, 0, nullptr, 0);
    // Without a dispatcher of threads the library computes the lanes one after another, so more
    // lanes do not make this faster.
    if (!failure)
        failure = gcry_kdf_compute(kdf, nullptr);
    if (!failure)
        failure = gcry_kdf_final(kdf, 32, transformed);
    // Closed before the result is judged, so a failure in any of the three calls releases the
    // handle too.
    if (kdf)
        gcry_kdf_close(kdf);
    if (failure)
        return Fail(KdbxFault::TooCostly, error,
                    gcry_err_code(failure) == GPG_ERR_ENOMEM
                        ? "not enough memory for the database's key derivation"
                        : "the key derivation failed");
    return KdbxFault::None;
}

namespace {

// HMAC-SHA-256 under the key of block `index`; a block's own index leads
// its text, the header's does not.
bool BlockHmac(const unsigned char hmacBase[64], uint64_t index, bool block, const unsigned char* a,
               size_t aLength, const unsigned char* b, size_t bLength, unsigned char out[32]) {
    // A secret buffer, wiped as it is freed, on every way out.
    SecretBytes key(gcry_md_get_algo_dlen(GCRY_MD_SHA512));
    unsigned char indexBytes[8];
    // Lowest byte first whatever the machine's order: index 258 becomes 02 01 followed by six
    // zeros.
    for (int i = 0; i < 8; ++i)
        indexBytes[i] = static_cast<unsigned char>(index >> (8 * i));
    MdHandle sha;
    if (gcry_md_open(&sha.handle, GCRY_MD_SHA512, 0))
        return false;
    // The block's own key is the SHA-512 of the index followed by the base, so no two blocks share
    // a key.
    gcry_md_write(sha.handle, indexBytes, 8);
    gcry_md_write(sha.handle, hmacBase, 64);
    memcpy(key.data(), gcry_md_read(sha.handle, GCRY_MD_SHA512), key.size());
    MdHandle mac;
    const bool ok = !gcry_md_open(&mac.handle, GCRY_MD_SHA256, GCRY_MD_FLAG_HMAC) &&
                    !gcry_md_setkey(mac.handle, key.data(), key.size());
    if (!ok)
        return false;
    if (block)
        gcry_md_write(mac.handle, indexBytes, 8);
    gcry_md_write(mac.handle, a, aLength);
    gcry_md_write(mac.handle, b, bLength);
    memcpy(out, gcry_md_read(mac.handle, GCRY_MD_SHA256), 32);
    return true;
}

// Deciphers in place and, for the block ciphers, removes the padding. After a false return the
// data may be half processed and is not to be used.
bool Decrypt(const KdbxHeader& header, const unsigned char key[32], SecretBytes& data) {
    CipherHandle cipher;
    const int mode = header.chacha ? GCRY_CIPHER_MODE_STREAM : GCRY_CIPHER_MODE_CBC;
    if (gcry_cipher_open(&cipher.handle, header.cipher, mode, 0) ||
        gcry_cipher_setkey(cipher.handle, key, 32) ||
        gcry_cipher_setiv(cipher.handle, header.iv, header.ivLength))
        return false;
    // CBC works on whole blocks and always has at least one, the padding's. This also makes sure
    // there is a last byte to read below.
    if (!header.chacha && (data.empty() || data.size() % 16))
        return false;
    if (!data.empty() && gcry_cipher_decrypt(cipher.handle, data.data(), data.size(), nullptr, 0))
        return false;
    if (header.chacha)
        return true;
    // The last byte says how many bytes of padding there are, each holding that same number: after
    // a 5, the last five bytes must all be 5 and are dropped. Content that fills its blocks
    // exactly carries a whole extra block of 16s.
    const unsigned pad = data.back();
    if (pad == 0 || pad > 16 || pad > data.size())
        return false;
    for (size_t i = data.size() - pad; i < data.size(); ++i)
        if (data[i] != pad)
            return false;
    data.resize(data.size() - pad);
    return true;
}

} // namespace

// Takes the file from the end of its header to the XML. The faults keep apart what can be told
// apart: WrongKey where a wrong password and damage look alike, Damaged where the key has already
// proved right or was not needed. The payload is emptied first, but after a fault it may hold some
// of its fields.
KdbxFault OpenKdbx(std::string_view file, const KdbxHeader& header,
                   const unsigned char transformed[32], const KdbxLimits& limits,
                   KdbxPayload& payload, std::string& error) {
    const char* damaged = "the database is damaged: a byte of it was changed or it was cut short";
    const char* wrongKey = "the password or key file is wrong, or the database is damaged";
    payload = KdbxPayload();
    payload.version = header.version;
    memcpy(payload.headerHash, header.headerHash, 32);
    const unsigned char* p = Bytes(file);
    size_t at = header.headerLength;

    // The content's key: SHA-256 over the header's master seed and the transformed key. The seed
    // lets the same password give a different key for another file.
    unsigned char key[32];
    {
        MdHandle sha;
        if (gcry_md_open(&sha.handle, GCRY_MD_SHA256, 0))
            return Fail(KdbxFault::Unsupported, error, "the crypto library failed");
        gcry_md_write(sha.handle, header.masterSeed, 32);
        gcry_md_write(sha.handle, transformed, 32);
        memcpy(key, gcry_md_read(sha.handle, GCRY_MD_SHA256), 32);
    }
    // Wipes its buffer on each of the many returns below. It is declared after the buffer it
    // points to, so it runs while that still exists.
    struct Wipe {
        unsigned char* p;
        size_t n;
        ~Wipe() { WipeMemory(p, n); }
    } wipeKey{key, sizeof key};

    SecretBytes plain;
    const bool four = header.version >> 16 == 4;
    if (four) {
        unsigned char hmacBase[64];
        Wipe wipeBase{hmacBase, sizeof hmacBase};
        {
            MdHandle sha;
            if (gcry_md_open(&sha.handle, GCRY_MD_SHA512, 0))
                return Fail(KdbxFault::Unsupported, error, "the crypto library failed");
            const unsigned char one = 1;
            gcry_md_write(sha.handle, header.masterSeed, 32);
            gcry_md_write(sha.handle, transformed, 32);
            // The closing byte 1 and the longer hash make this base different from the content's
            // key, though both come from the same two inputs.
            gcry_md_write(sha.handle, &one, 1);
            memcpy(hmacBase, gcry_md_read(sha.handle, GCRY_MD_SHA512), 64);
        }
        // Behind the header stand its SHA-256 and its HMAC, 32 bytes each.
        if (file.size() - at < 64)
            return Fail(KdbxFault::Damaged, error, damaged);
        // The plain hash needs no key and is compared first. An altered header is reported as
        // damage here, so a mismatch of the HMAC that follows points to the key.
        if (memcmp(p + at, header.headerHash, 32))
            return Fail(KdbxFault::Damaged, error, damaged);
        unsigned char mac[32];
        // The header uses the highest possible index, which keeps its key apart from those of the
        // blocks counted up from 0.
        if (!BlockHmac(hmacBase, ~0ull, false, p, header.headerLength, nullptr, 0, mac))
            return Fail(KdbxFault::Unsupported, error, "the crypto library failed");
        if (memcmp(mac, p + at + 32, 32))
            return Fail(KdbxFault::WrongKey, error, wrongKey);
        at += 64;
        SecretBytes cipherText;
        for (uint64_t index = 0;; ++index) {
            // A block is its HMAC (32 bytes), its size (4) and its text, so even the empty last
            // one takes 36 bytes.
            if (file.size() - at < 36)
                return Fail(KdbxFault::Damaged, error, damaged);
            const uint32_t size = U32(p + at + 32);
            if (size > file.size() - at - 36)
                return Fail(KdbxFault::Damaged, error, damaged);
            // The index, the size and the text are all covered, so blocks that were swapped,
            // shortened or repeated fail although their bytes are unchanged.
            if (!BlockHmac(hmacBase, index, true, p + at + 32, 4, p + at + 36, size, mac))
                return Fail(KdbxFault::Unsupported, error, "the crypto library failed");
            if (memcmp(mac, p + at, 32))
                return Fail(KdbxFault::Damaged, error, damaged);
            cipherText.insert(cipherText.end(), p + at + 36, p + at + 36 + size);
            at += 36 + size;
            // The empty block ends the content and is checked like the others before it is
            // believed. A file cut off between two blocks lacks it and is refused.
            if (size == 0)
                break;
        }
        if (at != file.size())
            return Fail(KdbxFault::Damaged, error, damaged);
        // Reached only after every block's HMAC matched, so the key is known to be right and a
        // failure here is reported as damage.
        if (!Decrypt(header, key, cipherText))
            return Fail(KdbxFault::Damaged, error, damaged);
        plain = std::move(cipherText);
    } else {
        SecretBytes data(p + at, p + file.size());
        // Version 3 has no check ahead of the decryption. The first 32 deciphered bytes must equal
        // the start bytes from the header, and a wrong key shows as bad padding or as a mismatch
        // here.
        if (!Decrypt(header, key, data) || data.size() < 32 ||
            memcmp(data.data(), header.streamStart, 32))
            return Fail(KdbxFault::WrongKey, error, wrongKey);
        // The hashed block stream.
        size_t in = 32;
        // A block is its index (4 bytes), its SHA-256 (32), its size (4) and its data, 40 bytes
        // before the data. The first starts at 32 behind the start bytes; if it holds 100 bytes,
        // the next starts at 172. The index must count up from 0, which catches missing or
        // reordered blocks.
        for (uint32_t index = 0;; ++index) {
            if (data.size() - in < 40 || U32(&data[in]) != index)
                return Fail(KdbxFault::Damaged, error, damaged);
            const uint32_t size = U32(&data[in + 36]);
            if (size > data.size() - in - 40)
                return Fail(KdbxFault::Damaged, error, damaged);
            const unsigned char* hash = &data[in + 4];
            const unsigned char* block = &data[in + 40];
            // An empty block ends the stream, and its hash field must be all zeros, not the hash
            // of an empty text.
            if (size == 0) {
                for (int i = 0; i < 32; ++i)
                    if (hash[i])
                        return Fail(KdbxFault::Damaged, error, damaged);
                in += 40;
                break;
            }
            unsigned char check[32];
            Sha256(block, size, check);
            if (memcmp(check, hash, 32))
                return Fail(KdbxFault::Damaged, error, damaged);
            plain.insert(plain.end(), block, block + size);
            in += 40 + size;
        }
        if (in != data.size())
            return Fail(KdbxFault::Damaged, error, damaged);
        // Version 4 finds these two in the inner header further down.
        payload.innerStream = header.innerStream;
        payload.innerKey = header.innerKey;
    }

    SecretString inner;
    if (header.gzip) {
        bool tooLarge = false;
        // The 64 MiB on top leave room for the inner header, whose attachments come before the XML
        // in the same compressed stream. The limit for the XML alone is applied once that header
        // is passed.
        if (!Gunzip(plain, limits.mostXml + (64u << 20), inner, tooLarge))
            return Fail(KdbxFault::Damaged, error,
                        tooLarge ? "the database is larger than this reader takes"
                                 : "the database is damaged: its compressed data is not whole");
    } else {
        inner.assign(reinterpret_cast<const char*>(plain.data()), plain.size());
    }
    size_t xmlStart = 0;
    if (four) {
        // The inner header: the stream, its key, the attachments.
        const unsigned char* q = Bytes(inner);
        size_t in = 0;
        bool haveStream = false, haveKey = false;
        while (true) {
            // Each inner field has an id byte and a four-byte length, without the version's
            // difference in the outer header.
            if (inner.size() - in < 5)
                return Fail(KdbxFault::Damaged, error, damaged);
            const unsigned char id = q[in];
            const uint32_t size = U32(q + in + 1);
            in += 5;
            if (size > inner.size() - in)
                return Fail(KdbxFault::Damaged, error, damaged);
            // An attachment (id 3) is stepped over. A stream or key field of the wrong size is
            // stepped over too, and then missed by the check after the loop.
            if (id == 1 && size == 4) {
                payload.innerStream = U32(q + in);
                haveStream = true;
            } else if (id == 2 && size > 0 && size <= 64) {
                payload.innerKey.assign(q + in, q + in + size);
                haveKey = true;
            } else if (id > 3) {
                return Fail(KdbxFault::Damaged, error, damaged);
            }
            in += size;
            if (id == 0)
                break;
        }
        if (!haveStream || !haveKey)
            return Fail(KdbxFault::Damaged, error, damaged);
        if (payload.innerStream != 2 && payload.innerStream != 3)
            return Fail(KdbxFault::Unsupported, error,
                        "the database hides its protected values with a stream other than "
                        "Salsa20 or ChaCha20");
        // The XML begins right behind the end field; in version 3 it begins at 0.
        xmlStart = in;
    }
    if (inner.size() - xmlStart > limits.mostXml)
        return Fail(KdbxFault::Damaged, error, "the database is larger than this reader takes");
    // The protected values in this text are still hidden; undoing that with innerStream and
    // innerKey is left to whoever takes the payload.
    payload.xml.assign(inner, xmlStart, std::string::npos);
    return KdbxFault::None;
}

// The whole way in one call. The header comes first, so a file that asks for too much work fails
// before the password is touched.
KdbxFault ReadKdbx(std::string_view file, const KdbxKey& key, const KdbxLimits& limits,
                   KdbxPayload& payload, std::string& error) {
    KdbxHeader header;
    if (KdbxFault fault = ReadKdbxHeader(file, limits, header, error); fault != KdbxFault::None)
        return fault;
    unsigned char composite[32], transformed[32];
    KdbxFault fault = KdbxCompositeKey(key, composite, error);
    if (fault == KdbxFault::None)
        fault = KdbxTransformKey(header, composite, transformed, error);
    // Wiped as soon as the derivation is done with it, and after a fault as well, which is why the
    // steps test `fault` and do not return early.
    WipeMemory(composite, sizeof composite);
    if (fault == KdbxFault::None)
        fault = OpenKdbx(file, header, transformed, limits, payload, error);
    WipeMemory(transformed, sizeof transformed);
    return fault;
}
