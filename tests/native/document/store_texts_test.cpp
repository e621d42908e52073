// The store's texts: a classic write refuses by name what it cannot keep and
// touches nothing; documents an older release wrote in another code page
// open with that code page and keep it; a protected 4.0 document opens with
// the password in its code page and hands back the 4.1 key of its UTF-8.
#include "document/store/cipher.h"
#include "document/store/crypto_library.h"
#include "document/store/document_store.h"
#include "document/store/protected_format.h"
#include "document/store/record_fields.h"
#include "support/fresh_work_memory.h"
#include "support/memory_file_operations.h"
#include "support/stack_leftovers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Code page 1251's Cyrillic letters (0xC0 to 0xFF are U+0410 to U+044F) and
// ASCII: enough of it for the store's tests, without the platform.
class CyrillicPage : public CodePageConverter {
  public:
    static constexpr uint32_t kNumber = 1251;
    TextProblem ToUtf8(uint32_t codePage, const char* bytes, size_t size, char* out, size_t room,
                       size_t& written) override {
        written = 0;
        if (codePage != kNumber)
            return {TextFault::UnknownCodePage, 0, 0};
        for (size_t i = 0; i < size; ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            char piece[4];
            const size_t n = EncodeUtf8(b >= 0xC0 ? 0x410 + (b - 0xC0) : b, piece);
            if (written + n > room)
                return {TextFault::TooLong, i, 0};
            memcpy(out + written, piece, n);
            written += n;
        }
        return {};
    }
    TextProblem FromUtf8(uint32_t codePage, const char* utf8, size_t size, char* out, size_t room,
                         size_t& written) override {
        written = 0;
        if (codePage != kNumber)
            return {TextFault::UnknownCodePage, 0, 0};
        for (size_t i = 0; i < size;) {
            char32_t c;
            const size_t n = DecodeUtf8(utf8, size, i, c);
            if (c >= 0x80 && (c < 0x410 || c > 0x44F))
                return {TextFault::NotInCodePage, i, c};
            if (written + 1 > room)
                return {TextFault::TooLong, i, 0};
            out[written++] = static_cast<char>(c < 0x80 ? c : 0xC0 + (c - 0x410));
            i += n;
        }
        return {};
    }
};

const char kPassword[] = "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C"; // пароль
const char kBank[] = "\xD0\xA1\xD0\xB1\xD0\xB5\xD1\x80\xD0\xB1\xD0\xB0\xD0\xBD\xD0\xBA";

const unsigned char kSalt[kProtectedSaltSize] = {5, 4, 3, 2, 1};

const unsigned char* Bytes(const char* text) {
    return reinterpret_cast<const unsigned char*>(text);
}

// A read and its one record, decoded while the staging area lives.
struct Opened : ReadOutcome {
    AccountRecord record = {};
};

Opened Read(MemoryFileOperations& files, const char* password, const TextCodec& legacy,
            ProtectedKey* key = nullptr) {
    FreshWorkMemory memory;
    ReadRequest request;
    request.path = "doc";
    request.password = Bytes(password);
    request.passwordLength = strlen(password);
    request.legacy = legacy;
    request.key = key;
    Opened opened;
    static_cast<ReadOutcome&>(opened) = ReadDocumentFile(files, memory, request);
    if (!opened.fault && opened.header.recordCount == 1)
        DecodeStagedRecords(opened, &opened.record);
    opened.staging = nullptr;
    return opened;
}

std::string NameOf(const Opened& read) {
    return std::string(FieldText(read.record, AccountField::AccountName));
}

// A protected document of version 4.0, sealed as its writer sealed it:
// classic records under a key of the password in the legacy code page.
std::vector<unsigned char> Protected40(const ClassicAccountRecord& record,
                                       const ProtectedKey& key) {
    std::vector<unsigned char> bytes(ProtectedDocumentSize(1, kProtectedClassicMinorVersion));
    ProtectedHeader header = NewProtectedHeader(key.parameters, kProtectedClassicMinorVersion);
    memcpy(header.salt, key.salt, sizeof header.salt);
    header.payloadLength = kProtectedCountSize + sizeof record;
    EncodeProtectedHeader(header, bytes.data());
    unsigned char* payload = bytes.data() + kProtectedHeaderSize;
    const unsigned char count[4] = {1, 0, 0, 0};
    AesGcm gcm;
    EXPECT_TRUE(gcm.Start(key.Bytes(), header.nonce, bytes.data(), kProtectedHeaderSize));
    EXPECT_TRUE(gcm.Encrypt(count, payload, 4, false));
    EXPECT_TRUE(gcm.Encrypt(&record, payload + 4, sizeof record, true));
    EXPECT_TRUE(gcm.Tag(payload + header.payloadLength));
    return bytes;
}

