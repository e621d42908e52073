/*
 * Checks how a snapshot of the document, its selection and its settings decides which menu
 * commands are enabled, checked and shown on the toolbar. The tests build a MenuSnapshot, pass it
 * to ComputeMenuStates and reduce the answer to sets of command numbers. Comparing whole sets
 * catches a command that is wrongly on as well as one that is wrongly off. The expected sets grow
 * from the commands that need no document, through those that any open document adds, to the ones
 * each case names. The mapping from list position to record index is tested separately at the end.
 */
#include "app/menu_state.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A missing command fails the test but does not stop it, so a reference still has to be returned;
// the first state serves, which requires a list that is not empty.
const CommandState& Find(const MenuStates& states, unsigned command) {
    for (const CommandState& s : states) {
        if (s.command == command)
            return s;
    }
    ADD_FAILURE() << "no state for " << command;
    return states[0];
}

std::set<unsigned> Enabled(const MenuStates& states) {
    std::set<unsigned> out;
    for (const CommandState& s : states) {
        if (s.enabled)
            out.insert(s.command);
    }
    return out;
}

std::set<unsigned> Checked(const MenuStates& states) {
    std::set<unsigned> out;
    for (const CommandState& s : states) {
        if (s.checked)
            out.insert(s.command);
    }
    return out;
}

// Fields not set here keep the defaults of MenuSnapshot; the cases below rely on these meaning
// writable, unmodified and nothing selected.
MenuSnapshot Document(unsigned records) {
    MenuSnapshot s;
    s.loaded = true;
    s.recordCount = records;
    return s;
}

// These fifteen stay enabled in every case below, even with no document loaded.
const std::set<unsigned> kAlways = {
    IDM_NEW,         IDM_OPEN,         IDM_PRINTER_FONT, IDM_PAGE_SETUP, IDM_PRINTER_SETUP,
    IDM_OPTIONS,     IDM_EXIT,         IDM_MINIMIZE,     IDM_TOP_MOST,   IDM_HELP_CONTENTS,
    IDM_HELP_SEARCH, IDM_HELP_ON_HELP, IDM_SETUP,        IDM_WEB_SITE,   IDM_ABOUT};

// The base is taken by value, so the shared sets are extended in a copy and stay as they were.
std::set<unsigned> With(std::set<unsigned> base, std::initializer_list<unsigned> more) {
    base.insert(more);
    return base;
}

} // namespace

TEST(MenuState, CoversEveryMenuCommandOnceWithTheToolbarButtons) {
    MenuStates states = ComputeMenuStates(MenuSnapshot{});
    std::set<unsigned> commands, buttons;
    for (const CommandState& s : states) {
        // The insertion reports false for a command already present, so a command listed twice
        // fails here even if the total still came to 30.
        EXPECT_TRUE(commands.insert(s.command).second) << s.command;
        if (s.onToolbar)
            buttons.insert(s.command);
    }
    EXPECT_EQ(commands.size(), 30u);
    EXPECT_EQ(buttons, (std::set<unsigned>{IDM_NEW, IDM_OPEN, IDM_SAVE, IDM_PRINT, IDM_PROPERTIES,
                                           IDM_COPY_PASSWORD, IDM_VISIT_URL, IDM_ADD_ACCOUNT,
                                           IDM_EDIT_ACCOUNT, IDM_DELETE_ACCOUNT, IDM_OPTIONS,
                                           IDM_HELP_CONTENTS, IDM_ABOUT}));
}

