// Memory for the read's staging and the write's image and read-back: the
// window keeps one area of each use for the whole run, the companion takes
// fresh wiped blocks. Every area is wiped when released.
#pragma once
#include <cstddef>

enum class WorkUse { ReadStaging, WriteImage, WriteReadBack, Count };

class WorkMemory {
  public:
    virtual ~WorkMemory() = default;
    // `size` bytes, or nullptr when none can be had; kept until Release.
    virtual unsigned char* Take(WorkUse use, size_t size) = 0;
    virtual void Release(WorkUse use) = 0;
};
