/*
 * Passes a document change on to the main window's shell events, or does nothing without them.
 */
#include "document/document_events.h"

#include "ui/shell_events.h"

void NotifyDocumentChanged(HWND mainWindow, const AccountDocument& document,
                           DocumentChange change) {
    if (ShellEvents* events = ShellEventsOf(mainWindow))
        events->DocumentChanged(mainWindow, document, change);
}
