#include "app/command_table.h"

const CommandRow* FindCommand(unsigned id) {
    for (const CommandRow& row : kCommandTable) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

bool CommandUsable(unsigned id, const MenuSnapshot& snapshot) {
    const CommandRow* row = FindCommand(id);
    return !row || row->usable(snapshot);
}
