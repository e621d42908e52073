// Options tests run the real sheet in this process with a settings root of
// their own; shortcut tests also point the user's shell folders at a
// folder inside the prefix, so that nothing lands in the host's home.
#pragma once
#include "wine/support/settings_fixture.h"
#include "wine/support/dialog_driver.h"
#include "wine/support/temp_folder.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

extern const char kSheetCaption[];

// The sheet as a driver step sees it.
HWND CurrentPage(const DialogView& sheet);
int CurrentPageIndex(const DialogView& sheet);
std::vector<std::string> TabCaptions(const DialogView& sheet);
void SelectPage(const DialogView& sheet, int index);
bool Ticked(HWND page, int box);
// Ticks or clears an automatic check box the way a click does.
void SetTicked(HWND page, int box, bool on);

class OptionsTest : public SettingsTest {
  protected:
    OptionsTest();
    ~OptionsTest() override;
};

// "Programs", "Desktop" and "Startup" of both shell-folder tables point into
// a temporary folder while this lives, and are put back afterwards.
class PrefixShellFolders {
  public:
    PrefixShellFolders();
    ~PrefixShellFolders();
    PrefixShellFolders(const PrefixShellFolders&) = delete;
    PrefixShellFolders& operator=(const PrefixShellFolders&) = delete;

    // The folder a place's shortcut goes to, ending in a backslash.
    std::string Folder(const char* value) const;
    // Sets one "Shell Folders" value as it is, or removes it (nullptr).
    void Point(const char* value, const char* folder);

  private:
    TempFolder root_;
    std::map<std::string, RawValue> saved_;
};

class ShortcutTest : public OptionsTest {
  protected:
    PrefixShellFolders folders_;
};

// A shortcut file as IShellLinkA reads it back.
struct LinkContents {
    bool loaded;
    std::string target;
    std::string description;
};
LinkContents ReadLink(const std::string& path);
