// Which menu items and toolbar buttons are usable at a given moment. The rules
// are the command table's and depend only on a snapshot of the document, the
// settings and the account list, so the same function serves the menu, the
// toolbar and the tests.
#pragma once
#include "app/command_table.h"

#include <array>

struct CommandState {
    unsigned command;
    bool enabled;
    bool checked;
    bool onToolbar; // the toolbar has a button for this command
};

using MenuStates = std::array<CommandState, kCommandCount>;

// Every item of the menu, in the order it is applied.
MenuStates ComputeMenuStates(const MenuSnapshot& snapshot);

// The record shown for a list selection: list entry 0 is "No Selection", -1
// means nothing is selected. Returns the record index, or -1 for none.
int SelectedRecordIndex(int listSelection, unsigned recordCount);
