// The readers of other keepers' own files: KeePass databases of each
// version, derivation, cipher and key file, Bitwarden's JSON export and
// Password Safe's text export, each to its known accounts; a KeePass
// database refused for every changed byte and every cut; and the import
// command reading each, passwords in order, through to its own export.
#include "cli/exit_codes.h"
#include "cli/importers/bitwarden_import.h"
#include "cli/importers/kdbx_reader.h"
#include "cli/importers/kdbx_xml.h"
#include "cli/importers/pwsafe_text.h"
#include "cli/importers/xml_reader.h"
#include "native/cli/fixture_documents.h"

#include <gcrypt.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

// Feeds sample files and short inline texts to the import readers and compares the table each one
// fills, flattened to text, with the expected accounts. KeePass files go through several stages:
// the header is read, the password and key file become a composite key, that is transformed at the
// cost the header sets, and the payload is opened and its XML mapped to rows. Further tests change
// or cut the files, look for keys left on the stack, and check the XML, base64 and table helpers
// alone. The last tests run the whole import command and read the result back through export.
std::string Sample(const std::string& name) {
    std::ifstream in(std::string(COFFERLY_SAMPLES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A table as "Title=value" lines, a blank line after each row.
std::string Render(const SourceTable& table) {
    // Empty cells are skipped, so the padding of short rows does not show. A row without any value
    // still gives its blank line, which keeps the number of rows visible.
    std::string text;
    for (const CsvRow& row : table.rows) {
        for (size_t c = 0; c < row.cells.size(); ++c)
            if (!row.cells[c].text.empty())
                text += std::string(table.header.cells[c].text) + "=" +
                        std::string(row.cells[c].text) + "\n";
        text += "\n";
    }
    // What the reader skipped or could not import follows the rows, so the expected texts check
    // those messages too.
    for (const std::string& line : table.leftOut)
        text += "# " + line + "\n";
    return text;
}

// A null password means that the key has no password part, which is not the same as an empty
// password. A null key file likewise leaves that part out.
bool ImportKdbx(const std::string& file, const char* password, const char* keyFile,
                SourceTable& table, std::string& error) {
    SecretString pass(password ? password : "");
    SecretBytes key;
    if (keyFile) {
        const std::string bytes = Sample(std::string("kdbx/") + keyFile);
        key.assign(bytes.begin(), bytes.end());
    }
    // Holds pointers to the locals above, which must outlive the read.
    KdbxKey parts{password ? &pass : nullptr, keyFile ? &key : nullptr};
    KdbxPayload payload;
    // The mapping runs only on a payload that was opened, so the error text comes from the stage
    // that failed.
    return ReadKdbx(file, parts, KdbxLimits{}, payload, error) == KdbxFault::None &&
           MapKdbxXml(payload, KdbxXmlLimits{}, table, error);
}

// The older version of an entry and the entry in the recycle bin are only counted and never become
// rows. The line break inside Bank's notes is part of the value.
constexpr const char* kFour =
    "Title=Bank\nUserName=jdoe\nPassword=s3cret\nURL=https://bank.example\n"
    "Notes=main account\nsince 2019\nTags=finance;money\nExpires=2030-01-01T00:00:00Z\n\n"
    "Title=VPN\nUserName=j.doe\nPassword=x\"y<&>\nURL=https://vpn.example\nGroup=Work\n"
    "TOTP=otpauth://totp/VPN:j.doe?secret=JBFHX9CSUMMI2IFV&issuer=VPN\nPIN=1234\n\n"
    "Title=Почта\nUserName=админ\nPassword=пароль\nURL=https://mail.example.ru\n"
    "Notes=Ελληνικά\nGroup=Work/Серверы\nルーム=会議室\n\n"
    "# 1 attachment not imported:\n"
    "#   entry 2, \"VPN\": attachment \"cert.pem\" not imported\n"
    "# 1 older version of entries (their history) skipped\n"
    "# 1 entry in the recycle bin skipped\n";

// Differs from the text above in its comma between tags, in a TOTP address that spells out period
// and digits, and in a fourth account. That account's seed and settings stay two separate fields
// and are not joined into an address.
constexpr const char* kThree =
    "Title=Bank\nUserName=jdoe\nPassword=s3cret\nURL=https://bank.example\n"
    "Notes=main account\nsince 2019\nTags=finance,money\nExpires=2030-01-01T00:00:00Z\n\n"
    "Title=VPN\nUserName=j.doe\nPassword=x\"y<&>\nURL=https://vpn.example\nGroup=Work\n"
    "PIN=1234\nTOTP=otpauth://totp/VPN:j.doe?secret=JBFHX9CSUMMI2IFV&period=30&digits=6&"
    "issuer=VPN\n\n"
    "Title=Почта\nUserName=админ\nPassword=пароль\nURL=https://mail.example.ru\n"
    "Notes=Ελληνικά\nGroup=Work/Серверы\nルーム=会議室\n\n"
    "Title=Forum\nUserName=nick\nPassword=f0rum!\nGroup=Social\nTOTP Seed=GEZDGNBVGY3TQOJQ\n"
    "TOTP Settings=30;8\n\n"
    "# 1 attachment not imported:\n"
    "#   entry 2, \"VPN\": attachment \"cert.pem\" not imported\n"
    "# 1 older version of entries (their history) skipped\n"
    "# 1 entry in the recycle bin skipped\n";

constexpr const char* kSmall = "Title=A\nPassword=p\n\n";

// A null password or key file means that the database was locked without that part.
struct Case {
    const char* file;
    const char* password;
    const char* keyFile;
    const char* expected;
};

// Several databases share one expected text, so a difference in cipher, derivation or key file
// must not change the accounts read.
const Case kCases[] = {
    {"argon2d.kdbx", "moving in", nullptr, kFour},
    {"argon2id.kdbx", "moving in", nullptr, kFour},
    {"chacha20.kdbx", "moving in", nullptr, kFour},
    {"keyfile.kdbx", "moving in", "v2.key", kFour},
    {"keyfile-only.kdbx", nullptr, "hex.key", kFour},
    {"v1-key.kdbx", "moving in", "v1.key", kSmall},
    {"raw-key.kdbx", "moving in", "raw.key", kSmall},
    {"other-key.kdbx", "moving in", "other.key", kSmall},
    {"small.kdbx", "moving in", nullptr, kSmall},
    {"aes-kdf.kdbx", "moving in", nullptr, kSmall},
    {"small31.kdbx", "moving in", nullptr, kSmall},
    {"kdbx31.kdbx", "moving in", nullptr, kThree},
};

// How far below the calling frame the search for keys reaches. Frames deeper than this are not
// looked at, so a much deeper call chain in the reader would need a larger value.
constexpr size_t kStackLookBack = 32 * 1024;

// Zeroes the stack below the caller, so that a look back finds only what
// the next call leaves.
__attribute__((noinline, no_sanitize_address)) void ScrubStack() {
    // Volatile, because the array is never read and the compiler could otherwise drop the writes.
    // It is larger than the stretch looked at, so its far end lies beyond the last byte copied.
    volatile unsigned char area[kStackLookBack + 1024];
    for (size_t i = 0; i < sizeof area; ++i)
        area[i] = 0;
}

// Runs `call`, then copies the stack below this frame, where the call's
// frames were, before any other call can reuse it (so none comes between,
// not even an inline one at -O0). Not instrumented: ASan's redzones are in
// that stack too.
template <typename Call>
__attribute__((noinline, no_sanitize_address)) void CallAndLookBack(const Call& call,
                                                                    unsigned char* left) {
    // Clears what earlier calls left, so a key found afterwards must come from the call under
    // test.
    ScrubStack();
    call();
    const volatile unsigned char* frame =
        static_cast<const unsigned char*>(__builtin_frame_address(0));
    // Copies from the frame downwards but fills the buffer from its end, so the bytes keep their
    // order in memory and a key can be found by a forward search. The byte just below the frame
    // lands in the last place. The buffer must hold kStackLookBack bytes.
    for (size_t i = 1; i <= kStackLookBack; ++i)
        left[kStackLookBack - i] = frame[-static_cast<ptrdiff_t>(i)];
}

// Hashes the parts as if they were joined, which is how the expected keys are built below.
std::string Digest(int algorithm, std::initializer_list<std::string_view> parts) {
    gcry_md_hd_t md = nullptr;
    EXPECT_FALSE(gcry_md_open(&md, algorithm, 0));
    for (std::string_view part : parts)
        gcry_md_write(md, part.data(), part.size());
    // Copied with an explicit length, since a digest may contain zero bytes, and before the close,
    // since the buffer belongs to the handle.
    std::string digest(reinterpret_cast<const char*>(gcry_md_read(md, algorithm)),
                       gcry_md_get_algo_dlen(algorithm));
    gcry_md_close(md);
    return digest;
}

// Only a view: the bytes must stay in place and unchanged while it is used.
std::string_view View(const unsigned char* bytes, size_t size) {
    return {reinterpret_cast<const char*>(bytes), size};
}

// Whether the secret is anywhere in what a call left.
bool Holds(const std::vector<unsigned char>& left, std::string_view secret) {
    // The comparison goes through unsigned char, because plain char may be signed and a byte such
    // as 0xE9 would then compare as -23 and never match. An empty secret would count as found, so
    // callers must pass a real one.
    return std::search(left.begin(), left.end(), secret.begin(), secret.end(),
                       [](unsigned char a, char b) {
                           return a == static_cast<unsigned char>(b);
                       }) != left.end();
}

} // namespace

TEST(NativeImport, EachKeePassDatabaseGivesItsAccounts) {
    for (const Case& c : kCases) {
        SourceTable table;
        std::string error;
        // Stops at the first database that cannot be read, as its table would say nothing.
        ASSERT_TRUE(
            ImportKdbx(Sample(std::string("kdbx/") + c.file), c.password, c.keyFile, table, error))
            << c.file << ": " << error;
        EXPECT_EQ(Render(table), c.expected) << c.file;
    }
}

// The key work once: a changed byte outside the derivation's parameters
// meets the same key, and one inside them a new derivation no costlier.
TEST(NativeImport, EveryChangedByteAndCutOfADatabaseIsRefused) {
    for (const char* name : {"small.kdbx", "small31.kdbx"}) {
        const std::string file = Sample(std::string("kdbx/") + name);
        KdbxHeader original;
        std::string error;
        // The file's own cost settings are read first and become the limits below.
        ASSERT_EQ(ReadKdbxHeader(file, KdbxLimits{}, original, error), KdbxFault::None) << error;
        // With the original costs as the limits, a changed byte that raises a cost is refused
        // before any work. Flipping the low bit of the second byte of a little-endian count, for
        // example, can add 256 to it. The rounds field serves both derivations, so it sets both
        // limits.
        KdbxLimits limits;
        limits.mostAesRounds = original.rounds;
        limits.mostArgon2Iterations = original.rounds;
        limits.mostArgon2Memory = original.memory;
        limits.mostArgon2Lanes = original.lanes;
        SecretString password("moving in");
        unsigned char composite[32];
        // Depends on the password alone and not on the file, so one computation serves all the
        // changed copies.
        ASSERT_EQ(KdbxCompositeKey(KdbxKey{&password, nullptr}, composite, error), KdbxFault::None);
        // Derived keys by the parameters that gave them. The derivation is the slow step, and most
        // changed bytes lie outside its parameters.
        std::map<std::string, std::string> derived;
        // Goes through the same stages as a normal read but takes the derived key from the map. It
        // returns true only if each stage accepts the bytes.
        auto open = [&](const std::string& bytes) {
            KdbxHeader header;
            std::string why;
            if (ReadKdbxHeader(bytes, limits, header, why) != KdbxFault::None)
                return false;
            // Must contain each header field that the derivation uses, or a changed file would get
            // the wrong cached key. The seed is taken by its length since it may hold zero bytes,
            // and the slashes keep 1 and 23 apart from 12 and 3.
            const std::string params =
                std::string(reinterpret_cast<const char*>(header.seed), header.seedLength) +
                std::to_string(header.rounds) + "/" + std::to_string(header.memory) + "/" +
                std::to_string(header.lanes) + "/" + std::to_string(header.argon2Kind) +
                std::to_string(header.aesKdf);
            auto found = derived.find(params);
            if (found == derived.end()) {
                unsigned char key[32];
                // A derivation that fails counts as a refusal and is not put in the map.
                if (KdbxTransformKey(header, composite, key, why) != KdbxFault::None)
                    return false;
                found =
                    derived.emplace(params, std::string(reinterpret_cast<char*>(key), 32)).first;
            }
            KdbxPayload payload;
            SourceTable table;
            // Reading the XML counts as well: a change that got through the opening but spoiled
            // the document would still be a refusal.
            return OpenKdbx(bytes, header,
                            reinterpret_cast<const unsigned char*>(found->second.data()), limits,
                            payload, why) == KdbxFault::None &&
                   MapKdbxXml(payload, KdbxXmlLimits{}, table, why);
        };
        // The unchanged file has to open, or the refusals below would prove nothing. This also
        // puts its derived key in the map.
        ASSERT_TRUE(open(file)) << name;
        for (size_t i = 0; i < file.size(); ++i) {
            std::string changed = file;
            // Flipping one bit always gives a different byte, so no changed copy equals the
            // original.
            changed[i] = static_cast<char>(changed[i] ^ 0x01);
            EXPECT_FALSE(open(changed)) << name << ": byte " << i;
            // Keeps the first i bytes, from none at all up to all but the last.
            EXPECT_FALSE(open(file.substr(0, i))) << name << ": cut at " << i;
        }
    }
}

TEST(NativeImport, AWrongKeyIsRefusedAsSuch) {
    const std::string file = Sample("kdbx/small.kdbx");
    SecretString password("moved in");
    KdbxPayload payload;
    std::string error;
    EXPECT_EQ(ReadKdbx(file, KdbxKey{&password, nullptr}, KdbxLimits{}, payload, error),
              KdbxFault::WrongKey);
    KdbxLimits tight;
    // Lower than the memory this database asks for. The password is still the wrong one, so this
    // answer and not WrongKey shows that the cost is checked before the key.
    tight.mostArgon2Memory = 1 << 19;
    EXPECT_EQ(ReadKdbx(file, KdbxKey{&password, nullptr}, tight, payload, error),
              KdbxFault::TooCostly);
    EXPECT_EQ(ReadKdbx("not a database", KdbxKey{&password, nullptr}, KdbxLimits{}, payload, error),
              KdbxFault::NotKdbx);
}

// Every key the reader makes on its way (the password's hash, the composite
// and derived keys, the cipher's, each block's HMAC key and the inner
// stream's) is wiped from the stack, on success and on a fault.
TEST(NativeImport, NoKeyTheReaderMadeIsLeftOnTheStack) {
    // On the heap, so the copy does not lie in the stretch of stack that is searched.
    std::vector<unsigned char> left(kStackLookBack);
    SecretString password("moving in");
    // What computing this leaves on the stack is cleared by the scrub at the start of each look
    // back.
    const std::string passwordHash = Digest(GCRY_MD_SHA256, {password});
    std::string error;
    unsigned char composite[32];
    // A version 2.0 key file with 64 hexadecimal digits, so 32 bytes of key, beside a check value
    // that is meant not to match.
    const std::string badCheck =
        "<KeyFile><Meta><Version>2.0</Version></Meta><Key><Data Hash=\"00000000\">" +
        std::string(64, 'A') + "</Data></Key></KeyFile>";
    const SecretBytes badKeyFile(badCheck.begin(), badCheck.end());
    // The cast gives the null entry a pointer type. Without it the list would mix two types and
    // not compile.
    for (const SecretBytes* keyFile : {static_cast<const SecretBytes*>(nullptr), &badKeyFile}) {
        CallAndLookBack(
            [&] {
                KdbxCompositeKey(KdbxKey{&password, keyFile}, composite, error);
            },
            left.data());
        EXPECT_FALSE(Holds(left, passwordHash))
            << (keyFile ? "a key file refused" : "the password");
    }

    // No rounds: the block the rounds work on is the composite key itself.
    KdbxHeader aes;
    aes.aesKdf = true;
    // A fixed pattern, so that the transformation starts from known bytes.
    memset(aes.seed, 7, sizeof aes.seed);
    unsigned char transformed[32];
    CallAndLookBack([&] { KdbxTransformKey(aes, composite, transformed, error); }, left.data());
    EXPECT_FALSE(Holds(left, View(composite, 32))) << "the AES rounds' block";

    // A byte after the last block is refused right after its HMAC, with
    // nothing else called that would overwrite that HMAC's key.
    for (const char* name : {"small.kdbx", "small31.kdbx"})
        for (const char* tail : {"", "x"}) {
            SCOPED_TRACE(testing::Message() << name << (*tail ? " and a byte more" : ""));
            const std::string file = Sample(std::string("kdbx/") + name) + tail;
            KdbxPayload payload;
            // Set inside the call but checked only after the look back. An assertion inside the
            // lambda would run further calls over the stack that is to be searched.
            KdbxFault fault = KdbxFault::None;
            CallAndLookBack(
                [&] {
                    fault =
                        ReadKdbx(file, KdbxKey{&password, nullptr}, KdbxLimits{}, payload, error);
                },
                left.data());
            // Without the added byte the read must succeed, and with it the read must fail.
            // Otherwise the search would cover a different path from the one named in the trace.
            ASSERT_EQ(fault == KdbxFault::None, !*tail) << error;
            // The stack is already copied, so the same keys can now be computed again from the
            // file and the password without disturbing the search. The header still reads with a
            // byte added at the end.
            KdbxHeader header;
            ASSERT_EQ(ReadKdbxHeader(file, KdbxLimits{}, header, error), KdbxFault::None);
            ASSERT_EQ(KdbxCompositeKey(KdbxKey{&password, nullptr}, composite, error),
                      KdbxFault::None);
            ASSERT_EQ(KdbxTransformKey(header, composite, transformed, error), KdbxFault::None);
            const std::string_view seed = View(header.masterSeed, 32),
                                   derived = View(transformed, 32);
            EXPECT_FALSE(Holds(left, View(composite, 32))) << "the composite key";
            EXPECT_FALSE(Holds(left, derived)) << "the derived key";
            // The cipher's key is the SHA-256 of the master seed followed by the derived key.
            EXPECT_FALSE(Holds(left, Digest(GCRY_MD_SHA256, {seed, derived})))
                << "the cipher's key";
            // The same two parts and one byte of value 1, under SHA-512. The block keys below are
            // made from this base.
            const std::string hmacBase = Digest(GCRY_MD_SHA512, {seed, derived, "\x01"});
            EXPECT_FALSE(Holds(left, hmacBase)) << "the HMAC base key";
            // The highest 64-bit index is the one the KDBX 4 format uses for the header's own
            // HMAC. The small ones are for the data blocks.
            for (uint64_t index : {~0ull, 0ull, 1ull, 2ull, 3ull}) {
                unsigned char bytes[8];
                // The index is hashed as eight bytes, lowest first: 1 becomes 01 followed by seven
                // zero bytes.
                for (int i = 0; i < 8; ++i)
                    bytes[i] = static_cast<unsigned char>(index >> (8 * i));
                EXPECT_FALSE(Holds(left, Digest(GCRY_MD_SHA512, {View(bytes, 8), hmacBase})))
                    << "block " << index << "'s HMAC key";
            }

            // A refused file gives no payload, so there is no inner stream to check.
            if (*tail)
                continue;
            SourceTable table;
            // Protected values are decrypted during the mapping, so this is the call in which the
            // inner stream's key is made.
            CallAndLookBack([&] { MapKdbxXml(payload, KdbxXmlLimits{}, table, error); },
                            left.data());
            const std::string_view innerKey =
                View(payload.innerKey.data(), payload.innerKey.size());
            // Depends on the stream: a whole SHA-256, or the first 32 of the 64 bytes of a
            // SHA-512. Taking the first 32 below fits both.
            const std::string streamKey =
                Digest(payload.innerStream == 2 ? GCRY_MD_SHA256 : GCRY_MD_SHA512, {innerKey});
            EXPECT_FALSE(Holds(left, streamKey.substr(0, 32))) << "the inner stream's key";
        }
}

TEST(NativeImport, ABitwardenExportGivesEveryItem) {
    SourceTable table;
    std::string error;
    // A login's parts get dotted titles such as login.username, and further addresses go into one
    // column of their own. Cards and identities become rows with the members they have.
    ASSERT_TRUE(ReadBitwardenJson(Sample("bitwarden.json"), table, error)) << error;
    EXPECT_EQ(Render(table),
              "name=Fotos\nlogin.username=me@example.com\nlogin.password=Päss\n"
              "login.uri=https://photos.example\nnotes=family\nfolder=Social\n"
              "other URIs=https://m.photos.example\nlogin.totp=JBFHX9CSUMMI2IFV\nfield PIN=1234\n\n"
              "name=Wi-Fi\nnotes=code 42\n\n"
              "name=Visa\ncard.cardholderName=J Doe\ncard.brand=Visa\n"
              "card.number=4111111111111111\ncard.expMonth=1\ncard.expYear=2030\ncard.code=123\n\n"
              "name=Me\nidentity.firstName=Jane\nidentity.lastName=Doe\n\n"
              "# 1 card, 1 identity and 1 secure note imported as accounts of their name, all "
              "they hold in the notes\n");
    // An encrypted export is also JSON with an item list, so it must be recognised by its flag and
    // named in the error, not read as an empty export.
    EXPECT_FALSE(ReadBitwardenJson(R"({"encrypted": true, "passwordProtected": true, "items": []})",
                                   table, error));
    EXPECT_NE(error.find("encrypted Bitwarden export"), std::string::npos);
}

// What the sample does not show: values that are not text, members that
// are missing or of another kind, attachments, counts of one and of more,
// and each refusal.
TEST(NativeImport, BitwardenItemsOfEveryShapeAndEachRefusal) {
    // In the first case the number 42 becomes text and null gives no value. An address entry
    // without a uri is passed over, so a.example is the main address and b.example goes to the
    // others. Of the two folders with the id f2, the one with a name counts. The escape character
    // in the attachment's name is shown as a question mark.
    struct Case {
        const char* json;
        bool read;
        const char* expected; // the table, or the error
    } cases[] = {
        {R"({"items": [{"name": 42, "notes": null, "type": 1,
            "login": {"uris": [{"match": 0}, {"uri": "a.example"}, {"uri": "b.example"}],
                      "password": true},
            "fields": [{"value": "v"}, {"name": "no value"}],
            "folderId": "f2", "attachments": [{"fileName": "k\u001b.pem"}, {}]}],
            "folders": [{"id": "f1", "name": "One"}, {"id": "f2"}, {"id": "f2", "name": "Two"}]})",
         true,
         "name=42\nlogin.password=true\nlogin.uri=a.example\nfolder=Two\n"
         "other URIs=b.example\nfield =v\n\n"
         "# item 1: attachment \"k?.pem\" not imported (the export does not hold it)\n"
         "# item 1: attachment \"\" not imported (the export does not hold it)\n"},
        // A login's, a card's and an identity's members count only for their kind;
        // a kind not given is a login.
        {R"({"encrypted": false, "items": [
            {"type": 2, "name": "n", "login": {"username": "u"}, "card": {"brand": "Y"},
             "identity": {"x": "z"}},
            {"type": 3, "name": "c1", "card": {"brand": "X"}, "login": {"username": "u"}},
            {"type": 3, "name": "c2", "card": {"code": 1}},
            {"type": 4, "name": "i", "identity": "not an object"},
            {"type": "4", "name": "l", "login": {"username": "u"}}]})",
         true,
         "name=n\n\nname=c1\ncard.brand=X\n\nname=c2\ncard.code=1\n\nname=i\n\n"
         "name=l\nlogin.username=u\n\n"
         "# 2 cards, 1 identity and 1 secure note imported as accounts of their name, all they "
         "hold in the notes\n"},
        {R"({"items": [{"type": 4, "name": "i", "identity": {"x": "y"}},
                       {"type": 4, "identity": {}}]})",
         true,
         "name=i\nidentity.x=y\n\n\n"
         "# 0 cards, 2 identities and 0 secure notes imported as accounts of their name, all they "
         "hold in the notes\n"},
        {R"([{"items": []}])", false, "not a Bitwarden JSON export"},
        {R"({"items": [}})", false, "not a Bitwarden JSON export"},
        {R"({"encrypted": true, "items": []})", false,
         "an encrypted Bitwarden export (account restricted); export it again from Bitwarden as "
         "\"JSON\", not \"JSON (Encrypted)\""},
        {R"({"encrypted": "yes", "items": {}})", false,
         "not a Bitwarden JSON export: no \"items\""},
        {R"({"folders": []})", false, "not a Bitwarden JSON export: no \"items\""},
        {R"({"items": [{}, []]})", false, "item 2 is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        SourceTable table;
        std::string error;
        ASSERT_EQ(ReadBitwardenJson(c.json, table, error), c.read) << error;
        // A refused text is compared by its whole error, so its wording is fixed here too.
        EXPECT_EQ(c.read ? Render(table) : error, c.expected);
    }
    std::string many = R"({"items": [{})";
    // One item stands in the opening text already, so the loop brings the total to 100001, one
    // past the limit.
    for (int i = 0; i < 100000; ++i)
        many += ",{}";
    SourceTable table;
    std::string error;
    EXPECT_FALSE(ReadBitwardenJson(many + "]}", table, error));
    EXPECT_EQ(error, "more than 100000 items");
    // Dropping the last three characters, one ",{}", leaves exactly 100000 items, which are
    // accepted.
    EXPECT_TRUE(ReadBitwardenJson(many.substr(0, many.size() - 3) + "]}", table, error)) << error;
    // A byte order mark and white space may come first. What follows must be an object that
    // mentions items, so an empty object and an array are both turned down.
    const std::pair<const char*, bool> looks[] = {
        {"{\"items\": []}", true},
        {"\xEF\xBB\xBF \r\n\t{\"items\"", true},
        {"{}", false},
        {"[\"items\"]", false},
        {" ", false},
    };
    for (const auto& [text, bitwarden] : looks)
        EXPECT_EQ(LooksLikeBitwarden(text), bitwarden) << text;
}

