// The file commands on the real main window, with scripted answers for the
// common file dialogs, the password dialogs and the boxes they show.
#pragma once
#include "wine/support/shell_fixture.h"
#include "wine/support/dialog_driver.h"
#include "wine/support/temp_folder.h"

#include <string>

// The file-name field of the explorer-style dialogs: Wine 8 makes it the
// edit inside combo box cmb13 (0x47C), Windows an edit edt1 (0x480).
HWND FileNameField(const DialogView& dialog);
std::string FileNameText(const DialogView& dialog);
void TypeFileName(const DialogView& dialog, const std::string& path);
extern const char kOpenCaption[];
extern const char kSaveCaption[];

class FileCommandsTest : public MainWindowTest {
  protected:
    void SetUp() override;

    // Sends the command as the menu would.
    void Command(unsigned command);
    // A loaded, clean document of count accounts in the file, written there.
    void OpenWritten(const std::string& path, uint32_t count, const char* password);

    // Types the path into the dialog's file-name field and presses OK.
    void ExpectFileDialog(const char* caption, const std::string& path);
    void ExpectCancel(const std::string& caption);
    void ExpectEnterPassword(const std::string& password);
    void ExpectSetPassword(const std::string& password);
    // The next box with this caption: its text kept in *text, button pressed.
    void ExpectBox(const std::string& caption, int button, std::string* text = nullptr);

    std::string ListEntries() const; // "No Selection|A|B", the list's entries
    bool ListEnabled() const;

    TempFolder folder_;
    DialogDriver driver_;
};

// The file's header fields and size, as a test compares them.
struct FileFacts {
    size_t size;
    uint32_t signature;
    uint16_t major, minor;
    uint32_t digest, count;
};
FileFacts ReadFacts(const std::string& path);
