/*
 * Sets up documents and document files for the read and write tests and scripts the answers to the
 * boxes they bring up. A test names a file, fills the shared Document, writes it and reads it
 * back; Document and ProgramKey outlive a test, so the constructor resets both. Answers are queued
 * with the driver before the call that opens the box, and Read queues its own password. The free
 * functions at the end build file bytes without WriteDocument and decode a classic file without
 * ReadDocument, so either side can be checked on its own.
 */
#include "app/program_records.h"
#include "document/document_key.h"
#include "wine/document/document_fixture.h"

#include "document/store/cipher.h"
#include "document/store/record_codec.h"

#include "app/program_records.h"
#include "support/document_images.h"
#include "document/store/cipher.h"
#include "document/document_file.h"
#include "document/store/document_format.h"

#include <cstdio>
#include <cstring>

DocumentFileTest::DocumentFileTest() {
    memset(&Document, 0, sizeof Document);
    ProgramKey.Clear();
}

std::string DocumentFileTest::UseFile(const std::string& name) {
    std::string path = folder_.File(name);
    snprintf(Document.fileName, sizeof Document.fileName, "%s", path.c_str());
    return path;
}

AccountRecord SampleRecord(uint32_t i) {
    AccountRecord r = {};
    snprintf(r.accountName, sizeof r.accountName, "Account %u", i);
    snprintf(r.loginName, sizeof r.loginName, "user%u", i);
    // Record 7 gets the password "pw-7-%s&": the literal %s would come out changed if the text
    // were ever used as a format string.
    snprintf(r.password, sizeof r.password, "pw-%u-%%s&", i);
    snprintf(r.webSite, sizeof r.webSite, "https://example.test/%u", i);
    snprintf(r.comments, sizeof r.comments, "Notes for %u\r\nsecond line", i);
    return r;
}

// Slots from count on keep what they held, and count must fit Document.records. The digest has to
// come from the password later typed in Read; both default to "pass".
void DocumentFileTest::Fill(uint32_t count, const char* password) {
    Document.recordCount = count;
    for (uint32_t i = 0; i < count; ++i)
        Document.records[i] = SampleRecord(i);
    Document.header.passwordDigest = PasswordDigest(password);
}

bool DocumentFileTest::Write() {
    return WriteDocument(nullptr, Document, ProgramKey, ProgramSettings.dialogPositions) == 1;
}

bool DocumentFileTest::Read(const char* password) {
    ExpectPassword(password);
    return ReadDocument(nullptr, Document, ProgramKey, settings_) == 1;
}

// The pointer is kept until the box opens, so *text must live that long and is filled only then.
void DocumentFileTest::ExpectError(std::string* text) {
    driver_.Expect("Cofferly", [text](DialogView& box) {
        EXPECT_TRUE(box.IsDefaultButton(IDOK)) << "not an error box";
        *text = box.Text(101);
        box.Press(IDOK);
    });
}

void DocumentFileTest::ExpectQuestion(bool yes, std::string* text) {
    driver_.Expect("Cofferly", [yes, text](DialogView& box) {
        // Buttons 6 and 7 are IDYES and IDNO; a box without a Yes button is no question.
        EXPECT_NE(box.Item(6), nullptr) << "not a question";
        if (text)
            *text = box.Text(101);
        box.Press(yes ? 6 : 7);
    });
}

void DocumentFileTest::ExpectPassword(const char* password) {
    // The lambda owns a copy, so the caller's buffer may go before the prompt opens.
    std::string typed = password;
    driver_.Expect("Document Access Password", [typed](DialogView& dialog) {
        dialog.SetText(101, typed);
        dialog.Press(IDOK);
    });
}

std::string FileImage(uint16_t major, uint16_t minor, const char* password,
                      const std::vector<std::string>& records) {
    DocumentHeader header = {};
    header.signature = kDocumentSignature;
    header.majorVersion = major;
    header.minorVersion = minor;
    header.passwordDigest = PasswordDigest(password);
    // This counts strings, not bytes, so each string must be exactly one record in the layout the
    // given version uses.
    header.recordCount = static_cast<uint32_t>(records.size());
    std::string area;
    for (const std::string& r : records)
        area += r;
    const std::vector<unsigned char> image = EncipheredDocument(header, area.data(), area.size());
    return std::string(image.begin(), image.end());
}

std::string LegacyRecord(const char* name, const char* password, const char* comments,
                         const char* login) {
    // Zeroing first makes the bytes after each text the same on every run; snprintf cuts a text
    // that is too long and still ends it.
    LegacyAccountRecord r = {};
    snprintf(r.accountName, sizeof r.accountName, "%s", name);
    snprintf(r.password, sizeof r.password, "%s", password);
    snprintf(r.comments, sizeof r.comments, "%s", comments);
    snprintf(r.loginName, sizeof r.loginName, "%s", login);
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

std::string CurrentRecord(const AccountRecord& record) {
    ClassicAccountRecord classic = {};
    EncodeClassicRecords(&record, 1, TextCodec{}, &classic);
    return std::string(reinterpret_cast<const char*>(&classic), sizeof classic);
}

std::vector<AccountRecord> ClassicFileRecords(const std::string& bytes, uint32_t digest) {
    if (bytes.size() < sizeof(DocumentHeader))
        return {};
    std::string area = bytes.substr(sizeof(DocumentHeader));
    // Division drops an incomplete last record, so two and a half records give 2, though the
    // cipher still runs over the whole area.
    const size_t count = area.size() / sizeof(ClassicAccountRecord);
    std::vector<AccountRecord> records(count);
    if (count) {
        RecordCipher(&area[0], area.size(), digest, CipherDirection::Decipher);
        DecodeClassicRecords(reinterpret_cast<const ClassicAccountRecord*>(area.data()),
                             static_cast<uint32_t>(count), TextCodec{}, records.data());
    }
    return records;
}

// Compares field by field through kFieldLayouts rather than as raw memory; a count of 0 gives
// true.
bool SameTexts(const AccountRecord* a, const AccountRecord* b, size_t count) {
    for (size_t i = 0; i < count; ++i)
        for (const FieldLayout& layout : kFieldLayouts)
            if (FieldText(a[i], layout.field) != FieldText(b[i], layout.field))
                return false;
    return true;
}
