// The companion's reads, new passwords and keys, called directly: what a
// command learns before and without a password.
#include "cli/command_support.h"
#include "cli/document_session.h"
#include "cli/exit_codes.h"
#include "document/store/cipher.h"
#include "native/cli/fixture_documents.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <unistd.h>

namespace {

// The first name must hold an e with acute: it is the byte 0xE9 in code page 1252, which a later
// test reads again as 1251.
const std::vector<Account> kAccounts = {{"Caf\u00E9", "me", "s3cret", "", ""},
                                        {"Mail", "", "pw", "", ""}};

// A pipe's read end holding these lines, its write end closed: none gives
// an end of input at once.
class PasswordPipe {
  public:
    // Everything is written before anyone reads, so the lines together must fit in the pipe's
    // buffer or the write would block. The longest case here is 254 characters of three bytes, one
    // more byte and a line end, 764 bytes.
    explicit PasswordPipe(const std::vector<std::string>& lines) {
        EXPECT_EQ(pipe(fds_), 0);
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        EXPECT_EQ(write(fds_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        // With no writer left, a read past the last line meets the end of input instead of waiting
        // for ever.
        close(fds_[1]);
    }
    ~PasswordPipe() { close(fds_[0]); }
    int Fd() const { return fds_[0]; }

  private:
    int fds_[2] = {-1, -1};
};

// Io() hands out the streams themselves, not copies, so this object must outlive the call it is
// passed to. What is said adds up over several calls unless a test clears it.
struct Said {
    std::ostringstream out, err;
    CommandIo Io() { return {out, err}; }
};

} // namespace

TEST(CommandSupport, WhatIsNoDocumentIsRefusedBeforeAnyPasswordIsAsked) {
    TempFolder folder;
    WriteText(folder.Path("empty"), "");
    WriteText(folder.Path("short"), "abc");
    WriteText(folder.Path("text"), "not a document at all");
    // The link's target is relative and so resolves to the link itself. Opening it fails for
    // another reason than a missing file, and the exit code has to tell the two apart.
    symlink("loop", folder.Path("loop").c_str());
    struct Case {
        const char* name;
        int code;
        const char* said;
    } cases[] = {
        {"missing", kExitNotFound, "cannot open"},
        {"empty", kExitDamaged, "shorter than a header"},
        {"short", kExitDamaged, "shorter than a header"},
        {"text", kExitDamaged, "no document signature"},
        {"loop", kExitFailure, "loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PasswordPipe none({}); // asked, it would fail with a usage error
        DocumentOptions options;
        options.path = folder.Path(c.name);
        options.passwordFd = none.Fd();
        LoadedDocument loaded;
        Said said;
        EXPECT_EQ(LoadWithPassword(said.Io(), options, loaded), c.code) << said.err.str();
        EXPECT_NE(said.err.str().find(c.said), std::string::npos) << said.err.str();
    }
    // A document whose password cannot be read is not opened.
    WriteBytes(folder.Path("doc"), CurrentDocument("open sesame", kAccounts));
    // This is the counterpart of the cases above: the document is sound, so the password is asked
    // for, and the empty pipe gives the usage error that none of the refused files may give.
    PasswordPipe none({});
    DocumentOptions options;
    options.path = folder.Path("doc");
    options.passwordFd = none.Fd();
    LoadedDocument loaded;
    Said said;
    EXPECT_EQ(LoadWithPassword(said.Io(), options, loaded), kExitUsage);
}

TEST(CommandSupport, ASessionReadsWithItsKeyAndCodePageUntilTheFileChanges) {
    TempFolder folder;
    const std::string path = folder.Path("doc");
    WriteBytes(path, CurrentDocument("open sesame", kAccounts));
    LoadedDocument first;
    {
        // The pipe is closed at the end of this block, so every later read has only the session to
        // work with.
        PasswordPipe password({"open sesame"});
        DocumentOptions options;
        options.path = path;
        options.passwordFd = password.Fd();
        Said said;
        ASSERT_EQ(LoadWithPassword(said.Io(), options, first), kExitOk) << said.err.str();
    }
    DocumentSession session;
    session.path = path;
    // For a classic document the digest is enough to read it again; no password is kept.
    session.digest = first.digest;
    // The texts are read in the session's code page: 0xE9 is Cyrillic
    // short i in 1251.
    session.codePage = 1251;
    Said said;
    LoadedDocument again;
    ASSERT_EQ(ReadWithSessionKey(said.Io(), session, again), kExitOk) << said.err.str();
    ASSERT_EQ(again.Count(), 2u);
    EXPECT_EQ(FieldText(again.Records()[0], AccountField::AccountName), "Caf\u0439");

    // Protected since, with the same password: the session's key is not its.
    ASSERT_EQ(RunCofferlyCli({"convert", path, "--protection", "strong"}, {"open sesame"}).code,
              kExitOk);
    LoadedDocument changed;
    // The same session that has just read the file is refused now, so the refusal comes from the
    // change of the file and not from the session's own contents.
    EXPECT_EQ(ReadWithSessionKey(said.Io(), session, changed), kExitWrongPassword);
    // Gone.
    ASSERT_EQ(remove(path.c_str()), 0);
    LoadedDocument gone;
    EXPECT_EQ(ReadWithSessionKey(said.Io(), session, gone), kExitNotFound);
}

// The bounds are 4 and 254 characters whatever their bytes. Three euro signs are nine bytes and
// still too short, while 254 of them are 762 bytes and still accepted; one more letter makes 255
// and is refused.
TEST(CommandSupport, ANewPasswordIsCountedInCharacters) {
    std::string euros, longest;
    for (int i = 0; i < 3; ++i)
        euros += "\u20AC"; // three bytes each, none of them 0x81
    for (int i = 0; i < 254; ++i)
        longest += "\u20AC";
    // The second byte 0x81 only continues a character in UTF-8. Counted as a character of its own,
    // it would turn the three letters into six and let them pass the minimum.
    struct Case {
        std::vector<std::string> lines;
        int code;
    } cases[] = {
        {{euros}, kExitUsage},
        {{"\u0101\u0101\u0101"}, kExitUsage}, // two bytes each, the second 0x81
        {{euros + "\u20AC"}, kExitOk},
        {{longest}, kExitOk},
        {{longest + "x"}, kExitUsage},
        {{}, kExitUsage}, // none
    };
    for (const Case& c : cases) {
        // The case without lines has to be caught before lines[0] is touched. Twelve bytes are
        // four euro signs or six of the two-byte letters, so the trace does not end inside a
        // character.
        SCOPED_TRACE(c.lines.empty() ? "none" : c.lines[0].substr(0, 12));
        PasswordPipe given(c.lines);
        SecretString password;
        Said said;
        EXPECT_EQ(AskNewPassword(said.Io(), given.Fd(), password), c.code) << said.err.str();
    }
}

TEST(CommandSupport, KeyingADocumentSetsItsCodePageDigestAndKey) {
    // Gives a document a real derived key. The byte source fills its output with 7, which makes
    // the key the same on every run, and sizeof old - 1 leaves the terminating zero out of the
    // password.
    auto withKey = [](LoadedDocument& document) {
        const unsigned char old[] = "old password";
        return DeriveNewProtectedKey(
                   old, sizeof old - 1, kDefaultKdfParameters,
                   [](void*, unsigned char* out, size_t count) {
                       memset(out, 7, count);
                       return true;
                   },
                   nullptr, document.key) == KeyResult::Ok;
    };
    Said said;
    // A classic document keeps its code page.
    LoadedDocument cyrillic;
    cyrillic.codec = CompanionCodec(1251);
    EXPECT_EQ(KeyDocument(said.Io(), SecretString("\u043F\u0430\u0440\u043E\u043B\u044C"),
                          DocumentKind::Classic, cyrillic),
              kExitOk)
        << said.err.str();
    EXPECT_EQ(cyrillic.codec.codePage, 1251u);

    // A protected one that becomes classic takes 1252 and forgets its key.
    LoadedDocument document;
    // This one document goes through the rest of the test: protected to classic here, then a
    // refused password, then back to protected. Each step starts from the state the one before it
    // left.
    document.kind = DocumentKind::Protected;
    document.codec = CompanionCodec(1251);
    ASSERT_TRUE(withKey(document));
    EXPECT_EQ(
        KeyDocument(said.Io(), SecretString("caf\u00E9 au lait"), DocumentKind::Classic, document),
        kExitOk);
    EXPECT_EQ(document.codec.codePage, 1252u);
    EXPECT_FALSE(document.key.Valid());
    // Valid() alone could be a cleared flag over bytes that are still there, so the key's memory
    // is checked to be zero byte by byte.
    for (size_t i = 0; i < document.key.Block().size(); ++i)
        ASSERT_EQ(document.key.Bytes()[i], 0) << "byte " << i << " of the old key";

    // A classic password names the first character its code page lacks.
    said.err.str("");
    // The document has been in code page 1252 since the step above, and that page has no such
    // character. The length is no obstacle, which leaves the character as the cause.
    EXPECT_EQ(KeyDocument(said.Io(), SecretString("longer than a few\u4E2D"), DocumentKind::Classic,
                          document),
              kExitUsage);
    EXPECT_NE(said.err.str().find("U+4E2D"), std::string::npos) << said.err.str();

    // A protected one takes the digest of its UTF-8.
    const SecretString password("caf\u00E9 au lait");
    // Going back to protected has to make a new key, since the old one was wiped above.
    ASSERT_EQ(KeyDocument(said.Io(), password, DocumentKind::Protected, document), kExitOk);
    EXPECT_EQ(document.digest,
              Utf8PasswordDigest(reinterpret_cast<const unsigned char*>(password.data()),
                                 password.size()));
    EXPECT_TRUE(document.key.Valid());
}

// The three ways are tried in that order, and a later one counts only when the earlier ones find
// nothing. With both spellings in the table, each finds its own account; with one spelling only,
// the other finds it through the normal form.
TEST(CommandSupport, AnAccountIsFoundByItsNameAsTypedThenInNormalFormThenByNumber) {
    // Both read as the same word. The first ends in one character, the second in a plain e
    // followed by a combining accent, so their bytes differ while their normal forms agree.
    const std::string composed = "Caf\u00E9", decomposed = "Cafe\u0301";
    // Numbers are typed from 1 but returned from 0, so "2" gives index 1 and "0" names nothing.
    // Five digits are still answered as a number, while for six the message ends right after the
    // quoted name. In the failing cases the index is only a filler.
    struct Case {
        std::vector<std::string> names;
        std::string asked;
        int code;
        uint32_t index;
        const char* said;
    } cases[] = {
        {{composed, decomposed}, composed, kExitOk, 0, ""},
        {{composed, decomposed}, decomposed, kExitOk, 1, ""},
        {{composed, "Mail"}, decomposed, kExitOk, 0, ""},
        {{"Mail", composed}, decomposed, kExitOk, 1, ""},
        {{"Mail", composed, composed}, decomposed, kExitUsage, 0, "2 accounts are named"},
        {{"Mail", "Bank"}, "2", kExitOk, 1, ""},
        {{"Mail", "Bank"}, "0", kExitNoSuchAccount, 0, "nor of that number"},
        {{"Mail", "Bank"}, "3", kExitNoSuchAccount, 0, "nor of that number"},
        {{"Mail", "Bank"}, "12345", kExitNoSuchAccount, 0, "nor of that number"},
        {{"Mail", "Bank"}, "123456", kExitNoSuchAccount, 0, "\"123456\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked + " among " + std::to_string(c.names.size()));
        LoadedDocument document;
        for (const std::string& name : c.names)
            ASSERT_TRUE(document.table.Append(MakeRecord({name, "", "", "", ""})));
        Said said;
        // No case expects 99, so a search that reports success without setting the index is
        // caught.
        uint32_t index = 99;
        ASSERT_EQ(FindAccount(said.Io(), "doc", document, c.asked, index), c.code)
            << said.err.str();
        if (c.code == kExitOk) {
            EXPECT_EQ(index, c.index);
        } else {
            EXPECT_NE(said.err.str().find(c.said), std::string::npos) << said.err.str();
        }
    }
}

namespace {

// Takes what is written and refuses to flush it.
class FailingFlush : public std::streambuf {
  protected:
    // Returning the character tells the stream that it was taken, so writing succeeds and the
    // stream stays good until the flush.
    int overflow(int c) override { return c; }
    // A result of -1 makes the stream's flush set its bad bit without touching errno, so there is
    // no cause to report.
    int sync() override { return -1; }
};

} // namespace

TEST(CommandSupport, OutputThatCannotBeFlushedIsSaidWithOnlyItsOwnCause) {
    FailingFlush refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    out << "accounts";
    // A cause left from before the flush is not the flush's.
    errno = ENOENT;
    // The message below must end without a cause: errno still holds ENOENT when the flush fails,
    // and naming it would blame a missing file.
    EXPECT_EQ(FinishOutput({out, err}), kExitFailure);
    EXPECT_EQ(err.str(), "cofferly-cli: standard output: writing failed\n");
    // The stream is usable again for what follows.
    EXPECT_TRUE(out.good());
}

TEST(CommandSupport, AWriteBackIsKnownAsOursToTheNextOne) {
    TempFolder folder;
    const std::string path = folder.Path("doc");
    WriteBytes(path, CurrentDocument("open sesame", kAccounts));
    PasswordPipe password({"open sesame"});
    DocumentOptions options;
    options.path = path;
    options.passwordFd = password.Fd();
    LoadedDocument loaded;
    Said said;
    ASSERT_EQ(LoadWithPassword(said.Io(), options, loaded), kExitOk) << said.err.str();
    // This replaces the file that was loaded. The second write can succeed only if the loaded
    // document now remembers what was written here, not what was first read.
    ASSERT_EQ(WriteBack(said.Io(), path, loaded), kExitOk) << said.err.str();
    // The extra account makes the second write differ from the first, so it is not a repeat of the
    // same contents.
    ASSERT_TRUE(loaded.table.Append(MakeRecord({"Third", "", "", "", ""})));
    EXPECT_EQ(WriteBack(said.Io(), path, loaded), kExitOk) << said.err.str();
}

TEST(CommandSupport, AProtectedSessionRefusesItsFileMadeClassicSince) {
    TempFolder folder;
    const std::string path = folder.Path("doc");
    WriteBytes(path, CurrentDocument("open sesame", kAccounts));
    ASSERT_EQ(RunCofferlyCli({"convert", path, "--protection", "strong"}, {"open sesame"}).code,
              kExitOk);
    PasswordPipe password({"open sesame"});
    DocumentOptions options;
    options.path = path;
    options.passwordFd = password.Fd();
    LoadedDocument loaded;
    Said said;
    ASSERT_EQ(LoadWithPassword(said.Io(), options, loaded), kExitOk) << said.err.str();
    // Unlike a classic session, this one also carries the kind and its own copy of the derived
    // key.
    DocumentSession session;
    session.path = path;
    session.kind = DocumentKind::Protected;
    session.digest = loaded.digest;
    session.codePage = kCodePage1252;
    ASSERT_TRUE(CopyProtectedKey(loaded.key, session.key));
    LoadedDocument again;
    // Shows that the session is complete and works while the file is unchanged; without this, the
    // refusal below could come from a badly filled session.
    ASSERT_EQ(ReadWithSessionKey(said.Io(), session, again), kExitOk) << said.err.str();
    // Classic since, with the same password: its digest opens it, but it is
    // not the document the session opened.
    ASSERT_EQ(RunCofferlyCli({"convert", path, "--protection", "classic"}, {"open sesame"}).code,
              kExitOk);
    LoadedDocument changed;
    // The digest still matches, so the refusal has to rest on the kind the session recorded.
    EXPECT_EQ(ReadWithSessionKey(said.Io(), session, changed), kExitWrongPassword);
}