TEST(NativeImport, APasswordSafeExportGivesItsGroupsTitlesAndNotes) {
    SourceTable table;
    std::string error;
    ASSERT_TRUE(ReadPwsafeText(Sample("pwsafe.txt"), table, error)) << error;
    // The group path and the title share one column in the export. They are split here into Title
    // and Group, with slashes between the groups.
    EXPECT_EQ(Render(table),
              "Title=Bank\nUsername=jdoe\nPassword=s3cret\nURL=https://bank.example\n"
              "Notes=main account\r\nsince 2019\nGroup=Finance\n"
              "Created Time=2024/01/02 10:00:00\n\n"
              "Title=mail.example.ru\nUsername=админ\nPassword=пароль\n"
              "URL=https://mail.example.ru\nNotes=tab\there, \"quoted\"\nGroup=Work/Серверы\n\n"
              "Title=Top\nPassword=p4ss\ne-mail=me@example.com\n\n"
              "# 2 older passwords of entries (their history) skipped\n");
    // The second line breaks off after two of the four columns. The error gives both counts, so a
    // damaged line is not imported with its values missing.
    const std::string cut = "Group/Title\tUsername\tPassword\tNotes\nA\tme\n";
    EXPECT_FALSE(ReadPwsafeText(cut, table, error));
    EXPECT_EQ(error, "line 2: 2 fields, the title row has 4");
    // Commas between the titles do not make a title row: this export is separated by tabs.
    EXPECT_FALSE(ReadPwsafeText("Title,Username\n", table, error));
}

