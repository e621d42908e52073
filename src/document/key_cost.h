// What a protected document's key will cost, told from its header before
// anything is spent on it: a hostile header can ask a gigabyte and a minute.
#pragma once
#include "document/store/file_operations.h"
#include "document/store/protected_format.h"

#include <cstddef>
#include <cstdint>
#include <string>

// More than four times the memory, or the memory times passes, of the
// parameters the program writes. Lanes share the memory and add no work.
bool KdfCostly(const KdfParameters& parameters);

// A 32-bit program finds no larger piece of its address space free.
constexpr uint32_t kMaxKdfMemoryKiB32Bit = 512 * 1024;

// The derivation cannot fit a program whose pointers are `pointerBytes`
// wide.
bool KdfBeyondAddressSpace(const KdfParameters& parameters, size_t pointerBytes);

// The key parameters in the header of the protected document at `path`;
// false for any other file, or one it cannot read, or parameters out of
// bounds, which the read refuses before any key work.
bool PeekKdfParameters(FileOperations& files, const std::string& path, KdfParameters& parameters);

// Whole MiB, as a header's memory is counted in every message.
uint32_t KdfMemoryMiB(const KdfParameters& parameters);

// "Argon2id with 64 MiB, 3 passes, 1 lane".
std::string KdfParametersText(const KdfParameters& parameters);
