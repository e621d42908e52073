/*
 * Makes the test documents in memory, moves bytes and texts to and from disk, and runs the command
 * line inside the test process. The two document builders take the same path: a header for the
 * account count, the password's digest, zeroed records filled field by field, then
 * EncipheredDocument over both. Texts go through code page 1252 on that path, while MakeRecord
 * keeps them as UTF-8. The runner hands its arguments to RunCli with string streams for output, so
 * a test gets exit code and texts without starting a process.
 */
#include "native/cli/fixture_documents.h"

#include "support/document_images.h"

#include "cli/cli_app.h"
#include "document/store/cipher.h"
#include "document/store/document_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Clears the whole field first, so no old bytes stay behind the text and images can be compared
// byte for byte. At most N - 1 bytes are copied, which keeps the closing zero: 48 bytes put into a
// 48-byte field leave 47.
template <size_t N> void Put(char (&field)[N], const std::string& text) {
    memset(field, 0, N);
    memcpy(field, text.data(), std::min(text.size(), N - 1));
}

} // namespace

// A failed conversion fails the test but does not end it; the bytes counted in `written` are still
// returned.
std::string InCodePage1252(const std::string& utf8) {
    char bytes[1024];
    size_t written = 0;
    const TextProblem problem =
        Utf8ToCodePage(TextCodec{}, utf8.data(), utf8.size(), bytes, sizeof bytes, written);
    EXPECT_FALSE(problem) << "not a text of code page 1252: " << utf8;
    return std::string(bytes, written);
}

AccountRecord MakeRecord(const Account& account) {
    AccountRecord record;
    Put(record.accountName, account.name);
    Put(record.loginName, account.login);
    Put(record.password, account.password);
    Put(record.webSite, account.site);
    Put(record.comments, account.comments);
    return record;
}

std::vector<unsigned char> CurrentDocument(const std::string& password,
                                           const std::vector<Account>& accounts) {
    DocumentHeader header = {};
    BuildHeader(header, static_cast<uint32_t>(accounts.size()));
    // The digest is taken over the code page's bytes, not the UTF-8 ones, so a password with an
    // umlaut gives the digest a classic document holds.
    header.passwordDigest = PasswordDigest(InCodePage1252(password).c_str());
    std::vector<ClassicAccountRecord> records(accounts.size());
    for (size_t i = 0; i < accounts.size(); ++i) {
        Put(records[i].accountName, InCodePage1252(accounts[i].name));
        Put(records[i].loginName, InCodePage1252(accounts[i].login));
        Put(records[i].password, InCodePage1252(accounts[i].password));
        Put(records[i].webSite, InCodePage1252(accounts[i].site));
        Put(records[i].comments, InCodePage1252(accounts[i].comments));
    }
    return EncipheredDocument(header, records.data(),
                              records.size() * sizeof(ClassicAccountRecord));
}

std::vector<unsigned char> LegacyDocument(const std::string& password,
                                          const std::vector<Account>& accounts, uint16_t major,
                                          uint16_t minor) {
    DocumentHeader header = {};
    BuildHeader(header, static_cast<uint32_t>(accounts.size()));
    // Must follow BuildHeader, whose version these two lines replace.
    header.majorVersion = major;
    header.minorVersion = minor;
    // 15 characters and the closing zero make the 16 bytes. The text stays the same whatever
    // version is asked for.
    memcpy(header.productText, "Old keeper v3.4", 16);
    header.passwordDigest = PasswordDigest(InCodePage1252(password).c_str());
    std::vector<LegacyAccountRecord> records(accounts.size());
    for (size_t i = 0; i < accounts.size(); ++i) {
        Put(records[i].accountName, InCodePage1252(accounts[i].name));
        Put(records[i].password, InCodePage1252(accounts[i].password));
        Put(records[i].comments, InCodePage1252(accounts[i].comments));
        Put(records[i].loginName, InCodePage1252(accounts[i].login));
    }
    return EncipheredDocument(header, records.data(), records.size() * sizeof(LegacyAccountRecord));
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

TempFolder::TempFolder() {
    // mkdtemp writes the chosen name over the six X, so this has to be a writable array.
    char pattern[] = "/tmp/cofferly-cli-test-XXXXXX";
    folder_ = mkdtemp(pattern);
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

CliResult RunCofferlyCli(std::vector<std::string> args,
                         const std::vector<std::string>& passwordLines) {
    int pipeFds[2] = {-1, -1};
    if (!passwordLines.empty()) {
        EXPECT_EQ(pipe(pipeFds), 0);
        std::string text;
        for (const std::string& line : passwordLines)
            text += line + "\n";
        // Written before RunCli starts reading, so the lines must fit into the pipe's buffer.
        // Closing the write end afterwards lets the reader meet the end of the input.
        EXPECT_EQ(write(pipeFds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(pipeFds[1]);
        args.push_back("--password-fd");
        args.push_back(std::to_string(pipeFds[0]));
    }
    // Holds pointers into `args`, so it is filled only after the last argument has been added.
    std::vector<const char*> argv{"cofferly-cli"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out, err;
    const int code = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
    if (pipeFds[0] >= 0)
        close(pipeFds[0]);
    return {code, out.str(), err.str()};
}

std::string ClassicNote(const std::string& path) {
    return "cofferly-cli: " + path +
           ": classic: opens without its password for anyone who has the file and the program "
           "(convert --protection strong protects it)\n";
}
