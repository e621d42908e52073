// Which documents were protected, remembered for the user in the settings
// (settings/protected_documents.h): a classic file later found in the place
// of one is asked about before it opens, for it opens with any of several
// passwords and may have been put there to learn the user's.
#pragma once
#include "document/store/document_read.h"
#include "document/store/file_identity.h"

#include <windows.h>

// Remembers a document read or written protected.
void RememberProtected(const char* path, const FileIdentity& identity);

// False when a classic document was read where a protected one was, and
// the user does not agree to open it (No is the default). A protected one
// is remembered.
bool AgreeToReadKind(HWND owner, const char* path, DocumentKind kind, const FileIdentity& identity);
