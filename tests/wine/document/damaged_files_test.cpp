// Damaged and hostile files, tried by the thousand against the real reader:
// each is refused with exactly one message or read exactly, never half-read,
// and the document open before stays as it was.
#include "app/program_records.h"
#include "document/document_key.h"
#include "document/store/cipher.h"
#include "document/document_file.h"
#include "document/store/document_format.h"
#include "wine/support/box_answers.h"
#include "wine/document/document_fixture.h"
#include "wine/document/failing_file_operations.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The constructor fills and snapshots one open document, HandledCleanly puts that snapshot back
// before each read, and each box is answered at once, so thousands of cases run without a driver
// and without influencing each other.
class DamagedFiles : public DocumentFileTest {
  protected:
    DamagedFiles() {
        // The document open before every read: five accounts, changed.
        Fill(5, "before");
        Document.loaded = 1;
        Document.modified = 1;
        Document.sortOrder = 2;
        // Taken last, so that the copy includes the flags above. They are values a successful read
        // resets, so a refusal that got partway through replacing the document shows up as a
        // difference.
        before_ = std::make_unique<AccountDocument>(Document);
    }

    BoxAnswers answers_{AnswerEveryBox};

    // Reads path with the password's digest; true when the outcome is
    // clean: refused with one message and nothing changed, or read exactly
    // as the pure decoder reads the same bytes.
    bool HandledCleanly(const std::string& path, const std::string& image, std::string* why) {
        // The whole document is restored before the path goes in; in the other order the
        // assignment would overwrite the name the reader is to open.
        Document = *before_;
        snprintf(Document.fileName, sizeof Document.fileName, "%s", path.c_str());
        answeredMessages.clear();
        const int read = ReadDocumentWithDigest(nullptr, Document, ProgramKey, settings_, digest_);
        if (!read) {
            // Static keeps a whole document with its record table off the stack; it is assigned
            // anew on each refusal.
            static AccountDocument expected;
            expected = *before_;
            // The name was changed for this case, so it is taken over and the comparison covers
            // everything else.
            memcpy(expected.fileName, Document.fileName, sizeof expected.fileName);
            // The comma expression stores the reason first and then returns false.
            if (answeredMessages.size() != 1)
                return *why = std::to_string(answeredMessages.size()) + " messages", false;
            if (memcmp(&expected, &Document, sizeof expected) != 0)
                return *why = "refused, but the open document changed", false;
            return true;
        }
        DocumentHeader header;
        if (image.size() < sizeof header)
            return *why = "read a file shorter than a header", false;
        memcpy(&header, image.data(), sizeof header);
        // The count is checked first, so ExpectedFileSize is asked only about counts within the
        // table and not about one such as 0xFFFFFFFF.
        if (header.recordCount > kMaxRecords || image.size() < ExpectedFileSize(header))
            return *why = "read a file that cannot hold its records", false;
        // Bytes past the last claimed record are left out: a file with trailing bytes is expected
        // to read as if they were absent.
        std::vector<unsigned char> area(image.begin() + sizeof header,
                                        image.begin() + ExpectedFileSize(header));
        // One spare element keeps data() pointing at real storage when the header claims no
        // records.
        std::vector<AccountRecord> expected(header.recordCount + 1);
        DecodeRecordArea(header, area.data(), TextCodec{}, expected.data());
        if (Document.recordCount != header.recordCount ||
            memcmp(Document.records, expected.data(), header.recordCount * sizeof expected[0]))
            return *why = "read differently from the file", false;
        // A shorter file must clear the rest of the old table: with five records before and three
        // read, records 3 and 4 have to be all zero.
        for (uint32_t i = header.recordCount; i < before_->recordCount; ++i) {
            AccountRecord empty = {};
            if (memcmp(&Document.records[i], &empty, sizeof empty) != 0)
                return *why = "records of the previous document left behind", false;
        }
        return true;
    }

    std::unique_ptr<AccountDocument> before_;
    // Belongs to the same password the images are built with, so only damage to the stored digest
    // makes the two differ.
    uint32_t digest_ = PasswordDigest("pw");
};

} // namespace

