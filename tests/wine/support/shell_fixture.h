// A real main window in the test process, created the way start-up creates
// it, with known settings and an empty document.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct AccountRecord;

// Runs this thread's messages for ms milliseconds.
void Pump(unsigned ms);
// Removes a pending quit message; true when there was one.
bool TakeQuit();
std::string WindowText(HWND window);
// One entry of a drop-down list, however long.
std::string ListEntryText(HWND list, LRESULT entry);
// Whether the shell holds the main window's tray icon.
bool TrayIconExists(HWND window);

// Starts the command line and pumps this thread's messages until it ends,
// since what it starts may talk to our windows. Returns false (after a test
// failure) when it cannot start or has not ended within timeoutMs, when it
// is terminated; *exitCode is its exit code. A desktop name starts it on
// that desktop, which Wine makes at the size its Desktops key gives the name.
bool RunPumping(std::string command, DWORD timeoutMs, DWORD* exitCode,
                const char* desktop = nullptr);

// Records the WM_COMMAND numbers that reach one window while it lives.
class CommandLog {
  public:
    explicit CommandLog(HWND window);
    ~CommandLog();
    CommandLog(const CommandLog&) = delete;
    CommandLog& operator=(const CommandLog&) = delete;
    const std::vector<unsigned>& Commands() const { return commands_; }

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    HHOOK hook_;
    HWND window_;
    std::vector<unsigned> commands_;
};

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window (CreateMainWindow) with the current ProgramSettings.options.
    HWND Create(int showState = SW_SHOWNORMAL);
    // Destroys it if it is still there, dropping unsaved changes, and takes
    // the quit message it posts.
    void Destroy();

    // A loaded document with these accounts, listed as the document code
    // lists them; selects list entry selection.
    void LoadAccounts(const std::vector<AccountRecord>& records, int selection);
    void Select(int entry);

    HWND Item(int id) const { return GetDlgItem(window_, id); }
    UINT MenuState(unsigned command) const;
    LRESULT ButtonState(unsigned command) const;

    HWND window_ = nullptr;
};

AccountRecord Account(const char* name, const char* login, const char* password, const char* site);
