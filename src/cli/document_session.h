// A document opened once for many commands (cofferly-cli open): what reads
// it again, and never the password. A protected document's derived key in
// its locked, wiped page; a classic one's password digest, which is all its
// header keeps too.
#pragma once
#include "document/store/document_read.h"
#include "document/store/protected_format.h"

#include <cstdint>
#include <string>

struct DocumentSession {
    std::string path;
    DocumentKind kind = DocumentKind::Classic;
    uint32_t digest = 0;
    ProtectedKey key;
    uint32_t codePage = 0;
};
