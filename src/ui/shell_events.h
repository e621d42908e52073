// What the layers below the shell tell it: a document changed, the state of
// the commands may have, the tray option changed, and a dialog or box is
// about to open over the splash box. The shell implements the interface once
// and hands it down on its own windows: the main window carries it from its
// creation, the splash box while it is open. A window that carries none (a
// test's, or none yet) hears nothing.
#pragma once
#include <windows.h>

struct AccountDocument;
enum class DocumentChange; // document/document_events.h

class ShellEvents {
  public:
    virtual void DocumentChanged(HWND mainWindow, const AccountDocument& document,
                                 DocumentChange change) = 0;
    virtual void CommandStateChanged(HWND mainWindow) = 0;
    virtual void TrayOptionChanged(HWND mainWindow, int taskTray) = 0;
    virtual void CloseSplash() = 0;

  protected:
    ~ShellEvents() = default;
};

// Lets window carry events (nullptr takes them off, as the window must
// before it is destroyed).
void AttachShellEvents(HWND window, ShellEvents* events);
// The events window carries, or nullptr.
ShellEvents* ShellEventsOf(HWND window);

// Each tells the events the window carries, if any.
void RefreshCommandState(HWND mainWindow);
void FollowTrayOption(HWND mainWindow, int taskTray);
// Tells the first window of this thread that carries events: a box may open
// before the main window exists, or with no owner at all, and still the
// splash must go first.
void CloseSplash();
