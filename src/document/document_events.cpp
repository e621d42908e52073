/*
 * Holds one hook for the process and passes each change on to it at once, in the caller's own
 * call.
 */
#include "document/document_events.h"

namespace {
DocumentChangedHook documentChangedHook = nullptr;
} // namespace

void SetDocumentChangedHook(DocumentChangedHook hook) {
    documentChangedHook = hook;
}

void NotifyDocumentChanged(HWND mainWindow, const AccountDocument& document,
                           DocumentChange change) {
    if (documentChangedHook)
        documentChangedHook(mainWindow, document, change);
}
