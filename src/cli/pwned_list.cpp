/*
 * Finds a password's hash in a sorted text file by halving a range of byte offsets. Count hashes
 * the password and passes it to CountHash, which uses LineStartFrom to get from an arbitrary
 * offset to the start of a line and LineAt to parse that line. Open must succeed first, as it sets
 * the handle and the size that bound the search. Lines may differ in length, but none may exceed
 * kLongestLine.
 */
#include "cli/pwned_list.h"

#include "cli/secret_memory.h"
#include "document/store/crypto_library.h"

#include <gcrypt.h>

#include <cctype>
#include <cstring>

namespace {

constexpr size_t kHashDigits = 40;
// Forty digits, a colon and a count far past any seen, and the line's end.
constexpr uint32_t kLongestLine = 64;

} // namespace

std::string Sha1Hex(std::string_view text) {
    unsigned char digest[20];
    // libgcrypt must be initialised before its first use.
    EnsureCryptoLibrary();
    gcry_md_hash_buffer(GCRY_MD_SHA1, digest, text.data(), text.size());
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char byte : digest) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 15]);
    }
    WipeMemory(digest, sizeof digest);
    return hex;
}

PwnedList::~PwnedList() {
    if (file_ != FileOperations::kNoHandle)
        files_.Close(file_);
}

bool PwnedList::Open(const std::string& path, std::string& error) {
    FileStatus status;
    // The handle stays in file_ even when Identify fails; the destructor closes it.
    file_ = files_.Open(path, OpenMode::Read);
    if (file_ == FileOperations::kNoHandle || !files_.Identify(file_, status)) {
        error = path + ": cannot be read";
        return false;
    }
    size_ = status.size;
    return true;
}

bool PwnedList::ReadAt(uint64_t at, char* into, uint32_t size, uint32_t& got) {
    got = 0;
    return files_.Seek(file_, at) && files_.Read(file_, into, size, got);
}

bool PwnedList::LineStartFrom(uint64_t at, uint64_t& start, std::string& error) {
    if (at == 0) {
        start = 0;
        return true;
    }
    // The line that holds the byte before `at` ends within a line's length.
    char piece[kLongestLine + 1];
    uint32_t got;
    if (!ReadAt(at - 1, piece, sizeof piece, got)) {
        error = "the list could not be read";
        return false;
    }
    const void* end = memchr(piece, '\n', got);
    if (!end) {
        if (at - 1 + got < size_) {
            error = "a line near byte " + std::to_string(at) + " is longer than SHA1:COUNT";
            return false;
        }
        start = size_;
        return true;
    }
    // piece begins at at - 1, so a line feed at index k puts the next line at at + k. With k = 0,
    // `at` is itself the start of a line.
    start = at + static_cast<uint64_t>(static_cast<const char*>(end) - piece);
    return true;
}

bool PwnedList::LineAt(uint64_t at, std::string& hash, uint64_t& count, uint64_t& next,
                       std::string& error) {
    char line[kLongestLine];
    uint32_t got;
    if (!ReadAt(at, line, sizeof line, got)) {
        error = "the list could not be read";
        return false;
    }
    const char* end = static_cast<const char*>(memchr(line, '\n', got));
    const size_t length = end ? static_cast<size_t>(end - line) : got;
    // The length is tested before the colon, so that bytes the read did not fill are not looked
    // at. A last line without a line feed is accepted when the read reached the end of the file.
    if ((!end && at + got < size_) || length <= kHashDigits + 1 || line[kHashDigits] != ':') {
        error = "the line at byte " + std::to_string(at) + " is not SHA1:COUNT";
        return false;
    }
    hash.assign(line, kHashDigits);
    count = 0;
    for (size_t i = 0; i < kHashDigits; ++i) {
        // Raised to upper case, since CountHash compares the text byte by byte with an uppercase
        // hash.
        const char c = static_cast<char>(toupper(static_cast<unsigned char>(hash[i])));
        if (!isxdigit(static_cast<unsigned char>(c))) {
            error = "the line at byte " + std::to_string(at) + " is not SHA1:COUNT";
            return false;
        }
        hash[i] = c;
    }
    // Stops at the first byte that is no digit, so a carriage return before the line feed does no
    // harm.
    for (size_t i = kHashDigits + 1; i < length && isdigit(static_cast<unsigned char>(line[i]));
         ++i)
        count = count * 10 + static_cast<uint64_t>(line[i] - '0');
    next = at + length + (end ? 1 : 0);
    return true;
}

bool PwnedList::Count(std::string_view password, uint64_t& seen, std::string& error) {
    return CountHash(Sha1Hex(password), seen, error);
}

bool PwnedList::CountHash(const std::string& wanted, uint64_t& seen, std::string& error) {
    seen = 0;
    // Lines that start in [low, high) are still in question; low is always
    // the start of one.
    uint64_t low = 0, high = size_;
    std::string hash;
    while (low < high) {
        // With three lines of 45 bytes, size 135, the first middle is 67 and the line read starts
        // at 90. If the wanted hash sorts lower, high becomes 90 and the next middle, 45, is the
        // start of the second line.
        const uint64_t middle = low + (high - low) / 2;
        uint64_t start;
        if (!LineStartFrom(middle, start, error))
            return false;
        if (start >= high) {
            high = middle; // no line starts in the upper half
            continue;
        }
        uint64_t count, next;
        if (!LineAt(start, hash, count, next, error))
            return false;
        const int order = hash.compare(wanted);
        if (order == 0) {
            seen = count;
            return true;
        }
        // Both steps shrink the range: next lies past the line just read, and start is below the
        // old high. An empty range means the hash is absent, and seen stays 0.
        if (order < 0)
            low = next;
        else
            high = start;
    }
    return true;
}
