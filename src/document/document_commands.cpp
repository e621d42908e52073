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

void ClearRecords(AccountDocument& document) {
    WipeMemory(document.Records, sizeof document.Records);
    OpenDocumentBase().Wipe();
    document.SelectedIndex = 0;
    document.RecordCount = 0;
    document.Loaded = 0;
    document.Modified = 0;
    document.ReadOnly = 0;
    document.SortOrder = kSortNone;
    document.DiskIdentity = FileIdentity{};
}

} // namespace

int SaveIfModified(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                   DialogPositions& places) {
    if (!document.Loaded || document.ReadOnly || !document.Modified)
        return 1;
    if (document.AutoSave)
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
    UndoUnlessDone undo(document, kPartName);
    char proposed[kFormatBufferSize];
    if (!FormatString(proposed, IDS_NEW_NAME, PathFolder(document.FileName).c_str(),
                      ++newDocuments))
        return 0;
    BoundedCopy(document.FileName, sizeof document.FileName, proposed);
    ClearRecords(document);
    key.Clear();
    memset(&document.Header, 0, sizeof document.Header);
    document.AutoSave = settings.AutoSave;
    document.StrongProtection = settings.StrongProtection;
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
    BoundedCopy(chosen, sizeof chosen, document.FileName);
    int readOnly = document.ReadOnly;
    if (AskOpenFileName(mainWindow, chosen, IDS_FILE_FILTER, IDS_OPEN_CAPTION, &readOnly,
                        places.GetFileDialog)) {
        BoundedCopy(document.FileName, sizeof document.FileName, chosen);
        document.ReadOnly = readOnly;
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
