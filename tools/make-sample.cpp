// Writes docs/sample.cfy, a small document of invented accounts, with the
// program's own header rules, digest and cipher. With --check it compares
// the file named instead of writing it, so the committed sample never drifts
// from what the program writes.
#include "document/account_document.h"
#include "document/store/cipher.h"
#include "document/store/document_format.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The password the README gives for the sample.
const char kSamplePassword[] = "sample";

// One account as plain pointers to literals; SampleImage copies the texts into the fixed-size
// fields of the stored record.
struct Sample {
    const char* name;
    const char* login;
    const char* password;
    const char* site;
    const char* comments;
};

// The order here is the order of the records in the file. Any edit changes the image, so the
// sample must be written again before --check passes.
const Sample kAccounts[] = {
    {"Bank - Lakeside Savings", "j.doe", "Ripple!42", "https://lakeside-savings.example",
     "Card PIN is not kept here.\r\nBranch: 14 Harbour Row"},
    {"Email - Mailbird", "jane.doe@mailbird.example", "Owl&Lantern7", "https://mailbird.example",
     "Recovery phone ends in 17"},
    {"Electricity - Brightwatt", "JD-55102", "Volt-Maple-9", "https://brightwatt.example", ""},
    {"Library card", "0049 2231 8810", "Tome2Tome", "https://library.example/catalogue",
     "Renewals allowed twice"},
    {"Phone - Skylark Mobile", "555-0142", "Sky4Lark!", "https://skylark.example",
     "Contract to June"},
    {"Photo share - Pinhole", "janed", "Aperture#11", "https://pinhole.example", ""},
    {"Router admin", "admin", "Quiet-Router-3", "http://192.168.0.1", "Guest network: Birchwood"},
    {"Shop - Tinker Hardware", "jane.d", "Hammer&Nail88", "https://tinker.example",
     "Loyalty number 7731"},
    {"Streaming - Reelhouse", "jane.doe@mailbird.example", "Popcorn-Night5",
     "https://reelhouse.example", "Family plan, 4 screens"},
    {"Train tickets - Railmark", "jdoe1980", "Platform9andThreeQ", "https://railmark.example", ""},
    {"Water - Clearbrook", "CB-0081-443", "River+Stone2", "https://clearbrook.example",
     "Meter read every quarter"},
    {"Work VPN", "jdoe", "Tunnel*Vision6", "vpn.example.net", "Token app on the phone"},
};

// Builds the whole file in memory, so that writing and checking work from the very same bytes:
// first the header, then the enciphered records.
std::string SampleImage() {
    const uint32_t count = sizeof kAccounts / sizeof kAccounts[0];
    std::vector<ClassicAccountRecord> records(count);
    // Whole records go into the file, including the bytes behind each text's terminator. They must
    // be zero for the image to come out the same on each run.
    std::memset(records.data(), 0, count * sizeof(ClassicAccountRecord));
    for (uint32_t i = 0; i < count; ++i) {
        ClassicAccountRecord& r = records[i];
        // The bound cuts a text too long for its field and still terminates it. The fixed "%s"
        // keeps a percent sign in the data from being read as a format.
        std::snprintf(r.accountName, sizeof r.accountName, "%s", kAccounts[i].name);
        std::snprintf(r.loginName, sizeof r.loginName, "%s", kAccounts[i].login);
        std::snprintf(r.password, sizeof r.password, "%s", kAccounts[i].password);
        std::snprintf(r.webSite, sizeof r.webSite, "%s", kAccounts[i].site);
        std::snprintf(r.comments, sizeof r.comments, "%s", kAccounts[i].comments);
    }
    DocumentHeader header = {};
    BuildHeader(header, count);
    // The digest has to be in the header before the cipher runs, as RecordCipher takes it from
    // there as its key.
    header.passwordDigest = PasswordDigest(kSamplePassword);
    const size_t areaSize = count * sizeof(ClassicAccountRecord);
    // The records are enciphered in place, so from here on they no longer hold readable texts. The
    // header is not passed to the cipher.
    RecordCipher(records.data(), areaSize, header.passwordDigest, CipherDirection::Encipher);
    return std::string(reinterpret_cast<const char*>(&header), sizeof header) +
           std::string(reinterpret_cast<const char*>(records.data()), areaSize);
}

} // namespace

int main(int argc, char** argv) {
    // Check mode needs exactly the option and one file. Other counts than these or a single output
    // path end with the usage text and code 2, apart from the 1 that means a difference or a
    // failed write.
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: make_sample OUTPUT.cfy | make_sample --check FILE.cfy\n");
        return 2;
    }
    // The path is the last argument in both forms.
    const char* path = argv[argc - 1];
    const std::string image = SampleImage();
    if (check) {
        // Binary mode matters on Windows, where text mode would alter line ends and could stop
        // early at a control byte within the enciphered data.
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration. A file that
        // cannot be opened reads as empty and so is reported as different.
        const std::string held((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        if (held != image) {
            std::fprintf(stderr,
                         "%s differs from the sample the program writes; run "
                         "tools/make-sample.sh\n",
                         path);
            return 1;
        }
        return 0;
    }
    // An existing file is emptied first, so nothing of a longer earlier sample stays behind the
    // new image.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    return out ? 0 : 1;
}
