// The document store: the one read and the one write of a document file,
// and the export write, for the window and the companion alike. Each part
// has its own header:
//   file_identity.h  what a file was, its checksum, and the compare with disk
//   document_read.h  the read of a classic or a protected document
//   safe_write.h     the safe-write transaction and the document write
//   export_write.h   any other file the companion writes
//   store_fault.h    what failed, for each front end to say in its words
#pragma once
#include "document/store/document_read.h"
#include "document/store/export_write.h"
#include "document/store/file_identity.h"
#include "document/store/header_in_memory.h"
#include "document/store/safe_write.h"
#include "document/store/store_fault.h"
