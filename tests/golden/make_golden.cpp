// Writes the golden documents and digests of tests/golden once, with the
// format code of the day; the tests then hold every later build to them.
//   make_golden OUTPUT_FOLDER
#include "document/store/cipher.h"
#include "document/store/document_format.h"
#include "native/document/golden_accounts.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Lays the header and the records end to end in one buffer, then enciphers the record part in
// place. The header stays plain, since it carries the digest that keys the cipher. Record is
// copied as raw bytes, so it has to be trivially copyable.
template <class Record>
std::vector<unsigned char> GoldenDocument(uint16_t major, uint16_t minor,
                                          const std::vector<Record>& records) {
    DocumentHeader header = {};
    BuildHeader(header, static_cast<uint32_t>(records.size()));
    // Set after BuildHeader, so that the version asked for wins over whatever that call filled in.
    header.majorVersion = major;
    header.minorVersion = minor;
    header.passwordDigest = PasswordDigest(kGoldenPassword);
    std::vector<unsigned char> bytes(sizeof header + records.size() * sizeof(Record));
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, records.data(), records.size() * sizeof(Record));
    RecordCipher(bytes.data() + sizeof header, records.size() * sizeof(Record),
                 header.passwordDigest, CipherDirection::Encipher);
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_golden OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    std::vector<ClassicAccountRecord> current;
    for (uint32_t i = 0; i < kGoldenCurrentCount; ++i)
        current.push_back(GoldenRecord(i));
    bool ok = WriteFile(folder + "current-3.5.cfy", GoldenDocument(3, 5, current));
    std::vector<LegacyAccountRecord> legacy;
    for (uint32_t i = 0; i < kGoldenLegacyCount; ++i)
        legacy.push_back(GoldenLegacyRecord(i));
    // The write stands before ok in the condition, so the remaining versions are still written
    // after a failure, and one failure is enough to fail the run.
    for (const LegacyVersion& v : kGoldenLegacyVersions)
        ok = WriteFile(folder + v.name + ".cfy", GoldenDocument(v.major, v.minor, legacy)) && ok;

    // protected-4.0.cfy was written once by the 4.0 writer and stays as it is.
    ProtectedKey key;
    const std::vector<unsigned char> protectedDocument = GoldenProtectedDocument(key);
    // An empty document counts as a failure, and is tested first so that no empty file is written
    // for it.
    ok = !protectedDocument.empty() &&
         WriteFile(folder + kGoldenProtectedName, protectedDocument) && ok;

    std::ofstream digests(folder + "digests.txt");
    digests << "# length digest: PasswordDigest of GoldenDigestText(length)\n";
    for (size_t length = 1; length <= 254; ++length) {
        // The longest line, three digits, a space, eight hex digits and the newline, takes 13
        // characters and its zero.
        char line[32];
        std::snprintf(line, sizeof line, "%zu %08X\n", length,
                      static_cast<unsigned>(PasswordDigest(GoldenDigestText(length).c_str())));
        digests << line;
    }
    // A digest file that could not be opened keeps its failed state through all the writes, so
    // asking once here is enough.
    return ok && digests ? 0 : 1;
}
