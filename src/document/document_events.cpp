#include "document/document_events.h"

#include "ui/shell_events.h"

void NotifyDocumentChanged(HWND mainWindow, const AccountDocument& document,
                           DocumentChange change) {
    if (ShellEvents* events = InstalledShellEvents())
        events->DocumentChanged(mainWindow, document, change);
}
