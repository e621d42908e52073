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
    const FileIdentity& was = document.DiskIdentity;
    if (!document.Loaded || !was.known || lstrcmpiA(document.DiskPath, document.FileName) != 0)
        return false;
    FileStatus status;
    if (!DocumentFiles().Examine(document.FileName, status) || !status.exists)
        return false;
    if (status.size == was.size && status.writeTime == was.writeTime)
        return false;
    if (seen.known && status.size == seen.size && status.writeTime == seen.writeTime)
        return false;
    seen = {true, status.size, status.writeTime};
    if (document.Modified)
        return false;

    OtherCopy copy;
    if (ReadOtherCopy(owner, document, key, document.FileName, true, false, copy) !=
        OtherCopyRead::Read)
        return false;
    // Changed while the password was asked: what is read is still whole,
    // but the document is the user's now.
    if (document.Modified)
        return false;
    const uint32_t previous = document.RecordCount;
    memcpy(document.Records, copy.Records(), copy.count * sizeof(AccountRecord));
    if (previous > copy.count)
        WipeMemory(document.Records + copy.count, (previous - copy.count) * sizeof(AccountRecord));
    document.RecordCount = copy.count;
    document.SelectedIndex = 0;
    document.SortOrder = kSortNone;
    document.Header = copy.header;
    document.TextCodePage = copy.textCodePage;
    document.DiskIdentity = copy.identity;
    if (copy.key.Valid())
        key.Keep(std::move(copy.key));
    OpenDocumentBase().Keep(document, key);
    NotifyDocumentChanged(owner, document, DocumentChange::Opened);
    return true;
}
