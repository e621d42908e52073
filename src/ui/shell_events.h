// What the layers below the shell tell it: a document changed, the state of
// the commands may have, the tray option changed, and a dialog or box is
// about to open over the splash box. The shell implements the interface once
// and installs it at start-up; before that, and in tests that install none
// or their own, the calls do nothing else.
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

// Installs events (nullptr for none); returns the ones installed before.
ShellEvents* SetShellEvents(ShellEvents* events);
ShellEvents* InstalledShellEvents();

// Each tells the installed events, if any.
void RefreshCommandState(HWND mainWindow);
void FollowTrayOption(HWND mainWindow, int taskTray);
void CloseSplash();
