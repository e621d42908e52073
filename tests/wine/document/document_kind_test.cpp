// What a read does with the kind of the document: a classic file found where
// a protected document was is asked about, and a key that costs much is
// asked about before it is derived, refused outright by a 32-bit program
// beyond what it can hold, and shown while it is derived.
#include "app/program_records.h"
#include "document/document_file.h"
#include "document/document_key.h"
#include "document/store/protected_format.h"
#include "resources/resource_ids.h"
#include "wine/document/document_fixture.h"
#include "wine/support/settings_fixture.h"

#include <string>
#include <vector>

namespace {

class KindOfDocument : public DocumentFileTest {
  protected:
    // The document written protected under "pass", with a key of these
    // parameters.
    void WriteProtected(const KdfParameters& parameters) {
        ProtectedKey key;
        ASSERT_EQ(DeriveNewProtectedKey(reinterpret_cast<const unsigned char*>("pass"), 4,
                                        parameters, ProgramKey.Random(), ProgramKey.RandomContext(),
                                        key),
                  KeyResult::Ok);
        ASSERT_EQ(
            WriteDocument(nullptr, Document, ProgramKey, ProgramSettings.dialogPositions, &key), 1);
        driver_.Finish();
    }

    // Reads the document under "pass", answering the question that follows
    // the password, whose text goes to *text.
    bool ReadAnswering(bool yes, std::string* text) {
        ExpectPassword("pass");
        ExpectNoQuestion(yes, text);
        const bool read = ReadDocument(nullptr, Document, ProgramKey, settings_) == 1;
        driver_.Finish();
        return read;
    }

    void ExpectNoQuestion(bool yes, std::string* text) {
        driver_.Expect("Cofferly", [yes, text](DialogView& box) {
            EXPECT_TRUE(box.IsDefaultButton(IDNO)) << "No is not the default";
            *text = box.Text(101);
            box.Press(yes ? IDYES : IDNO);
        });
    }
};

// The windows created on this thread while it lives, by their texts.
class CreatedWindows {
  public:
    CreatedWindows() {
        active_ = this;
        hook_ = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    }
    ~CreatedWindows() {
        UnhookWindowsHookEx(hook_);
        active_ = nullptr;
    }
    std::vector<std::string> texts;

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND && active_) {
            const CREATESTRUCTA* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
            if (create->lpszName && !IS_INTRESOURCE(create->lpszName))
                active_->texts.push_back(create->lpszName);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static CreatedWindows* active_;
    HHOOK hook_;
};
CreatedWindows* CreatedWindows::active_ = nullptr;

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST_F(KindOfDocument, AClassicFileWhereAProtectedOneWasOpensOnlyOnYes) {
    const std::string path = UseFile("keys.cfy");
    Fill(2);
    WriteProtected(kMinKdfParameters);
    EXPECT_EQ(QueryStored("ProtectedDocuments", "Count").Dword(), 1u);
    // A classic document of the same password in its place.
    const std::string classic = FileImage(kCurrentMajorVersion, kCurrentMinorVersion, "pass",
                                          {CurrentRecord(SampleRecord(7))});
    ASSERT_TRUE(WriteWholeFile(path, classic));

    std::string text;
    EXPECT_FALSE(ReadAnswering(false, &text));
    EXPECT_TRUE(Contains(text, "This is a classic document, but a protected one was")) << text;
    EXPECT_TRUE(Contains(text, path.c_str())) << text;
    EXPECT_EQ(Document.recordCount, 2u); // the open document stays as it was

    EXPECT_TRUE(ReadAnswering(true, &text));
    EXPECT_EQ(Document.recordCount, 1u);
    EXPECT_STREQ(Document.records[0].accountName, "Account 7");

    // Under another name, with no protected past, it opens unasked.
    const std::string other = UseFile("other.cfy");
    ASSERT_TRUE(WriteWholeFile(other, classic));
    EXPECT_TRUE(Read());
    driver_.Finish();
    EXPECT_EQ(driver_.Rescued(), 0);
}

TEST_F(KindOfDocument, ReadingAProtectedDocumentRemembersIt) {
    UseFile("first.cfy");
    Fill(1);
    WriteProtected(kMinKdfParameters);
    const std::string copy = folder_.File("copy.cfy");
    ASSERT_TRUE(CopyFileA(Document.fileName, copy.c_str(), FALSE));
    UseFile("copy.cfy");
    EXPECT_TRUE(Read());
    driver_.Finish();
    EXPECT_EQ(QueryStored("ProtectedDocuments", "Count").Dword(), 2u);
    const RawValue latest = QueryStored("ProtectedDocuments", "1");
    ASSERT_TRUE(latest.found);
    EXPECT_TRUE(Contains(latest.bytes, copy.c_str())) << latest.bytes;
}

TEST_F(KindOfDocument, ACostlyKeyIsAskedAboutAndShownWhileItIsDerived) {
    UseFile("costly.cfy");
    Fill(3);
    WriteProtected({16 * 1024, 64, 1}); // four times the default memory by 64 passes
    Document.recordCount = 0;

    std::string text;
    EXPECT_FALSE(ReadAnswering(false, &text));
    EXPECT_TRUE(Contains(text, "16 MiB of memory\rand 64 passes")) << text;
    EXPECT_EQ(Document.recordCount, 0u);

    CreatedWindows created;
    EXPECT_TRUE(ReadAnswering(true, &text));
    EXPECT_EQ(Document.recordCount, 3u);
    bool shown = false;
    for (const std::string& made : created.texts)
        shown = shown || made == "Deriving the key of costly.cfy (16 MiB, 64 passes)...";
    EXPECT_TRUE(shown);

    // The default key is neither asked about nor shown.
    UseFile("usual.cfy");
    WriteProtected(kDefaultKdfParameters);
    created.texts.clear();
    EXPECT_TRUE(Read());
    driver_.Finish();
    for (const std::string& made : created.texts)
        EXPECT_FALSE(Contains(made, "Deriving")) << made;
    EXPECT_EQ(driver_.Rescued(), 0);
}

TEST_F(KindOfDocument, AKeyOfAGigabyteIsRefusedByA32BitProgramAndAskedAboutByA64BitOne) {
    const std::string path = UseFile("huge.cfy");
    Fill(1);
    WriteProtected(kMinKdfParameters);
    // The most the format allows; nothing is derived, so the tag that no
    // longer fits is never reached.
    std::string bytes = ReadWholeFile(path);
    const unsigned char gigabyte[4] = {0x00, 0x00, 0x10, 0x00}; // 1024 x 1024 KiB
    bytes.replace(12, 4, reinterpret_cast<const char*>(gigabyte), 4);
    bytes[16] = 64;
    ASSERT_TRUE(WriteWholeFile(path, bytes));

    std::string text;
    if (sizeof(void*) < 8) {
        ExpectPassword("pass");
        ExpectError(&text);
        EXPECT_FALSE(ReadDocument(nullptr, Document, ProgramKey, settings_));
        driver_.Finish();
        EXPECT_TRUE(Contains(text, "takes 1024 MiB of memory.\rA 32-bit program cannot open"))
            << text;
        EXPECT_TRUE(Contains(text, "64-bit build of Cofferly")) << text;
    } else {
        EXPECT_FALSE(ReadAnswering(false, &text));
        EXPECT_TRUE(Contains(text, "1024 MiB of memory\rand 64 passes")) << text;
    }
    EXPECT_EQ(driver_.Rescued(), 0);
}