// Tries 3328 cuts, 256 changed header bytes, 5 record counts and one overfull file, 3590 cases in
// all, each written over the same path.
TEST_F(DamagedFiles, EveryDamagedFileIsRefusedOrReadExactly) {
    std::vector<std::string> records;
    for (uint32_t i = 0; i < 3; ++i)
        records.push_back(CurrentRecord(SampleRecord(i)));
    const std::string good = FileImage(3, 5, "pw", records);
    ASSERT_EQ(good.size(), 256u + 3 * 1024u);
    const std::string path = folder_.File("damaged.cfy");

    struct Case {
        std::string what;
        std::string image;
    };
    std::vector<Case> cases;
    // Stops one byte short of the whole file. Cuts below 256 bytes break the header; longer ones
    // leave it whole but claiming three records that are not all there.
    for (size_t length = 0; length < good.size(); ++length)
        cases.push_back({"cut to " + std::to_string(length), good.substr(0, length)});
    for (size_t at = 0; at < 256; ++at) {
        std::string changed = good;
        // A nonzero XOR changes every byte it touches. At byte 12, for example, the low byte of
        // the count goes from 3 to 0x42, so the file claims 66 records.
        changed[at] = static_cast<char>(changed[at] ^ 0x41);
        cases.push_back({"header byte " + std::to_string(at), changed});
    }
    // Zero and one claim less than the file holds, 1024 is the largest count allowed but far more
    // than is there, 1025 is one too many, and the last would wrap a size worked out in 32 bits.
    for (uint32_t count : {0u, 1u, 1024u, 1025u, 0xFFFFFFFFu}) {
        std::string counted = good;
        memcpy(&counted[12], &count, 4);
        cases.push_back({"count " + std::to_string(count), counted});
    }
    std::vector<std::string> full(1024, CurrentRecord(SampleRecord(7)));
    cases.push_back({"1024 records and trailing bytes", FileImage(3, 5, "pw", full) + "trailing"});

    size_t clean = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteWholeFile(path, c.image));
        std::string why;
        // A failed case is reported by name and the loop goes on, so one run lists all the
        // failures.
        if (HandledCleanly(path, c.image, &why))
            ++clean;
        else
            ADD_FAILURE() << c.what << ": " << why;
    }
    printf("%zu of %zu damaged files handled cleanly\n", clean, cases.size());
    RecordProperty("damaged_files", std::to_string(clean) + " of " + std::to_string(cases.size()));
}

TEST_F(DamagedFiles, HostilePlacesAndNamesAreRefusedOrReadExactly) {
    std::vector<std::string> records = {CurrentRecord(SampleRecord(1))};
    const std::string good = FileImage(3, 5, "pw", records);
    size_t clean = 0, tried = 0;
    // The image passed in is what a successful read is compared with, so it has to describe the
    // bytes the reader would find at the path.
    auto check = [&](const std::string& what, const std::string& path, const std::string& image) {
        ++tried;
        std::string why;
        if (HandledCleanly(path, image, &why))
            ++clean;
        else
            ADD_FAILURE() << what << ": " << why;
    };

    const std::string folder = folder_.File("a folder.cfy");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    // The empty image makes any successful read count as a failure, being shorter than a header.
    check("a folder", folder, "");

    const std::string locked = folder_.File("locked.cfy");
    ASSERT_TRUE(WriteWholeFile(locked, good));
    // Share mode 0 refuses any other open while this handle lives, so it is closed only after the
    // check.
    HANDLE holder =
        CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    check("held open without sharing", locked, good);
    CloseHandle(holder);

    // The name ends up in message text: used as a format string, it would fetch arguments that
    // were not passed.
    const std::string formats = folder_.File("%s%n%p%x&&.cfy");
    ASSERT_TRUE(WriteWholeFile(formats, good));
    check("a name of format characters", formats, good);

    std::string longName = folder_.File("");
    // Pads with as many letters as bring folder, name and the four characters of the extension to
    // 255. Where such a file cannot be created the case is skipped and not counted as tried.
    longName += std::string(255 - longName.size() - 4, 'n') + ".cfy";
    ASSERT_EQ(longName.size(), 255u);
    if (WriteWholeFile(longName, good))
        check("a 255-character name", longName, good);

    // A 2 GiB file whose header claims the full table: only 1 MiB is read.
    const std::string sparse = folder_.File("sparse.cfy");
    std::string header = good.substr(0, 256);
    uint32_t count = 1024;
    memcpy(&header[12], &count, 4);
    ASSERT_TRUE(WriteWholeFile(sparse, header));
    HANDLE file = CreateFileA(sparse.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    // 2,147,483,648 bytes, one more than a signed 32-bit size can hold.
    end.QuadPart = 2LL << 30;
    ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
    // The expected image stops where the header's 1024 records end, at 256 + 1,048,576 bytes, with
    // zeros for the part that was never written.
    check("a 2 GiB sparse file", sparse, header + std::string(1024 * 1024, '\0'));
    DeleteFileA(sparse.c_str());

    printf("%zu of %zu hostile places and names handled cleanly\n", clean, tried);
}