// Code page 1251 that keeps where it last put a password's bytes, and files
// that look there when the document is closed: inside the read for one that
// opens, just after it for one that does not. By then the bytes must be gone.
class WatchedPage : public CyrillicPage {
  public:
    const volatile unsigned char* handed = nullptr;
    size_t written = 0;
    TextProblem FromUtf8(uint32_t codePage, const char* utf8, size_t size, char* out, size_t room,
                         size_t& count) override {
        const TextProblem problem = CyrillicPage::FromUtf8(codePage, utf8, size, out, room, count);
        handed = reinterpret_cast<unsigned char*>(out);
        written = count;
        return problem;
    }
};

class WatchingFiles : public MemoryFileOperations {
  public:
    WatchingFiles(const WatchedPage& page, std::string_view secret)
        : page_(page), secret_(secret) {}
    bool heldAtClose = false;
    bool Close(Handle file) override {
        // The first byte is the zero a refused conversion leaves.
        if (page_.handed && page_.written > 1)
            heldAtClose = stack_leftovers::Holds(page_.handed + 1, page_.written - 1, secret_);
        return MemoryFileOperations::Close(file);
    }

  private:
    const WatchedPage& page_;
    std::string_view secret_;
};

} // namespace

TEST(StoreTexts, NoPasswordDigestLeavesThePasswordOnTheStack) {
    // A password no other code here writes, in ASCII and in Cyrillic.
    const std::string ascii = "Qx7!vane-Stack-Look-Back";
    const std::string cyrillic = "\xD0\x96\xD1\x83\xD0\xBA-Qx7!vane-Stack";
    const std::string cyrillicBytes = "\xC6\xF3\xEA-Qx7!vane-Stack";
    CyrillicPage page;
    const TextCodec legacy{CyrillicPage::kNumber, &page};
    uint32_t digest = 0;
    const std::function<void()> calls[] = {
        [&] { digest = Utf8PasswordDigest(Bytes(ascii.c_str()), ascii.size()); },
        [&] { DigestInCodePage(Bytes(ascii.c_str()), ascii.size(), TextCodec{}, digest); },
        [&] { DigestInCodePage(Bytes(cyrillic.c_str()), cyrillic.size(), legacy, digest); },
    };
    const std::string* leftBehind[] = {&ascii, &ascii, &cyrillicBytes};
    for (size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE(i);
        bool started = false;
        EXPECT_FALSE(LeavesOnItsStack(calls[i], *leftBehind[i], started));
        EXPECT_TRUE(started);
        EXPECT_NE(digest, 0u);
    }
}

TEST(StoreTexts, AClassicWriteRefusesByNameWhatItCannotKeepAndTouchesNothing) {
    MemoryFileOperations files;
    files.files["doc"] = {1, 2, 3};
    AccountRecord records[2] = {};
    strcpy(records[0].accountName, "Mail");
    strcpy(records[1].accountName, "Bank");
    strcpy(records[1].loginName, kBank);
    DocumentHeader header = {};
    WriteRequest request;
    request.path = "doc";
    request.digest = header.passwordDigest;
    request.previous = header;
    request.records = records;
    request.count = 2;
    FreshWorkMemory memory;
    const WriteOutcome written = WriteDocumentFile(files, memory, request);
    EXPECT_EQ(written.fault.kind, StoreFailure::TextNotClassic);
    EXPECT_EQ(written.fault.problem.record, 1u);
    EXPECT_EQ(written.fault.problem.field, AccountField::LoginName);
    EXPECT_EQ(written.fault.path, "doc");
    EXPECT_EQ(written.fault.account, "Bank");
    EXPECT_EQ(files.files.size(), 1u) << "no backup, no temporary";
    EXPECT_EQ(files.files["doc"], (std::vector<unsigned char>{1, 2, 3}));

    // Protected, the same record is kept; one too long for its 4.1 field is
    // refused just as plainly.
    ProtectedKey key;
    ASSERT_EQ(DeriveProtectedKey(Bytes("pass"), 4, kMinKdfParameters, kSalt, key), KeyResult::Ok);
    request.key = &key;
    request.random = [](void*, unsigned char* out, size_t n) {
        return memset(out, 7, n) != nullptr;
    };
    FreshWorkMemory again;
    ASSERT_FALSE(WriteDocumentFile(files, again, request).fault);
    memset(records[0].comments, 'c', 1024);
    FreshWorkMemory third;
    const WriteOutcome tooLong = WriteDocumentFile(files, third, request);
    EXPECT_EQ(tooLong.fault.kind, StoreFailure::TextTooLong);
    EXPECT_EQ(tooLong.fault.problem.field, AccountField::Comments);
    EXPECT_EQ(tooLong.fault.account, "Mail");
}

