// The real main window with a document of known accounts, plus the checks
// every account test ends with: the file written and read back holds exactly
// the records in memory, in order.
#pragma once
#include "wine/support/shell_fixture.h"
#include "wine/support/temp_folder.h"

#include <string>
#include <vector>

class AccountTest : public MainWindowTest {
  protected:
    void SetUp() override;

    // The list's entries after "No Selection".
    std::vector<std::string> ListNames() const;
    int ListSelection() const;
    std::string FieldText(int id) const;
    // A selection as the user makes it: the list's notification through the
    // window's command handling.
    void UserSelects(int entry);
    void Command(unsigned command);
    // Writes the document, reads it back and compares every byte of every
    // record with what memory held before.
    void ExpectSavedAndReadBack();

    TempFolder folder_;
};

std::string Repeat(char c, size_t count);
// The clipboard's CF_TEXT, as another program would read it.
std::string ClipboardText();
