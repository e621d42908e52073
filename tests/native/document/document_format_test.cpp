#include "document/store/document_format.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

DocumentHeader Version(uint16_t major, uint16_t minor) {
    DocumentHeader header = {};
    header.MajorVersion = major;
    header.MinorVersion = minor;
    return header;
}

} // namespace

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

TEST(DocumentFormat, HeaderChecksComeInTheReadersOrder) {
    DocumentHeader header = Version(3, 5);
    header.Signature = kDocumentSignature;
    header.PasswordDigest = 1234;
    header.RecordCount = MaxRecords;
    EXPECT_EQ(CheckHeader(header, 1234), HeaderCheck::Ok);
    EXPECT_EQ(CheckHeader(header, 1235), HeaderCheck::WrongPassword);
    header.RecordCount = MaxRecords + 1;
    EXPECT_EQ(CheckHeader(header, 1234), HeaderCheck::TooManyRecords);
    EXPECT_EQ(CheckHeader(header, 1), HeaderCheck::WrongPassword);
    header.Signature = 0x0ABCDEF1;
    EXPECT_EQ(CheckHeader(header, 1234), HeaderCheck::BadSignature);

    unsigned char onDisk[4];
    uint32_t signature = kDocumentSignature;
    memcpy(onDisk, &signature, 4);
    EXPECT_EQ(onDisk[0], 0xF0);
    EXPECT_EQ(onDisk[3], 0x0A);
}

TEST(DocumentFormat, ExpectedSizeCountsHeaderAndRecords) {
    DocumentHeader header = Version(3, 5);
    header.RecordCount = 3;
    EXPECT_EQ(ExpectedFileSize(header), 256u + 3 * 1024);
    header = Version(2, 0);
    header.RecordCount = 3;
    EXPECT_EQ(ExpectedFileSize(header), 256u + 3 * 512);
    header.RecordCount = 0xFFFFFFFF; // no overflow even for a hostile count
    EXPECT_EQ(ExpectedFileSize(header), 256u + 0xFFFFFFFFull * 512);
}

TEST(DocumentFormat, ClassicTextsThatFillTheirFieldsEndThereAndKeepEveryCharacter) {
    ClassicAccountRecord classic;
    memset(&classic, 'x', sizeof classic);
    // The widest a byte of code page 1252 gets in UTF-8: the euro sign.
    memset(classic.Comments, '\x80', sizeof classic.Comments);
    AccountRecord record;
    memset(&record, 0x55, sizeof record);
    ASSERT_FALSE(DecodeClassicRecords(&classic, 1, TextCodec{}, &record));
    EXPECT_EQ(strlen(record.AccountName), 47u);
    EXPECT_EQ(strlen(record.LoginName), 47u);
    EXPECT_EQ(strlen(record.Password), 47u);
    EXPECT_EQ(strlen(record.WebSite), 127u);
    EXPECT_EQ(strlen(record.Comments), 751u * 3);
    EXPECT_EQ(std::string(record.Comments, 3), "\xE2\x82\xAC");
    // And back to the same bytes.
    ClassicAccountRecord again;
    ASSERT_FALSE(EncodeClassicRecords(&record, 1, TextCodec{}, &again));
    EXPECT_EQ(memcmp(again.Comments, classic.Comments, 751), 0);
    EXPECT_EQ(again.Comments[751], '\0');
}

TEST(DocumentFormat, LegacyRecordsConvertFieldByField) {
    LegacyAccountRecord legacy[2];
    memset(legacy, 0, sizeof legacy);
    strcpy(legacy[0].AccountName, "Bank");
    strcpy(legacy[0].Password, "s3cret");
    strcpy(legacy[0].Comments, "line 1\r\nline 2");
    strcpy(legacy[0].LoginName, "me");
    memset(legacy[1].AccountName, 'A', sizeof legacy[1].AccountName); // no terminating zero
    memset(legacy[1].LoginName, 'L', sizeof legacy[1].LoginName);

    AccountRecord out[2];
    memset(out, 0x55, sizeof out);
    ASSERT_FALSE(DecodeLegacyRecords(legacy, 2, TextCodec{}, out));
    EXPECT_STREQ(out[0].AccountName, "Bank");
    EXPECT_STREQ(out[0].LoginName, "me");
    EXPECT_STREQ(out[0].Password, "s3cret");
    EXPECT_STREQ(out[0].Comments, "line 1\r\nline 2");
    EXPECT_STREQ(out[0].WebSite, "");
    EXPECT_EQ(std::string(out[1].AccountName), std::string(36, 'A'));
    EXPECT_EQ(std::string(out[1].LoginName), std::string(36, 'L'));
    EXPECT_STREQ(out[1].Password, "");
}

TEST(DocumentFormat, HeaderKeepsTheBytesAfterItsTexts) {
    DocumentHeader header;
    memset(&header, 0xEE, sizeof header);
    header.PasswordDigest = 42;
    BuildHeader(header, 7);
    EXPECT_EQ(header.Signature, kDocumentSignature);
    EXPECT_EQ(header.MajorVersion, 3);
    EXPECT_EQ(header.MinorVersion, 5);
    EXPECT_EQ(header.RecordCount, 7u);
    EXPECT_EQ(header.PasswordDigest, 42u);
    EXPECT_STREQ(header.ProductText, "Cofferly for Windows 95/NT v3.5");
    EXPECT_STREQ(header.NoticeText, kNoticeText);
    EXPECT_EQ(static_cast<unsigned char>(header.ProductText[119]), 0xEE);
    EXPECT_EQ(static_cast<unsigned char>(header.NoticeText[119]), 0xEE);
}
