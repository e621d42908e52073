#include "document/account_document.h"
#include "document/document_events.h"
#include "document/document_file.h"
#include "document/file_commands.h"
#include "ui/message_boxes.h"

#include <cstring>

namespace {

// Changes are never dropped without the user's word: AutoSave saves them,
// otherwise the user is asked (Yes saves, No drops). A read-only document
// is never saved. Returns 0 when a save failed and the document stays open.
int SaveIfModified(HWND mainWindow, AccountDocument& document) {
    if (!document.Loaded || document.ReadOnly || !document.Modified)
        return 1;
    if (!document.AutoSave &&
        !QuestionBoxText(mainWindow, 1, "File Modified",
                         "File: '%s'\r\rThis document has been modified or edited.\r"
                         "Do you want to save the changes before closing?",
                         document.FileName))
        return 1;
    return WriteDocument(mainWindow, document);
}

} // namespace

int CloseDocument(HWND mainWindow, AccountDocument& document) {
    if (!SaveIfModified(mainWindow, document))
        return 0;
    SecureZeroMemory(document.Records, sizeof document.Records);
    document.FileHandle = nullptr;
    document.SelectedIndex = 0;
    document.RecordCount = 0;
    document.Loaded = 0;
    document.Modified = 0;
    document.ReadOnly = 0;
    document.SortOrder = 0;
    NotifyDocumentChanged(mainWindow, document, DocumentChange::Closed);
    return 1;
}
