/*
 * Checks the rules of the document format on structures built in memory: the record size a version
 * stands for, the order of the header checks, the expected file size, the header's contents, and
 * the conversion of classic and legacy records. Several targets are filled with a non-zero byte
 * before the call, so a zero or an empty text found afterwards was written by the code under test,
 * and bytes meant to be kept can be recognised.
 */
#include "document/store/document_format.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

DocumentHeader Version(uint16_t major, uint16_t minor) {
    DocumentHeader header = {};
    header.majorVersion = major;
    header.minorVersion = minor;
    return header;
}

} // namespace

// Majors 1 and 2 mean 512 bytes whatever the minor, and only for major 3 does the minor decide,
// with the change at 5. Major 0 and majors from 4 up get 1024. The 0xFFFF rows need unsigned
// comparison: read as -1, minor 0xFFFF would fall below 5 and count as legacy.
TEST(DocumentFormat, RecordSizeFollowsTheVersion) {
    struct Case {
        uint16_t major, minor;
        uint32_t bytes;
        bool legacy;
    } cases[] = {
        {1, 0, 512, true},        {2, 0, 512, true},        {2, 9, 512, true},
        {3, 0, 512, true},        {3, 4, 512, true},        {3, 5, 1024, false},
        {3, 9, 1024, false},      {4, 0, 1024, false},      {0, 0, 1024, false},
        {0xFFFF, 0, 1024, false}, {3, 0xFFFF, 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        RecordSize size = RecordSizeForVersion(Version(c.major, c.minor));
        EXPECT_EQ(size.bytes, c.bytes);
        EXPECT_EQ(size.legacy, c.legacy);
    }
}

// When several things are wrong, the first check in the order signature, password, record count
// gives the answer. Each step below adds an earlier fault while leaving the later one in place.
TEST(DocumentFormat, HeaderChecksComeInTheReadersOrder) {
    DocumentHeader header = Version(3, 5);
    header.signature = kDocumentSignature;
    header.passwordDigest = 1234;
    header.recordCount = kMaxRecords;
    // A count of exactly kMaxRecords still passes; one more is refused.
    EXPECT_EQ(CheckHeader(header, 1234), HeaderCheck::Ok);
    EXPECT_EQ(CheckHeader(header, 1235), HeaderCheck::WrongPassword);
    header.recordCount = kMaxRecords + 1;
    EXPECT_EQ(CheckHeader(header, 1234), HeaderCheck::TooManyRecords);
    EXPECT_EQ(CheckHeader(header, 1), HeaderCheck::WrongPassword);
    // Differs from the real signature in its lowest byte at least, F1 where F0 is expected.
    header.signature = 0x0ABCDEF1;
    EXPECT_EQ(CheckHeader(header, 1234), HeaderCheck::BadSignature);

    unsigned char onDisk[4];
    uint32_t signature = kDocumentSignature;
    memcpy(onDisk, &signature, 4);
    // The lowest byte comes first in memory, so a document file starts with F0.
    EXPECT_EQ(onDisk[0], 0xF0);
    EXPECT_EQ(onDisk[3], 0x0A);
}

TEST(DocumentFormat, ExpectedSizeCountsHeaderAndRecords) {
    DocumentHeader header = Version(3, 5);
    header.recordCount = 3;
    EXPECT_EQ(ExpectedFileSize(header), 256u + 3 * 1024);
    header = Version(2, 0);
    header.recordCount = 3;
    EXPECT_EQ(ExpectedFileSize(header), 256u + 3 * 512);
    // The sum is 2199023255296 and needs 64 bits; in 32 bits it would wrap to 4294967040.
    header.recordCount = 0xFFFFFFFF; // no overflow even for a hostile count
    EXPECT_EQ(ExpectedFileSize(header), 256u + 0xFFFFFFFFull * 512);
}

TEST(DocumentFormat, ClassicTextsThatFillTheirFieldsEndThereAndKeepEveryCharacter) {
    ClassicAccountRecord classic;
    // Leaves no terminating zero in the whole record, so a text can end only where the decoder
    // limits it to its field.
    memset(&classic, 'x', sizeof classic);
    // The widest a byte of code page 1252 gets in UTF-8: the euro sign.
    memset(classic.comments, '\x80', sizeof classic.comments);
    AccountRecord record;
    memset(&record, 0x55, sizeof record);
    ASSERT_FALSE(DecodeClassicRecords(&classic, 1, TextCodec{}, &record));
    EXPECT_EQ(strlen(record.accountName), 47u);
    EXPECT_EQ(strlen(record.loginName), 47u);
    EXPECT_EQ(strlen(record.password), 47u);
    EXPECT_EQ(strlen(record.webSite), 127u);
    // 751 characters of three bytes each make 2253 bytes, so the decoded field has to be much
    // wider than the classic one.
    EXPECT_EQ(strlen(record.comments), 751u * 3);
    EXPECT_EQ(std::string(record.comments, 3), "\xE2\x82\xAC");
    // And back to the same bytes.
    ClassicAccountRecord again;
    ASSERT_FALSE(EncodeClassicRecords(&record, 1, TextCodec{}, &again));
    EXPECT_EQ(memcmp(again.comments, classic.comments, 751), 0);
    // Encoding puts the terminating zero in the last byte, which held 0x80 before; that is why
    // only 751 bytes are compared above.
    EXPECT_EQ(again.comments[751], '\0');
}

TEST(DocumentFormat, LegacyRecordsConvertFieldByField) {
    LegacyAccountRecord legacy[2];
    memset(legacy, 0, sizeof legacy);
    strcpy(legacy[0].accountName, "Bank");
    strcpy(legacy[0].password, "s3cret");
    strcpy(legacy[0].comments, "line 1\r\nline 2");
    strcpy(legacy[0].loginName, "me");
    memset(legacy[1].accountName, 'A', sizeof legacy[1].accountName); // no terminating zero
    memset(legacy[1].loginName, 'L', sizeof legacy[1].loginName);

    AccountRecord out[2];
    // The 0x55 bytes would show up in webSite, which the legacy records here never set, unless the
    // decoder writes an empty text there.
    memset(out, 0x55, sizeof out);
    ASSERT_FALSE(DecodeLegacyRecords(legacy, 2, TextCodec{}, out));
    EXPECT_STREQ(out[0].accountName, "Bank");
    EXPECT_STREQ(out[0].loginName, "me");
    EXPECT_STREQ(out[0].password, "s3cret");
    EXPECT_STREQ(out[0].comments, "line 1\r\nline 2");
    EXPECT_STREQ(out[0].webSite, "");
    // A legacy text without a zero keeps its 36 characters and gains a terminator, without running
    // on into the next field.
    EXPECT_EQ(std::string(out[1].accountName), std::string(36, 'A'));
    EXPECT_EQ(std::string(out[1].loginName), std::string(36, 'L'));
    EXPECT_STREQ(out[1].password, "");
}

TEST(DocumentFormat, HeaderKeepsTheBytesAfterItsTexts) {
    DocumentHeader header;
    memset(&header, 0xEE, sizeof header);
    // Set before the call, because BuildHeader leaves the digest to its caller and must not
    // overwrite it.
    header.passwordDigest = 42;
    BuildHeader(header, 7);
    EXPECT_EQ(header.signature, kDocumentSignature);
    EXPECT_EQ(header.majorVersion, 3);
    EXPECT_EQ(header.minorVersion, 5);
    EXPECT_EQ(header.recordCount, 7u);
    EXPECT_EQ(header.passwordDigest, 42u);
    EXPECT_STREQ(header.productText, "Cofferly for Windows 95/NT v3.5");
    EXPECT_STREQ(header.noticeText, kNoticeText);
    // Byte 119 lies beyond the end of either text, so it shows that the rest of the field is not
    // cleared.
    EXPECT_EQ(static_cast<unsigned char>(header.productText[119]), 0xEE);
    EXPECT_EQ(static_cast<unsigned char>(header.noticeText[119]), 0xEE);
}
