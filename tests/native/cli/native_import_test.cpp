// The readers of other keepers' own files: KeePass databases of each
// version, derivation, cipher and key file, and Bitwarden's JSON export,
// each to its known accounts; and a KeePass database refused for every
// changed byte and every cut.
#include "cli/importers/bitwarden_import.h"
#include "cli/importers/kdbx_reader.h"
#include "cli/importers/kdbx_xml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace {

std::string Sample(const std::string& name) {
    std::ifstream in(std::string(COFFERLY_SAMPLES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A table as "Title=value" lines, a blank line after each row.
std::string Render(const SourceTable& table) {
    std::string text;
    for (const CsvRow& row : table.rows) {
        for (size_t c = 0; c < row.cells.size(); ++c)
            if (!row.cells[c].text.empty())
                text += std::string(table.header.cells[c].text) + "=" +
                        std::string(row.cells[c].text) + "\n";
        text += "\n";
    }
    for (const std::string& line : table.leftOut)
        text += "# " + line + "\n";
    return text;
}

bool ImportKdbx(const std::string& file, const char* password, const char* keyFile,
                SourceTable& table, std::string& error) {
    SecretString pass(password ? password : "");
    SecretBytes key;
    if (keyFile) {
        const std::string bytes = Sample(std::string("kdbx/") + keyFile);
        key.assign(bytes.begin(), bytes.end());
    }
    KdbxKey parts{password ? &pass : nullptr, keyFile ? &key : nullptr};
    KdbxPayload payload;
    return ReadKdbx(file, parts, KdbxLimits{}, payload, error) == KdbxFault::None &&
           MapKdbxXml(payload, KdbxXmlLimits{}, table, error);
}

constexpr const char* kFour =
    "Title=Bank\nUserName=jdoe\nPassword=s3cret\nURL=https://bank.example\n"
    "Notes=main account\nsince 2019\nTags=finance;money\nExpires=2030-01-01T00:00:00Z\n\n"
    "Title=VPN\nUserName=j.doe\nPassword=x\"y<&>\nURL=https://vpn.example\nGroup=Work\n"
    "TOTP=otpauth://totp/VPN:j.doe?secret=JBSWY3DPEHPK3PXP&issuer=VPN\nPIN=1234\n\n"
    "Title=Почта\nUserName=админ\nPassword=пароль\nURL=https://mail.example.ru\n"
    "Notes=Ελληνικά\nGroup=Work/Серверы\nルーム=会議室\n\n"
    "# 1 attachment not imported:\n"
    "#   entry 2, \"VPN\": attachment \"cert.pem\" not imported\n"
    "# 1 older version of entries (their history) skipped\n"
    "# 1 entry in the recycle bin skipped\n";

constexpr const char* kThree =
    "Title=Bank\nUserName=jdoe\nPassword=s3cret\nURL=https://bank.example\n"
    "Notes=main account\nsince 2019\nTags=finance,money\nExpires=2030-01-01T00:00:00Z\n\n"
    "Title=VPN\nUserName=j.doe\nPassword=x\"y<&>\nURL=https://vpn.example\nGroup=Work\n"
    "PIN=1234\nTOTP=otpauth://totp/VPN:j.doe?secret=JBSWY3DPEHPK3PXP&period=30&digits=6&"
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

struct Case {
    const char* file;
    const char* password;
    const char* keyFile;
    const char* expected;
};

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
    {"small31.kdbx", "moving in", nullptr, kSmall},
    {"kdbx31.kdbx", "moving in", nullptr, kThree},
};

} // namespace

TEST(NativeImport, EachKeePassDatabaseGivesItsAccounts) {
    for (const Case& c : kCases) {
        SourceTable table;
        std::string error;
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
        ASSERT_EQ(ReadKdbxHeader(file, KdbxLimits{}, original, error), KdbxFault::None) << error;
        KdbxLimits limits;
        limits.mostAesRounds = original.rounds;
        limits.mostArgon2Iterations = original.rounds;
        limits.mostArgon2Memory = original.memory;
        limits.mostArgon2Lanes = original.lanes;
        SecretString password("moving in");
        unsigned char composite[32];
        ASSERT_EQ(KdbxCompositeKey(KdbxKey{&password, nullptr}, composite, error), KdbxFault::None);
        std::map<std::string, std::string> derived;
        auto open = [&](const std::string& bytes) {
            KdbxHeader header;
            std::string why;
            if (ReadKdbxHeader(bytes, limits, header, why) != KdbxFault::None)
                return false;
            const std::string params =
                std::string(reinterpret_cast<const char*>(header.seed), header.seedLength) +
                std::to_string(header.rounds) + "/" + std::to_string(header.memory) + "/" +
                std::to_string(header.lanes) + "/" + std::to_string(header.argon2Kind) +
                std::to_string(header.aesKdf);
            auto found = derived.find(params);
            if (found == derived.end()) {
                unsigned char key[32];
                if (KdbxTransformKey(header, composite, key, why) != KdbxFault::None)
                    return false;
                found =
                    derived.emplace(params, std::string(reinterpret_cast<char*>(key), 32)).first;
            }
            KdbxPayload payload;
            SourceTable table;
            return OpenKdbx(bytes, header,
                            reinterpret_cast<const unsigned char*>(found->second.data()), limits,
                            payload, why) == KdbxFault::None &&
                   MapKdbxXml(payload, KdbxXmlLimits{}, table, why);
        };
        ASSERT_TRUE(open(file)) << name;
        for (size_t i = 0; i < file.size(); ++i) {
            std::string changed = file;
            changed[i] = static_cast<char>(changed[i] ^ 0x01);
            EXPECT_FALSE(open(changed)) << name << ": byte " << i;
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
    tight.mostArgon2Memory = 1 << 19;
    EXPECT_EQ(ReadKdbx(file, KdbxKey{&password, nullptr}, tight, payload, error),
              KdbxFault::TooCostly);
    EXPECT_EQ(ReadKdbx("not a database", KdbxKey{&password, nullptr}, KdbxLimits{}, payload, error),
              KdbxFault::NotKdbx);
}

TEST(NativeImport, ABitwardenExportGivesEveryItem) {
    SourceTable table;
    std::string error;
    ASSERT_TRUE(ReadBitwardenJson(Sample("bitwarden.json"), table, error)) << error;
    EXPECT_EQ(Render(table),
              "name=Fotos\nlogin.username=me@example.com\nlogin.password=Päss\n"
              "login.uri=https://photos.example\nnotes=family\nfolder=Social\n"
              "other URIs=https://m.photos.example\nlogin.totp=JBSWY3DPEHPK3PXP\nfield PIN=1234\n\n"
              "name=Wi-Fi\nnotes=code 42\n\n"
              "name=Visa\ncard.cardholderName=J Doe\ncard.brand=Visa\n"
              "card.number=4111111111111111\ncard.expMonth=1\ncard.expYear=2030\ncard.code=123\n\n"
              "name=Me\nidentity.firstName=Jane\nidentity.lastName=Doe\n\n"
              "# 1 card, 1 identity and 1 secure note imported as accounts of their name, all "
              "they hold in the notes\n");
    EXPECT_FALSE(ReadBitwardenJson(R"({"encrypted": true, "passwordProtected": true, "items": []})",
                                   table, error));
    EXPECT_NE(error.find("encrypted Bitwarden export"), std::string::npos);
}
