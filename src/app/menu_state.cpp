#include "app/menu_state.h"

MenuStates ComputeMenuStates(const MenuSnapshot& s) {
    MenuStates states{};
    for (std::size_t i = 0; i < kCommandCount; ++i) {
        const CommandRow& row = kCommandTable[i];
        states[i] = CommandState{row.id, row.usable(s), row.checked(s), row.button.image >= 0};
    }
    return states;
}

int SelectedRecordIndex(int listSelection, unsigned recordCount) {
    // With 3 records, selections 1 to 3 give 0 to 2, while -1, 0 and 4 give -1. Testing for less
    // than 1 first keeps a negative value from becoming a huge unsigned one.
    if (listSelection < 1 || static_cast<unsigned>(listSelection) > recordCount)
        return -1;
    return listSelection - 1;
}
