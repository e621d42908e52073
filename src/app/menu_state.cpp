/*
 * Turns a snapshot into one row per command: the command, whether it is enabled, whether it is
 * checked and whether the toolbar has it. No window is touched here. What depends on the document
 * is tied to loaded, so fields left over from a closed document neither enable nor check anything.
 */
#include "app/menu_state.h"

#include "document/account_document.h"
#include "resources/resource_ids.h"

MenuStates ComputeMenuStates(const MenuSnapshot& s) {
    const bool loaded = s.loaded;
    const bool writable = loaded && !s.readOnly;
    const bool editSelected = writable && s.selected;
    const bool sortable = writable && s.recordCount >= 2;
    // The rows must match kMenuCommandCount: too many do not compile, but too few leave zeroed
    // rows at the end, which would be applied as command 0.
    return MenuStates{{
        {IDM_NEW, true, false, true},
        {IDM_OPEN, true, false, true},
        {IDM_CLOSE, loaded, false, false},
        {IDM_PROPERTIES, loaded, false, true},
        {IDM_SAVE, writable && s.modified, false, true},
        {IDM_SAVE_AS, loaded, false, false},
        {IDM_PRINTER_FONT, true, false, false},
        {IDM_PAGE_SETUP, true, false, false},
        {IDM_PRINTER_SETUP, true, false, false},
        {IDM_PRINT, loaded, false, true},
        {IDM_FILE_PASSWORD, writable && !s.modified, false, false},
        {IDM_OPTIONS, true, false, true},
        {IDM_EXIT, true, false, false},
        // Copying and visiting only read the account, so read-only does not matter.
        {IDM_COPY_PASSWORD, loaded && s.selected && s.selectedHasPassword, false, true},
        {IDM_ADD_ACCOUNT, writable && s.recordCount < MaxRecords, false, true},
        {IDM_EDIT_ACCOUNT, editSelected, false, true},
        {IDM_DELETE_ACCOUNT, editSelected, false, true},
        {IDM_READ_ONLY, loaded, loaded && s.readOnly, false},
        {IDM_VISIT_URL, loaded && s.selected && s.selectedHasWebSite, false, true},
        {IDM_SORT_ACCOUNT, sortable, writable && s.sortOrder == kSortByAccountName, false},
        {IDM_SORT_USER_NAME, sortable, writable && s.sortOrder == kSortByLoginName, false},
        {IDM_SORT_PASSWORD, sortable, writable && s.sortOrder == kSortByPassword, false},
        {IDM_MINIMIZE, true, false, false},
        {IDM_TOP_MOST, true, s.topMost, false},
        {IDM_HELP_CONTENTS, true, false, true},
        {IDM_HELP_SEARCH, true, false, false},
        {IDM_HELP_ON_HELP, true, false, false},
        {IDM_SETUP, true, false, false},
        {IDM_WEB_SITE, true, false, false},
        {IDM_ABOUT, true, false, true},
    }};
}

int SelectedRecordIndex(int listSelection, unsigned recordCount) {
    // With 3 records, selections 1 to 3 give 0 to 2, while -1, 0 and 4 give -1. Testing for less
    // than 1 first keeps a negative value from becoming a huge unsigned one.
    if (listSelection < 1 || static_cast<unsigned>(listSelection) > recordCount)
        return -1;
    return listSelection - 1;
}