TEST(MenuState, FollowsTheDocumentAndTheSelection) {
    // These helpers change a copy of the snapshot and return it, so they can be nested to combine
    // conditions.
    auto selected = [](MenuSnapshot s, bool password, bool site) {
        s.selected = true;
        s.selectedHasPassword = password;
        s.selectedHasWebSite = site;
        return s;
    };
    auto readOnly = [](MenuSnapshot s) {
        s.readOnly = true;
        return s;
    };
    auto modified = [](MenuSnapshot s) {
        s.modified = true;
        return s;
    };
    auto sorted = [](MenuSnapshot s, int order) {
        s.sortOrder = order;
        return s;
    };
    const std::set<unsigned> loadedBase =
        With(kAlways, {IDM_CLOSE, IDM_PROPERTIES, IDM_SAVE_AS, IDM_PRINT, IDM_READ_ONLY});

    // The cases pin down the limits. Sorting needs at least two records, and adding stops at 1024,
    // so 1023 still allows it. A modified document offers saving but not the file password; an
    // unmodified one the reverse. Copying a password or visiting a site needs a selected account
    // with that field filled. Read-only keeps those two but drops saving, the file password,
    // editing and sorting, and the sort order then shows no check mark even when one is set.
    struct Case {
        const char* name;
        MenuSnapshot snapshot;
        std::set<unsigned> enabled;
        std::set<unsigned> checked;
    } cases[] = {
        {"no document", MenuSnapshot{}, kAlways, {}},
        // A stale selection or sort order means nothing without a document.
        {"no document, stale state", selected(sorted(MenuSnapshot{}, 1), true, true), kAlways, {}},
        {"empty writable document",
         Document(0),
         With(loadedBase, {IDM_FILE_PASSWORD, IDM_ADD_ACCOUNT}),
         {}},
        {"modified writable document",
         modified(Document(3)),
         With(loadedBase,
              {IDM_SAVE, IDM_ADD_ACCOUNT, IDM_SORT_ACCOUNT, IDM_SORT_USER_NAME, IDM_SORT_PASSWORD}),
         {}},
        {"one account cannot be sorted",
         selected(Document(1), true, true),
         With(loadedBase, {IDM_FILE_PASSWORD, IDM_ADD_ACCOUNT, IDM_EDIT_ACCOUNT, IDM_DELETE_ACCOUNT,
                           IDM_COPY_PASSWORD, IDM_VISIT_URL}),
         {}},
        {"full document",
         Document(1024),
         With(loadedBase,
              {IDM_FILE_PASSWORD, IDM_SORT_ACCOUNT, IDM_SORT_USER_NAME, IDM_SORT_PASSWORD}),
         {}},
        {"one below full",
         Document(1023),
         With(loadedBase, {IDM_FILE_PASSWORD, IDM_ADD_ACCOUNT, IDM_SORT_ACCOUNT, IDM_SORT_USER_NAME,
                           IDM_SORT_PASSWORD}),
         {}},
        {"selected account without password",
         sorted(selected(Document(2), false, true), 2),
         With(loadedBase, {IDM_FILE_PASSWORD, IDM_ADD_ACCOUNT, IDM_EDIT_ACCOUNT, IDM_DELETE_ACCOUNT,
                           IDM_VISIT_URL, IDM_SORT_ACCOUNT, IDM_SORT_USER_NAME, IDM_SORT_PASSWORD}),
         {IDM_SORT_USER_NAME}},
        {"read-only, sorted, selected",
         sorted(readOnly(modified(selected(Document(5), true, true))), 3),
         With(loadedBase, {IDM_COPY_PASSWORD, IDM_VISIT_URL}),
         {IDM_READ_ONLY}},
        {"read-only, nothing selected", readOnly(Document(5)), loadedBase, {IDM_READ_ONLY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuStates states = ComputeMenuStates(c.snapshot);
        EXPECT_EQ(Enabled(states), c.enabled);
        EXPECT_EQ(Checked(states), c.checked);
    }
}

TEST(MenuState, ChecksTheSortOrderAndTopMost) {
    // Orders 0 and 4 lie just outside the three valid ones and must leave all three sort commands
    // unchecked.
    for (int order = 0; order <= 4; ++order) {
        SCOPED_TRACE(order);
        MenuSnapshot s = Document(4);
        s.sortOrder = order;
        MenuStates states = ComputeMenuStates(s);
        EXPECT_EQ(Find(states, IDM_SORT_ACCOUNT).checked, order == 1);
        EXPECT_EQ(Find(states, IDM_SORT_USER_NAME).checked, order == 2);
        EXPECT_EQ(Find(states, IDM_SORT_PASSWORD).checked, order == 3);
    }
    // No document is loaded here: unlike the sort order, the top-most mark does not depend on one.
    MenuSnapshot s;
    s.topMost = true;
    EXPECT_EQ(Checked(ComputeMenuStates(s)), std::set<unsigned>{IDM_TOP_MOST});
}

TEST(MenuState, SelectionMapsToARecordOnlyInsideTheTable) {
    // List positions count from 1 and record indexes from 0, so position 3 of 3 is record 2.
    // Position 0, a missing selection (-1) and positions past the last record all give -1, which
    // protects a caller from a selection left over from a longer table.
    struct Case {
        int list;
        unsigned records;
        int record;
    } cases[] = {{-1, 3, -1}, {0, 3, -1}, {1, 3, 0}, {3, 3, 2}, {4, 3, -1}, {1, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << " of " << c.records);
        EXPECT_EQ(SelectedRecordIndex(c.list, c.records), c.record);
    }
}
