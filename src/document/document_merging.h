// Another device's copy brought into the open document, nothing lost: the
// file on disk when a save finds it changed, and the conflict copies a sync
// tool leaves beside it, offered at each open.
#pragma once
#include "document/store/file_identity.h"
#include "document/store/protected_format.h"

#include <windows.h>

struct AccountDocument;
class DocumentKey;

// What a merge hands the save that follows it.
struct MergedCopy {
    FileIdentity identity = {}; // the copy as it was read
    ProtectedKey key;           // valid when the merged document is saved under it
};

// Merges the file on disk into the open document with the document as last
// read or written for base, and shows the summary. False when nothing was
// merged (the read failed or was cancelled, or the result would be too
// large): each is shown, and the document is as it was.
bool MergeDiskCopy(HWND owner, AccountDocument& document, const DocumentKey& key,
                   MergedCopy& merged);

// Once the document is open: the conflict copies beside it, if any, are
// offered; on Yes each is merged without a base, the summary shown, the
// document saved and the copy renamed NAME.merged.
void OfferConflictCopies(HWND owner, AccountDocument& document, DocumentKey& key);
