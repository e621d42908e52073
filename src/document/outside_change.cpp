/*
 * Takes in a newer version of the open document's file when the user has no unsaved changes. Cheap
 * checks of size and write time come first; only a change not seen before leads to a full read
 * into a separate copy, which then replaces the records, header, identity and, if it brought one,
 * the key.
 */
#include "document/outside_change.h"

#include "document/account_document.h"
#include "document/document_base.h"
#include "document/document_events.h"
#include "document/document_file.h"
#include "document/document_key.h"
#include "win/handles.h"

#include <cstring>

bool TakeOutsideChange(HWND owner, AccountDocument& document, DocumentKey& key,
                       OutsideChangeSeen& seen) {
    const FileIdentity& was = document.diskIdentity;
    // The stored identity describes the file at diskPath, so it says nothing about a document that
    // now has another name.
    if (!document.loaded || !was.known || lstrcmpiA(document.diskPath, document.fileName) != 0)
        return false;
    FileStatus status;
    if (!DocumentFiles().Examine(document.fileName, status) || !status.exists)
        return false;
    if (status.size == was.size && status.writeTime == was.writeTime)
        return false;
    if (seen.known && status.size == seen.size && status.writeTime == seen.writeTime)
        return false;
    // Noted before anything can fail, so a refused password or failed read is not repeated for the
    // same file state.
    seen = {true, status.size, status.writeTime};
    if (document.modified)
        return false;

    OtherCopy copy;
    if (ReadOtherCopy(owner, document, key, document.fileName, true, false, copy) !=
        OtherCopyRead::Read)
        return false;
    // Changed while the password was asked: what is read is still whole,
    // but the document is the user's now.
    if (document.modified)
        return false;
    const uint32_t previous = document.recordCount;
    memcpy(document.records, copy.Records(), copy.count * sizeof(AccountRecord));
    // Clears old records beyond the new end: going from 10 to 7 wipes the last three.
    if (previous > copy.count)
        WipeMemory(document.records + copy.count, (previous - copy.count) * sizeof(AccountRecord));
    document.recordCount = copy.count;
    document.selectedIndex = 0;
    document.sortOrder = kSortNone;
    document.header = copy.header;
    document.textCodePage = copy.textCodePage;
    document.diskIdentity = copy.identity;
    if (copy.key.Valid())
        key.Keep(std::move(copy.key));
    OpenDocumentBase().Keep(document, key);
    NotifyDocumentChanged(owner, document, DocumentChange::Opened);
    return true;
}