TEST(StoreTexts, AClassicDocumentOfAnotherCodePageOpensInItAndIsWrittenBackInIt) {
    CyrillicPage cyrillic;
    const TextCodec legacy{CyrillicPage::kNumber, &cyrillic};
    AccountRecord record = {};
    strcpy(record.accountName, kBank);
    DocumentHeader header = {};
    ASSERT_TRUE(
        DigestInCodePage(Bytes(kPassword), strlen(kPassword), legacy, header.passwordDigest));
    MemoryFileOperations files;
    WriteRequest request;
    request.path = "doc";
    request.digest = header.passwordDigest;
    request.previous = header;
    request.records = &record;
    request.count = 1;
    request.classic = legacy;
    FreshWorkMemory memory;
    ASSERT_FALSE(WriteDocumentFile(files, memory, request).fault);
    const std::vector<unsigned char> written = files.files["doc"];
    ASSERT_EQ(written.size(), 256u + 1024u);

    // In code page 1252 the password cannot even be typed.
    const Opened western = Read(files, kPassword, TextCodec{});
    EXPECT_EQ(western.fault.kind, StoreFailure::WrongPassword);
    EXPECT_TRUE(western.passwordNotInCodePage);

    const Opened read = Read(files, kPassword, legacy);
    ASSERT_FALSE(read.fault);
    EXPECT_EQ(read.texts.codePage, CyrillicPage::kNumber);
    EXPECT_EQ(NameOf(read), kBank);

    // A code page the system does not know is refused before the password.
    const Opened unknown = Read(files, kPassword, TextCodec{99, &cyrillic});
    EXPECT_EQ(unknown.fault.kind, StoreFailure::UnknownCodePage);
    EXPECT_EQ(unknown.fault.codePage, 99u);
}

TEST(StoreTexts, AProtected40DocumentOpensInItsCodePageAndHandsBackThe41Key) {
    CyrillicPage cyrillic;
    const TextCodec legacy{CyrillicPage::kNumber, &cyrillic};
    // Keyed, as 4.0 was, by the password's bytes in its code page.
    char password1251[8];
    size_t length = 0;
    ASSERT_FALSE(Utf8ToCodePage(legacy, kPassword, strlen(kPassword), password1251,
                                sizeof password1251, length));
    ProtectedKey old;
    ASSERT_EQ(DeriveProtectedKey(Bytes(password1251), length, kMinKdfParameters, kSalt, old),
              KeyResult::Ok);
    ClassicAccountRecord classic = {};
    const AccountRecord wanted = [&] {
        AccountRecord r = {};
        strcpy(r.accountName, kBank);
        return r;
    }();
    ASSERT_FALSE(EncodeClassicRecords(&wanted, 1, legacy, &classic));
    MemoryFileOperations files;
    files.files["doc"] = Protected40(classic, old);

    ProtectedKey kept;
    const Opened read = Read(files, kPassword, legacy, &kept);
    ASSERT_FALSE(read.fault);
    EXPECT_EQ(read.kind, DocumentKind::Protected);
    EXPECT_EQ(read.header.minorVersion, kProtectedClassicMinorVersion);
    EXPECT_EQ(NameOf(read), kBank);
    ASSERT_TRUE(kept.Valid());
    EXPECT_NE(memcmp(kept.Bytes(), old.Bytes(), kProtectedKeySize), 0)
        << "the next write's key is of the UTF-8";

    // Written with it, the document is 4.1 and opens with the UTF-8 alone.
    DocumentHeader header = {};
    WriteRequest request;
    request.path = "doc";
    request.digest = header.passwordDigest;
    request.previous = header;
    request.records = &read.record;
    request.count = 1;
    request.key = &kept;
    request.random = [](void*, unsigned char* out, size_t n) {
        return memset(out, 9, n) != nullptr;
    };
    FreshWorkMemory memory;
    ASSERT_FALSE(WriteDocumentFile(files, memory, request).fault);
    EXPECT_EQ(files.files["doc"].size(), ProtectedDocumentSize(1));
    const Opened again = Read(files, kPassword, TextCodec{});
    ASSERT_FALSE(again.fault);
    EXPECT_EQ(again.header.minorVersion, kProtectedMinorVersion);
    EXPECT_EQ(NameOf(again), kBank);

    // Without its code page, 4.0 cannot take the password at all.
    files.files["doc"] = Protected40(classic, old);
    const Opened western = Read(files, kPassword, TextCodec{});
    EXPECT_EQ(western.fault.kind, StoreFailure::WrongPassword);
    EXPECT_TRUE(western.passwordNotInCodePage);
    // A code page the system does not know is refused before any key work.
    const Opened unknown = Read(files, kPassword, TextCodec{99, &cyrillic});
    EXPECT_EQ(unknown.fault.kind, StoreFailure::UnknownCodePage);
    EXPECT_EQ(unknown.fault.codePage, 99u);
}

