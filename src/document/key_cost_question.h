// Before a protected document's key is derived: a key that a 32-bit program
// cannot hold is refused, and a costly one asked about, each in its box;
// while a costly key is derived a box says so.
#pragma once
#include "document/store/file_operations.h"
#include "document/store/protected_format.h"

#include <windows.h>

// False when the document is not to be read: refused or not agreed to.
// `costly` is set when the key will take long.
bool AgreeToKeyCost(HWND owner, FileOperations& files, const char* path, KdfParameters* costly);

// A box over the owner (or the screen) for as long as it lives; nothing
// when `parameters` is null.
class DerivingKeyBox {
  public:
    DerivingKeyBox(HWND owner, const char* path, const KdfParameters* parameters);
    ~DerivingKeyBox();
    DerivingKeyBox(const DerivingKeyBox&) = delete;
    DerivingKeyBox& operator=(const DerivingKeyBox&) = delete;

  private:
    HWND box_ = nullptr;
};
