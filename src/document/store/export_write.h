// Any other file the companion writes (an export): the same temporary file,
// flush, read back and rename as a document's write, no backup; a device or
// a pipe is written in place.
#pragma once
#include "document/store/file_operations.h"
#include "document/store/store_fault.h"
#include "document/store/work_memory.h"

#include <cstddef>
#include <string>

StoreFault WriteWholeFile(FileOperations& files, WorkMemory& memory, const std::string& path,
                          const unsigned char* bytes, size_t size);