TEST(StoreTexts, A40PasswordInItsCodePageIsWipedWhetherItFitsOrNot) {
    WatchedPage page;
    const TextCodec legacy{CyrillicPage::kNumber, &page};
    // 200 times "ж", 0xE6 in the code page; the second ends in "é", which
    // the code page lacks, so its conversion stops there.
    std::string fits;
    for (int i = 0; i < 200; ++i)
        fits += "\xD0\xB6";
    const std::string stops = fits + "\xC3\xA9";
    const std::string inPage(16, '\xE6');
    const std::string bytes1251(200, '\xE6');
    ProtectedKey old;
    ASSERT_EQ(DeriveProtectedKey(Bytes(bytes1251.c_str()), bytes1251.size(), kMinKdfParameters,
                                 kSalt, old),
              KeyResult::Ok);
    ClassicAccountRecord classic = {};
    strcpy(classic.accountName, "Bank");
    const std::string* passwords[] = {&fits, &stops};
    for (const std::string* password : passwords) {
        SCOPED_TRACE(password == &fits ? "fits" : "stops");
        WatchingFiles files(page, inPage);
        files.files["doc"] = Protected40(classic, old);
        page.handed = nullptr;
        const Opened read = Read(files, password->c_str(), legacy);
        EXPECT_EQ(read.fault.kind,
                  password == &fits ? StoreFailure::None : StoreFailure::WrongPassword);
        ASSERT_NE(page.handed, nullptr);
        ASSERT_GT(page.written, inPage.size());
        EXPECT_FALSE(files.heldAtClose);
    }
}

TEST(StoreTexts, AThousandAccountsOfFullWideFieldsAreWrittenAndReadBackWhole) {
    static AccountRecord records[kMaxRecords];
    for (uint32_t i = 0; i < kMaxRecords; ++i) {
        AccountRecord& r = records[i];
        memset(&r, 0, sizeof r);
        // Characters of two, three and four bytes, each field filled to its
        // last byte but for the zero.
        for (const FieldLayout& layout : kFieldLayouts) {
            char* text = FieldBytes(r, layout.field);
            const char* pieces[] = {"\xD0\x96", "\xE5\xBE\xAE", "\xF0\x9F\x94\x91", "a"};
            size_t at = 0;
            for (size_t k = i; at < layout.wide.width - 1; ++k) {
                const char* piece = pieces[k % 4];
                if (at + strlen(piece) > layout.wide.width - 1)
                    piece = "a"; // the last bytes
                memcpy(text + at, piece, strlen(piece));
                at += strlen(piece);
            }
        }
    }
    ProtectedKey key;
    ASSERT_EQ(DeriveProtectedKey(Bytes("pass"), 4, kMinKdfParameters, kSalt, key), KeyResult::Ok);
    MemoryFileOperations files;
    DocumentHeader header = {};
    WriteRequest request;
    request.path = "doc";
    request.digest = header.passwordDigest;
    request.previous = header;
    request.records = records;
    request.count = kMaxRecords;
    request.key = &key;
    request.random = [](void*, unsigned char* out, size_t n) {
        return memset(out, 3, n) != nullptr;
    };
    FreshWorkMemory memory;
    ASSERT_FALSE(WriteDocumentFile(files, memory, request).fault);
    EXPECT_EQ(files.files["doc"].size(), ProtectedDocumentSize(kMaxRecords));

    FreshWorkMemory readMemory;
    ReadRequest read;
    read.path = "doc";
    read.password = Bytes("pass");
    read.passwordLength = 4;
    const ReadOutcome outcome = ReadDocumentFile(files, readMemory, read);
    ASSERT_FALSE(outcome.fault);
    ASSERT_EQ(outcome.header.recordCount, kMaxRecords);
    static AccountRecord back[kMaxRecords];
    DecodeStagedRecords(outcome, back);
    for (uint32_t i = 0; i < kMaxRecords; ++i)
        for (const FieldLayout& layout : kFieldLayouts)
            ASSERT_EQ(FieldText(back[i], layout.field), FieldText(records[i], layout.field))
                << i << " " << layout.name;
}
