// Another device's change of the open document, noticed before the user
// saves: an unmodified document is read again quietly. The look is light
// (the file's size and write time, nothing read) so that it can run often.
#pragma once
#include "document/store/file_identity.h"

#include <windows.h>

struct AccountDocument;
class DocumentKey;

// The file's entry as last looked at, so that a change that could not be
// taken in is not tried again until the file changes once more.
struct OutsideChangeSeen {
    bool known = false;
    uint64_t size = 0;
    uint64_t writeTime = 0;
};

// When the document is unmodified and its file has changed since it was read
// or written, it is read again with the kept key or digest; a password
// changed there is asked first. A failed read, a vanished file or unsaved
// changes show nothing: the next save asks as before. True when read again.
bool TakeOutsideChange(HWND owner, AccountDocument& document, DocumentKey& key,
                       OutsideChangeSeen& seen);
