// Texts in any script through the real main window: a protected document
// keeps them through save and read, in a folder of any script; its password
// opens it typed composed or decomposed; a classic document refuses what
// code page 1252 cannot hold and offers protection instead; a classic
// document an older release wrote in code page 1251 opens with the setting
// and is written back in it.
#include "app/program_records.h"
#include "document/account_document.h"
#include "document/document_key.h"
#include "document/store/document_store.h"
#include "document/store/protected_format.h"
#include "document/store/record_fields.h"
#include "document/win32_code_page_converter.h"
#include "resources/resource_ids.h"
#include "support/fresh_work_memory.h"
#include "wine/document/document_fixture.h"
#include "wine/document/file_commands_fixture.h"
#include "document/store/platform/win32_file_operations.h"

#include <cstring>

namespace {

// One account each, every field in another script; the passwords typed
// composed and decomposed (e + U+0301) are one password.
struct ScriptText {
    const char* name;
    const char* text;
};
const ScriptText kTexts[] = {
    {"Latin-1", "Caf\xC3\xA9 cr\xC3\xA8me \xC3\xB1o\xC3\xB1o"},
    {"Greek", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC"},
    {"Cyrillic", "\xD0\xA1\xD0\xB1\xD0\xB5\xD1\x80\xD0\xB1\xD0\xB0\xD0\xBD\xD0\xBA"},
    {"Hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
    {"Arabic", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"},
    {"CJK", "\xE5\xBE\xAE\xE4\xBF\xA1"},
    {"emoji", "\xF0\x9F\x94\x91 vault"},
    {"combining", "n\xCC\x83o\xCC\x88"},
};
const char kPassword[] =
    "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C-\xE5\xAF\x86\xE7\xA0\x81";
const char kComposed[] = "caf\xC3\xA9-key";
const char kDecomposed[] = "cafe\xCC\x81-key";

AccountRecord ScriptRecord(const ScriptText& text, size_t i) {
    AccountRecord r = {};
    snprintf(r.accountName, sizeof r.accountName, "%s", text.text);
    snprintf(r.loginName, sizeof r.loginName, "%s %zu", text.text, i);
    snprintf(r.password, sizeof r.password, "%s", kPassword);
    // A passphrase of 100 characters and a sign-in address of 300.
    memset(r.comments, 'p', 100);
    memset(r.webSite, 'w', 300);
    memcpy(r.webSite, "https://", 8);
    return r;
}

class AnyScriptTest : public FileCommandsTest {
  protected:
    void SetStrong(bool on) {
        ProgramSettings.options.strongProtection = on;
        Document.strongProtection = on;
    }
    void LoadScripts() {
        std::vector<AccountRecord> records;
        for (size_t i = 0; i < sizeof kTexts / sizeof kTexts[0]; ++i)
            records.push_back(ScriptRecord(kTexts[i], i));
        LoadAccounts(records, 0);
    }
    void ExpectScripts() {
        ASSERT_EQ(Document.recordCount, sizeof kTexts / sizeof kTexts[0]);
        for (uint32_t i = 0; i < Document.recordCount; ++i) {
            SCOPED_TRACE(kTexts[i].name);
            const AccountRecord expected = ScriptRecord(kTexts[i], i);
            for (const FieldLayout& layout : kFieldLayouts)
                EXPECT_EQ(FieldText(Document.records[i], layout.field),
                          FieldText(expected, layout.field))
                    << layout.name;
        }
    }
    // What the list shows, as another program reads it through the A call.
    std::string ListEntry(int entry) const { return ListEntryText(Program.form.list, entry); }
};

} // namespace

TEST_F(AnyScriptTest, AProtectedDocumentInAFolderOfAnyScriptKeepsEveryText) {
    // "Документы" and "資料": a folder no Western code page can name.
    const std::string folder = folder_.File("\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0"
                                            "\xBD\xD1\x82\xD1\x8B \xE8\xB3\x87\xE6\x96\x99");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string path = folder + "\\\xF0\x9F\x94\x91 vault.cfy";
    SetStrong(true);
    LoadScripts();
    ExpectFileDialog(kSaveCaption, path);
    ExpectSetPassword(kPassword);
    Command(IDM_SAVE_AS);
    driver_.Finish();
    ASSERT_EQ(ReadFacts(path).signature, kProtectedSignature);
    EXPECT_EQ(ReadFacts(path).size, ProtectedDocumentSize(Document.recordCount));
    EXPECT_EQ(ReadFacts(path).minor, kProtectedMinorVersion);

    Command(IDM_CLOSE);
    ExpectFileDialog(kOpenCaption, path);
    ExpectEnterPassword(kPassword);
    Command(IDM_OPEN);
    driver_.Finish();
    ASSERT_TRUE(Document.loaded);
    ExpectScripts();
    for (size_t i = 0; i < sizeof kTexts / sizeof kTexts[0]; ++i)
        EXPECT_EQ(ListEntry(static_cast<int>(i) + 1), kTexts[i].text) << kTexts[i].name;
    // Picked as the user picks it: the form shows the account's fields.
    SendMessageA(Item(IDC_ACCOUNT_LIST), CB_SETCURSEL, 6, 0);
    SendMessageA(window_, WM_COMMAND, MAKEWPARAM(IDC_ACCOUNT_LIST, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Item(IDC_ACCOUNT_LIST)));
    EXPECT_EQ(WindowText(Program.form.userName), std::string(kTexts[5].text) + " 5");
}

TEST_F(AnyScriptTest, APasswordTypedDecomposedOpensWhatItOpensComposed) {
    const std::string path = folder_.File("accents.cfy");
    SetStrong(true);
    LoadScripts();
    ExpectFileDialog(kSaveCaption, path);
    ExpectSetPassword(kComposed);
    Command(IDM_SAVE_AS);
    driver_.Finish();
    Command(IDM_CLOSE);
    ExpectFileDialog(kOpenCaption, path);
    ExpectEnterPassword(kDecomposed);
    Command(IDM_OPEN);
    driver_.Finish();
    ASSERT_TRUE(Document.loaded);
    ExpectScripts();
}

TEST_F(AnyScriptTest, AClassicSaveThatCannotKeepATextOffersProtectionAndKeepsTheDocumentOnNo) {
    const std::string path = folder_.File("classic.cfy");
    OpenWritten(path, 2, "start");
    const std::string before = ReadWholeFile(path);
    snprintf(Document.records[1].accountName, sizeof Document.records[1].accountName, "%s",
             kTexts[2].text);
    Document.modified = 1;
    std::string question;
    ExpectBox("Cofferly", IDNO, &question);
    Command(IDM_SAVE);
    driver_.Finish();
    EXPECT_NE(question.find("account name"), std::string::npos) << question;
    EXPECT_NE(question.find(kTexts[2].text), std::string::npos) << question;
    EXPECT_EQ(ReadWholeFile(path), before) << "nothing written, backup included";
    EXPECT_EQ(Document.modified, 1);

    // Yes: the password once, and the document is protected from then on.
    ExpectBox("Cofferly", IDYES);
    ExpectEnterPassword("start");
    Command(IDM_SAVE);
    driver_.Finish();
    EXPECT_EQ(ReadFacts(path).signature, kProtectedSignature);
    EXPECT_EQ(Document.modified, 0);
    EXPECT_TRUE(ProgramKey.Valid());
}

TEST_F(AnyScriptTest, ANewClassicPasswordOutsideCodePage1252IsRefused) {
    const std::string path = folder_.File("refused.cfy");
    OpenWritten(folder_.File("start.cfy"), 1, "start");
    ExpectFileDialog(kSaveCaption, path);
    driver_.Expect("Set Document Access Password", [](DialogView& dialog) {
        dialog.SetText(101, kPassword);
        dialog.SetText(102, kPassword);
        dialog.Press(IDOK);
    });
    std::string refusal;
    ExpectBox("Invalid Password", IDOK, &refusal);
    ExpectCancel("Set Document Access Password");
    Command(IDM_SAVE_AS);
    driver_.Finish();
    EXPECT_NE(refusal.find("classic"), std::string::npos) << refusal;
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(AnyScriptTest, AClassicDocumentOfCodePage1251OpensWithTheSettingAndIsWrittenBackInIt) {
    // As a release before this one wrote it on a Cyrillic system.
    const std::string path = folder_.File("cyrillic.cfy");
    Win32CodePageConverter converter;
    const TextCodec cyrillic{1251, &converter};
    const char password[] = "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C"
                            "1"; // пароль1
    AccountRecord record = {};
    snprintf(record.accountName, sizeof record.accountName, "%s", kTexts[2].text);
    DocumentHeader header = {};
    ASSERT_TRUE(DigestInCodePage(reinterpret_cast<const unsigned char*>(password), strlen(password),
                                 cyrillic, header.passwordDigest));
    Win32FileOperations files;
    FreshWorkMemory memory;
    WriteRequest request;
    request.path = path;
    request.digest = header.passwordDigest;
    request.previous = header;
    request.records = &record;
    request.count = 1;
    request.classic = cyrillic;
    ASSERT_FALSE(WriteDocumentFile(files, memory, request).fault);
    const std::string written = ReadWholeFile(path);
    // "Сбербанк" in code page 1251 is one byte a letter.
    ASSERT_EQ(written.size(), 256u + 1024u);

    // Read as 1252 (the default here), the password cannot match.
    ProgramSettings.options.legacyCodePage = 1252;
    ExpectFileDialog(kOpenCaption, path);
    ExpectEnterPassword(password);
    ExpectBox("Cofferly", IDOK);
    Command(IDM_OPEN);
    driver_.Finish();
    EXPECT_FALSE(Document.loaded);

    ProgramSettings.options.legacyCodePage = 1251;
    ExpectFileDialog(kOpenCaption, path);
    ExpectEnterPassword(password);
    Command(IDM_OPEN);
    driver_.Finish();
    ASSERT_TRUE(Document.loaded);
    EXPECT_STREQ(Document.records[0].accountName, kTexts[2].text);
    Document.modified = 1;
    Command(IDM_SAVE);
    driver_.Finish();
    EXPECT_EQ(ReadWholeFile(path), written) << "written back in code page 1251";
}
