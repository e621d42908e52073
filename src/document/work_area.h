// Secret work areas of up to one whole document file, for the read's staging
// and the write's enciphered image and read-back. Each kind has one area kept
// for the whole run: a fresh 1 MB block pays its page faults at every read and
// save (about 1 ms each under Wine), a kept one only the first time. The used
// part is wiped when the work ends, which also leaves it zero-filled for the
// next use. A use that finds its kept area busy (a nested read from a box's
// message loop) gets a fresh block instead.
#pragma once
#include "win/handles.h"

#include <cstddef>

enum class WorkAreaKind { ReadStaging, WriteImage, WriteReadBack };

class WorkArea {
  public:
    // Empty when size is 0 or no memory can be had.
    WorkArea(WorkAreaKind kind, size_t size);
    ~WorkArea();
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

    explicit operator bool() const { return bytes_ != nullptr; }
    unsigned char* Bytes() const { return bytes_; }

  private:
    bool* busy_ = nullptr; // the kept area's flag while it is in use
    GlobalBlock fresh_;
    unsigned char* bytes_ = nullptr;
    size_t size_ = 0;
};