// The group path and the title's own periods, the notes' quotes, tabs and
// line breaks, the history's counts, a short title row, and each refusal.
TEST(NativeImport, PasswordSafeCellsOfEveryShapeAndEachRefusal) {
    // In the first case "A.B.C»d" splits at its periods into the group A/B and the title C.d, as
    // the mark stands for a period of the title's own. In the notes the same mark is a line break.
    // Outer quotes come off only as a pair: a single quote stays as it is, two give an empty note,
    // and "a"b" gives a"b. In the third case the history 10201 counts one older password.
    struct Case {
        const char* text;
        bool read;
        const char* expected; // the table, or the error
    } cases[] = {
        {"\xEF\xBB\xBFGroup/Title\tPassword\tHistory\tNotes\r\n"
         "\r\n"
         "A.B.C\xC2\xBB"
         "d\tp\t1 0 3 0a x\t\"x\xC2\xBBy\"\n"
         "T\t\t1\t\"\n"
         "U\t\t10300\t\"\"\n"
         "V\t\t10312 2023/05/06 10:00:00 0003 old\tone\ttwo\n"
         "W\t\t\t\"a\"b\"\n"
         "Z\t\t1030g\t\n"
         "Y\t\t103g0\t\n",
         true,
         "Title=C.d\nPassword=p\nNotes=x\r\ny\nGroup=A/B\n\n"
         "Title=T\nNotes=\"\n\nTitle=U\n\nTitle=V\nNotes=one\ttwo\n\nTitle=W\nNotes=a\"b\n\n"
         "Title=Z\n\nTitle=Y\n\n"
         "# 31 older passwords of entries (their history) skipped\n"},
        // The notes' tabs are theirs even when they are the only other column.
        {"Group/Title\tNotes\nX\ta\tb\nY\tz\n", true,
         "Title=X\nNotes=a\tb\n\nTitle=Y\nNotes=z\n\n"},
        {"Group/Title\tHistory\nX\t10201\n", true,
         "Title=X\n\n# 1 older password of entries (their history) skipped\n"},
        {"Group/Title\tNotes\tUsername\nX\ta\tb\tc\n", false,
         "line 2: 4 fields, the title row has 3"},
        {"Group/Title\tUsername\n\nX\n", false, "line 3: 1 fields, the title row has 2"},
        {"Group/Title,Username\n", false,
         "not a Password Safe text export: its first line is not the title row (\"Group/Title\", "
         "a tab, ...)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SourceTable table;
        std::string error;
        ASSERT_EQ(ReadPwsafeText(c.text, table, error), c.read) << error;
        EXPECT_EQ(c.read ? Render(table) : error, c.expected);
    }
    std::string many = "Group/Title\tNotes\n";
    // Runs from 0 to 100000 inclusive, which makes 100001 entries, one past the limit.
    for (int i = 0; i <= 100000; ++i)
        many += "t\tn\n";
    SourceTable table;
    std::string error;
    EXPECT_FALSE(ReadPwsafeText(many, table, error));
    EXPECT_EQ(error, "more than 100000 entries");
    // The last four characters are one whole entry, so exactly 100000 remain.
    EXPECT_TRUE(ReadPwsafeText(many.substr(0, many.size() - 4), table, error)) << error;
    EXPECT_TRUE(LooksLikePwsafeText("\xEF\xBB\xBFGroup/Title\t"));
    // The tab after the first title is part of the test, so a line with that title alone is not
    // taken for this format.
    EXPECT_FALSE(LooksLikePwsafeText("Group/Title\n"));
}

// The table the readers fill: a field set twice keeps both on lines of
// their own, a row without a value has none, and titles past the most
// columns fold into one column, each under its title.
TEST(NativeImport, TheSourceTableFoldsWhatItCannotHoldAndPadsEachRow) {
    // The first five columns are fixed. Others are added behind them in the order in which they
    // are first set.
    constexpr const char* kTitles[5] = {"t", "u", "p", "w", "n"};
    SourceTable table;
    // Left over from an earlier use of the table; the builder has to clear it.
    table.leftOut.push_back("from before");
    SourceTableBuilder builder(table, kTitles);
    // There is no row to hold this value, so it must vanish without making one.
    builder.Set("t", "before any row");
    // The number is the row's line in the source, and its cells carry it too.
    builder.BeginRow(7);
    builder.Set("t", "a");
    builder.Set("t", "b");
    // An empty value leaves the cell empty, the same as a value never set.
    builder.Set("p", "");
    builder.BeginRow(9);
    // Sets x0 to x63. With 5 fixed columns and one kept for the fold, 58 of the 64 are free: x0 to
    // x57 get their own and x58 to x63 are folded.
    for (size_t i = 0; i < kMostSourceColumns; ++i)
        builder.Set("x" + std::to_string(i), std::to_string(i));
    // A source field that has the fold column's own title. It joins the folded values there
    // without a title in front of it.
    builder.Set("Other fields", "own");
    // x3 has its own column, so this second value goes to a new line in that cell even though the
    // table is full by now.
    builder.Set("x3", "again");
    // The table is complete only after this call, which also brings the short first row up to the
    // full width.
    builder.Finish();
    ASSERT_EQ(table.header.cells.size(), kMostSourceColumns);
    EXPECT_EQ(table.header.cells.back().text, "Other fields");
    EXPECT_EQ(table.header.cells[kMostSourceColumns - 2].text, "x57");
    EXPECT_TRUE(table.leftOut.empty());
    ASSERT_EQ(table.rows.size(), 2u);
    for (const CsvRow& row : table.rows) {
        ASSERT_EQ(row.cells.size(), kMostSourceColumns);
        // Cells added as padding need the row's line as well, or a message about one would point
        // to the wrong place.
        EXPECT_EQ(row.cells.back().line, row.line);
    }
    EXPECT_EQ(table.rows[0].line, 7u);
    EXPECT_EQ(table.rows[0].cells[0].text, "a\r\nb");
    EXPECT_EQ(table.rows[0].cells[2].text, "");
    // Index 8 is x3: the five fixed columns come first, then x0, x1 and x2.
    EXPECT_EQ(table.rows[1].cells[8].text, "3\r\nagain");
    EXPECT_EQ(table.rows[1].cells.back().text, "x58: 58\r\nx59: 59\r\nx60: 60\r\nx61: 61\r\nx62: "
                                               "62\r\nx63: 63\r\nown");
}

TEST(NativeImport, Base64IsDecodedAsKeyFilesWriteIt) {
    // White space may stand anywhere, even inside a group of four: the third text is QUJkZWY= once
    // it is removed, which gives ABdef. Missing padding characters are not tried here.
    const std::pair<const char*, const char*> good[] = {
        {"", ""},      {"QUJD", "ABC"},          {"QU Jk\r\nZW\tY=", "ABdef"},
        {"QQ==", "A"}, {"+/+/", "\xFB\xFF\xBF"}, {"MDEyMzQ1Njc4OXp5", "0123456789zy"},
    };
    for (const auto& [text, decoded] : good) {
        SecretString out;
        EXPECT_TRUE(DecodeBase64(text, out)) << text;
        EXPECT_EQ(out, decoded) << text;
    }
    // In turn: a character after the padding, too much padding, and two characters that are not in
    // the standard alphabet.
    for (const char* bad : {"QQ=A", "QQ===", "QU-J", "QU.J"}) {
        SecretString out;
        EXPECT_FALSE(DecodeBase64(bad, out)) << bad;
    }
}

namespace {

// Notes every event as a line, and stops at the one numbered `stopAt`.
struct XmlLog : XmlEvents {
    // A stop of 0 is never reached, because the count is already 1 at the first comparison. Such a
    // log takes the whole document.
    explicit XmlLog(int stop) : stopAt(stop) {}
    // The event is written down before the answer is given, so the one that stops the parser is
    // still in the log.
    bool Note(std::string line) {
        text += line + "\n";
        return ++events != stopAt;
    }
    bool Start(std::string_view name, const std::vector<XmlAttribute>& attributes) override {
        std::string line = "<" + std::string(name);
        for (const XmlAttribute& a : attributes)
            line += " " + a.name + "=" + std::string(a.value);
        return Note(line);
    }
    bool End() override { return Note(">"); }
    bool Text(std::string_view piece) override { return Note("'" + std::string(piece)); }
    int stopAt, events = 0;
    std::string text;
};

} // namespace

// The platform's parser as the readers see it: each event in order, the
// stop at any of them with nothing after it, and a document type or
// malformed text refused.
TEST(NativeImport, TheXmlReaderGivesEachEventAndStopsWhereToldTo) {
    // The escaped ampersand splits the text into three pieces, so a handler has to join pieces and
    // cannot expect a value in one call. An empty element gives a start and an end like any other.
    const char* xml = "<a x=\"1\" y=\"&lt;\"><b>t&amp;u</b><c/><d/>v</a>";
    std::string damage;
    XmlLog whole(0);
    ASSERT_EQ(ReadXml(xml, whole, damage), XmlEnd::Done);
    EXPECT_EQ(whole.text, "<a x=1 y=<\n<b\n't\n'&\n'u\n>\n<c\n>\n<d\n>\n'v\n>\n");
    // The document gives 12 events, and each is used once as the stopping point. The equal count
    // shows that nothing was delivered after the stop.
    for (int stop = 1; stop <= whole.events; ++stop) {
        XmlLog log(stop);
        EXPECT_EQ(ReadXml(xml, log, damage), XmlEnd::Stopped) << stop;
        EXPECT_EQ(log.events, stop);
    }
    XmlLog declared(0);
    EXPECT_EQ(ReadXml("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", declared, damage),
              XmlEnd::DocumentType);
    // The refusal comes before the first element, so no handler ever sees an entity's text.
    EXPECT_EQ(declared.events, 0);
    XmlLog mismatched(0);
    EXPECT_EQ(ReadXml("<a>\n<b></a>", mismatched, damage), XmlEnd::Damaged);
    EXPECT_EQ(damage, "mismatched tag, line 2");
}

namespace {

// Each test gets an object of its own, with a new folder and a document path in it that does not
// exist yet.
struct NativeCommand : testing::Test {
    // The passwords go in the order asked: the source's first if it needs one, then the
    // document's.
    CliResult Import(std::vector<std::string> args, const std::vector<std::string>& passwords) {
        args.insert(args.begin(), {"import", path});
        return RunCofferlyCli(args, passwords);
    }
    // Opens the document with the password given at its creation in the test below, so it works
    // only after an import that used that one.
    std::string Exported() {
        return RunCofferlyCli({"export", path, "--format", "json"}, {"new password"}).out;
    }
    static std::string Kdbx(const char* name) {
        return std::string(COFFERLY_SAMPLES) + "/kdbx/" + name;
    }
    TempFolder folder;
    // Must stay below the folder, as members are set up in the order they are declared and this
    // one uses it.
    std::string path = folder.Path("moved.cfy");
};

} // namespace

// Found from the file, key file and all: the database's accounts, exported
// again, are the table the reader gives.
TEST_F(NativeCommand, AKeePassDatabaseImportedIsExportedAsItsAccounts) {
    const CliResult result = Import({Kdbx("keyfile.kdbx"), "--key-file", Kdbx("v2.key"), "--new"},
                                    {"moving in", "new password"});
    ASSERT_EQ(result.code, kExitOk) << result.err;
    // The document has no fields of its own for these columns, so the command says where their
    // values went.
    EXPECT_NE(result.out.find("  \"Group\": kept in the notes as \"Group: ...\"\n"
                              "  \"TOTP\": kept in the notes as \"TOTP: ...\"\n"),
              std::string::npos)
        << result.out;
    const std::string source = Kdbx("keyfile.kdbx");
    // Each line about something skipped starts with the source's path. The detail under the first
    // one is indented and does not repeat it.
    EXPECT_NE(result.out.find(source +
                              ": 1 attachment not imported:\n"
                              "    entry 2, \"VPN\": attachment \"cert.pem\" not imported\n" +
                              source + ": 1 older version of entries (their history) skipped\n" +
                              source + ": 1 entry in the recycle bin skipped\n"),
              std::string::npos)
        << result.out;
    // Line breaks that were in the notes stay a plain \n, while each field added to them starts
    // after \r\n. The order of the accounts is that of the database.
    EXPECT_EQ(Exported(), R"([
  {
    "AccountName": "Bank",
    "LoginName": "jdoe",
    "Password": "s3cret",
    "WebSite": "https://bank.example",
    "Comments": "main account\nsince 2019\r\nTags: finance;money\r\nExpires: 2030-01-01T00:00:00Z"
  },
  {
    "AccountName": "VPN",
    "LoginName": "j.doe",
    "Password": "x\"y<&>",
    "WebSite": "https://vpn.example",
    "Comments": "Group: Work\r\nTOTP: otpauth://totp/VPN:j.doe?secret=JBFHX9CSUMMI2IFV&issuer=VPN\r\nPIN: 1234"
  },
  {
    "AccountName": "Почта",
    "LoginName": "админ",
    "Password": "пароль",
    "WebSite": "https://mail.example.ru",
    "Comments": "Ελληνικά\r\nGroup: Work/Серверы\r\nルーム: 会議室"
  }
]
)");
}

