#include "document/account_document.h"
#include "document/document_file.h"
#include "document/file_commands.h"
#include "ui/message_boxes.h"

int SaveDocument(HWND mainWindow, AccountDocument& document) {
    // A command can arrive without the menu (another program, a stale
    // accelerator): an empty or read-only document must not replace a file.
    if (!document.Loaded || document.ReadOnly) {
        WarningBeep();
        return 0;
    }
    return WriteDocument(mainWindow, document);
}
