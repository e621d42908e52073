// Which menu items and toolbar buttons are usable at a given moment. The rules
// depend only on a snapshot of the document, the settings and the account
// list, so the same function serves the menu, the toolbar and the tests.
#pragma once
#include <array>

struct MenuSnapshot {
    bool loaded = false;
    bool modified = false;
    bool readOnly = false;
    unsigned recordCount = 0;
    int sortOrder = 0;     // a SortOrderNumber (document/account_document.h)
    bool selected = false; // an account (not "No Selection") is picked
    bool selectedHasPassword = false;
    bool selectedHasWebSite = false;
    bool topMost = false;
};

struct CommandState {
    unsigned command;
    bool enabled;
    bool checked;
    bool onToolbar; // the toolbar has a button for this command
};

enum : int { kMenuCommandCount = 30 };
using MenuStates = std::array<CommandState, kMenuCommandCount>;

// Every item of the menu, in the order it is applied.
MenuStates ComputeMenuStates(const MenuSnapshot& snapshot);

// The record shown for a list selection: list entry 0 is "No Selection", -1
// means nothing is selected. Returns the record index, or -1 for none.
int SelectedRecordIndex(int listSelection, unsigned recordCount);