// Each source through the command: what it is found to be, the passwords
// it takes in their order, and how it is refused.
TEST_F(NativeCommand, EachSourceIsFoundKeyedAndRefusedAsItShouldBe) {
    struct Case {
        std::vector<std::string> args;
        // The empty first answer in the first case means that the database has no password part,
        // only its key file.
        std::vector<std::string> passwords;
        int code;
        // Looked for in both streams together, since a success reports in one and a refusal in the
        // other.
        const char* says; // in the output or the errors
    } cases[] = {
        {{Kdbx("keyfile-only.kdbx"), "--key-file", Kdbx("hex.key")},
         {"", "pass"},
         kExitOk,
         "3 accounts imported, 3 in all"},
        {{Kdbx("kdbx31.kdbx"), "--from", "kdbx"},
         {"moving in", "pass"},
         kExitOk,
         "4 accounts imported"},
        // The document's password first is the source's wrong one.
        {{Kdbx("small.kdbx")},
         {"pass", "moving in"},
         kExitWrongPassword,
         "the password or key file is wrong"},
        {{Kdbx("keyfile.kdbx")}, {"moving in", "pass"}, kExitWrongPassword, "hardware key"},
        // Refused before its password is asked: none is given.
        {{std::string(COFFERLY_SAMPLES) + "/bitwarden.json", "--from", "kdbx"},
         {},
         kExitImportRefused,
         "not a KeePass database; nothing imported"},
        {{std::string(COFFERLY_SAMPLES) + "/bitwarden.json"},
         {"pass"},
         kExitOk,
         "1 card, 1 identity and 1 secure note imported as accounts of their name"},
        {{std::string(COFFERLY_SAMPLES) + "/bitwarden.json", "--key-file", Kdbx("hex.key")},
         {"pass"},
         kExitUsage,
         "--key-file: only a KeePass database"},
        {{std::string(COFFERLY_SAMPLES) + "/pwsafe.txt"},
         {"pass"},
         kExitOk,
         "pwsafe.txt: 2 older passwords of entries (their history) skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        // A new, empty document for each case. "3 in all" holds only if nothing is left from the
        // case before.
        std::filesystem::remove(path);
        ASSERT_EQ(RunCofferlyCli({"new", path}, {"pass"}).code, kExitOk);
        const std::vector<unsigned char> before = ReadBytes(path);
        // Without --new the accounts go into the existing document, so its own password is the
        // last one given.
        const CliResult result = Import(c.args, c.passwords);
        EXPECT_EQ(result.code, c.code) << result.out << result.err;
        EXPECT_NE((result.out + result.err).find(c.says), std::string::npos)
            << result.out << result.err;
        if (c.code != kExitOk) {
            // A refused import must leave the document's bytes as they were, whatever the stage at
            // which it failed.
            EXPECT_EQ(ReadBytes(path), before);
        }
    }
}
