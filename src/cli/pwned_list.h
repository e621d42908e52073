// An offline list of breached passwords in the downloadable "Pwned
// Passwords" text form: one "SHA1:COUNT" line each (forty uppercase hex
// digits), sorted by hash. Looked up by a binary search over the file's
// bytes, a few reads a password, so that a list of many gigabytes is never
// loaded.
#pragma once
#include "document/store/file_operations.h"

#include <cstdint>
#include <string>
#include <string_view>

class PwnedList {
  public:
    explicit PwnedList(FileOperations& files) : files_(files) {}
    ~PwnedList();
    PwnedList(const PwnedList&) = delete;
    PwnedList& operator=(const PwnedList&) = delete;

    // False with a message when the file cannot be read.
    bool Open(const std::string& path, std::string& error);
    // How often the password was seen, 0 when the list lacks it; false with
    // a message for a read that failed or a line not of the form.
    bool Count(std::string_view password, uint64_t& seen, std::string& error);
    // The same for a hash, forty uppercase hex digits.
    bool CountHash(const std::string& sha1, uint64_t& seen, std::string& error);

  private:
    // The line that starts at `at`: its hash and count, and where the next
    // one starts.
    bool LineAt(uint64_t at, std::string& hash, uint64_t& count, uint64_t& next,
                std::string& error);
    // Where the first line at or after `at` starts (the size when none does).
    bool LineStartFrom(uint64_t at, uint64_t& start, std::string& error);
    bool ReadAt(uint64_t at, char* into, uint32_t size, uint32_t& got);

    FileOperations& files_;
    FileOperations::Handle file_ = FileOperations::kNoHandle;
    uint64_t size_ = 0;
};

// The uppercase hex SHA-1 of a text, as the list names it.
std::string Sha1Hex(std::string_view text);
