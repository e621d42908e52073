// New, Open and Close, and the guard that runs before each.
#include "document/account_document.h"
#include "document/document_base.h"
#include "document/document_events.h"
#include "document/document_key.h"
#include "document/document_file.h"
#include "document/failed_command.h"
#include "document/file_commands.h"
#include "document/file_dialogs.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "ui/strings.h"
#include "win/file_paths.h"
#include "win/handles.h"
#include "win/text_ops.h"

#include <cstring>

namespace {

// New1, New2 ... for the life of the process.
int newDocuments = 0;

// The whole array is wiped, not just the first recordCount entries, and the merge base goes with
// it, so no account text stays behind in either. The name, header and key are left to the caller.
void ClearRecords(AccountDocument& document) {
    WipeMemory(document.records, sizeof document.records);
    OpenDocumentBase().Wipe();
    document.selectedIndex = 0;
    document.recordCount = 0;
    document.loaded = 0;
    document.modified = 0;
    document.readOnly = 0;
    document.sortOrder = kSortNone;
    document.diskIdentity = FileIdentity{};
    document.temporariesCleared = 0;
}

} // namespace

// Returns 1 when the caller may replace or close the document and 0 when it must stop, so a failed
// write counts the same as Cancel and the changes stay in memory.
int SaveIfModified(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                   DialogPositions& places) {
    if (!document.loaded || document.readOnly || !document.modified)
        return 1;
    if (document.autoSave)
        return WriteDocument(mainWindow, document, key, places);
    switch (AskSaveChanges(mainWindow, document)) {
    case SaveAnswer::Yes: return WriteDocument(mainWindow, document, key, places);
    case SaveAnswer::No: return 1;
    case SaveAnswer::Cancel: break;
    }
    return 0;
}

int NewDocument(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                const AppSettings& settings, DialogPositions& places) {
    if (!SaveIfModified(mainWindow, document, key, places))
        return 0;
    // Set up after the save, because a write changes the header and flags, and an undo should
    // start from the state the save left.
    UndoUnlessDone undo(document, kPartName);
    char proposed[kFormatBufferSize];
    // The number is used up even if the command is then cancelled: after a cancelled New1 the next
    // proposal is New2.
    if (!FormatString(proposed, IDS_NEW_NAME, PathFolder(document.fileName).c_str(),
                      ++newDocuments))
        return 0;
    BoundedCopy(document.fileName, sizeof document.fileName, proposed);
    ClearRecords(document);
    // WriteDocument falls back on the kept key when it is given no new one, so the old document's
    // key must be gone before the new one is saved.
    key.Clear();
    memset(&document.header, 0, sizeof document.header);
    document.autoSave = settings.autoSave;
    document.strongProtection = settings.strongProtection;
    NotifyDocumentChanged(mainWindow, document, DocumentChange::Reset);
    if (SaveDocumentAs(mainWindow, document, key, places))
        return undo.Done();
    return 0;
}

int OpenDocument(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                 const AppSettings& settings, DialogPositions& places) {
    if (!SaveIfModified(mainWindow, document, key, places))
        return 0;
    UndoUnlessDone undo(document, kPartName | kPartDigest | kPartReadOnly);

    char chosen[kFileNameSize];
    BoundedCopy(chosen, sizeof chosen, document.fileName);
    int readOnly = document.readOnly;
    if (AskOpenFileName(mainWindow, chosen, IDS_FILE_FILTER, IDS_OPEN_CAPTION, &readOnly,
                        places.getFileDialog)) {
        // Name and read-only flag go in before the read, which takes both from the document. The
        // records are not cleared here: a failed read leaves them as they were.
        BoundedCopy(document.fileName, sizeof document.fileName, chosen);
        document.readOnly = readOnly;
        if (ReadDocument(mainWindow, document, key, settings))
            return undo.Done();
    }
    return 0;
}

int CloseDocument(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                  DialogPositions& places) {
    if (!SaveIfModified(mainWindow, document, key, places))
        return 0;
    ClearRecords(document);
    key.Clear();
    NotifyDocumentChanged(mainWindow, document, DocumentChange::Closed);
    return 1;
}
