// Every command of the main window in one row: what runs it, when it may run,
// whether its menu item is checked and where its toolbar button sits. The
// menu, the toolbar and the guard in front of every WM_COMMAND read the same
// row, so a command cannot be offered in one place and refused in another.
// A new command needs its id, its menu line, its row here and its handler.
#pragma once
#include "document/account_document.h"
#include "resources/resource_ids.h"

#include <cstddef>
#include <iterator>

// What the rules look at: the document, the settings and the account list.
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

// The window's side implements one handler per command. The table names them
// as pointers to members, which needs no definition: the rules build and are
// tested without the window.
class CommandHandlers {
  public:
    virtual int New() = 0;
    virtual int Open() = 0;
    virtual int Close() = 0;
    virtual int Properties() = 0;
    virtual int Save() = 0;
    virtual int SaveAs() = 0;
    virtual int PrinterFont() = 0;
    virtual int PageSetup() = 0;
    virtual int PrinterSetup() = 0;
    virtual int Print() = 0;
    virtual int FilePassword() = 0;
    virtual int Options() = 0;
    virtual int Exit() = 0;
    virtual int CopyPassword() = 0;
    virtual int AddAccount() = 0;
    virtual int EditAccount() = 0;
    virtual int DeleteAccount() = 0;
    virtual int ReadOnly() = 0;
    virtual int VisitUrl() = 0;
    virtual int SortByName() = 0;
    virtual int SortByLogin() = 0;
    virtual int SortByPassword() = 0;
    virtual int Minimize() = 0;
    virtual int TopMost() = 0;
    virtual int HelpContents() = 0;
    virtual int HelpSearch() = 0;
    virtual int HelpOnHelp() = 0;
    virtual int Setup() = 0;
    virtual int WebSite() = 0;
    virtual int About() = 0;

  protected:
    ~CommandHandlers() = default;
};

// A document command reaching a locked document opens it again instead.
enum class CommandUse { Window, Document };

struct ToolbarButton {
    int image;        // in bitmap IDB_TOOLBAR, which is also the button order; -1 for none
    bool startsGroup; // a separator comes before it
};

struct CommandRow {
    unsigned id;
    int (CommandHandlers::*run)();
    CommandUse use;
    bool (*usable)(const MenuSnapshot&);
    bool (*checked)(const MenuSnapshot&);
    ToolbarButton button;
};

namespace command_rules {

constexpr bool Always(const MenuSnapshot&) {
    return true;
}
constexpr bool Never(const MenuSnapshot&) {
    return false;
}
constexpr bool Loaded(const MenuSnapshot& s) {
    return s.loaded;
}
constexpr bool Writable(const MenuSnapshot& s) {
    return s.loaded && !s.readOnly;
}
// Saving what is on disk already would only rewrite it.
constexpr bool Savable(const MenuSnapshot& s) {
    return Writable(s) && s.modified;
}
constexpr bool PasswordChangeable(const MenuSnapshot& s) {
    return Writable(s) && !s.modified;
}
constexpr bool Addable(const MenuSnapshot& s) {
    return Writable(s) && s.recordCount < kMaxRecords;
}
constexpr bool SelectedWritable(const MenuSnapshot& s) {
    return Writable(s) && s.selected;
}
// Copying and visiting only read the account, so read-only does not matter.
constexpr bool PasswordToCopy(const MenuSnapshot& s) {
    return s.loaded && s.selected && s.selectedHasPassword;
}
constexpr bool WebSiteToVisit(const MenuSnapshot& s) {
    return s.loaded && s.selected && s.selectedHasWebSite;
}
constexpr bool Sortable(const MenuSnapshot& s) {
    return Writable(s) && s.recordCount >= 2;
}
constexpr bool ReadOnlyTicked(const MenuSnapshot& s) {
    return s.loaded && s.readOnly;
}
template <int order> constexpr bool SortedBy(const MenuSnapshot& s) {
    return Writable(s) && s.sortOrder == order;
}
constexpr bool TopMostTicked(const MenuSnapshot& s) {
    return s.topMost;
}

} // namespace command_rules

constexpr ToolbarButton kNoButton = {-1, false};

// In the order the menu is brought up to date.
inline constexpr CommandRow kCommandTable[] = {
    // clang-format off
    {IDM_NEW,            &CommandHandlers::New,            CommandUse::Document, command_rules::Always,             command_rules::Never,                       {0, true}},
    {IDM_OPEN,           &CommandHandlers::Open,           CommandUse::Document, command_rules::Always,             command_rules::Never,                       {1, true}},
    {IDM_CLOSE,          &CommandHandlers::Close,          CommandUse::Document, command_rules::Loaded,             command_rules::Never,                       kNoButton},
    {IDM_PROPERTIES,     &CommandHandlers::Properties,     CommandUse::Document, command_rules::Loaded,             command_rules::Never,                       {4, false}},
    {IDM_SAVE,           &CommandHandlers::Save,           CommandUse::Document, command_rules::Savable,            command_rules::Never,                       {2, false}},
    {IDM_SAVE_AS,        &CommandHandlers::SaveAs,         CommandUse::Document, command_rules::Loaded,             command_rules::Never,                       kNoButton},
    {IDM_PRINTER_FONT,   &CommandHandlers::PrinterFont,    CommandUse::Window,   command_rules::Always,             command_rules::Never,                       kNoButton},
    {IDM_PAGE_SETUP,     &CommandHandlers::PageSetup,      CommandUse::Window,   command_rules::Always,             command_rules::Never,                       kNoButton},
    {IDM_PRINTER_SETUP,  &CommandHandlers::PrinterSetup,   CommandUse::Window,   command_rules::Always,             command_rules::Never,                       kNoButton},
    {IDM_PRINT,          &CommandHandlers::Print,          CommandUse::Document, command_rules::Loaded,             command_rules::Never,                       {3, true}},
    {IDM_FILE_PASSWORD,  &CommandHandlers::FilePassword,   CommandUse::Document, command_rules::PasswordChangeable, command_rules::Never,                       kNoButton},
    {IDM_OPTIONS,        &CommandHandlers::Options,        CommandUse::Window,   command_rules::Always,             command_rules::Never,                       {10, true}},
    {IDM_EXIT,           &CommandHandlers::Exit,           CommandUse::Window,   command_rules::Always,             command_rules::Never,                       kNoButton},
    {IDM_COPY_PASSWORD,  &CommandHandlers::CopyPassword,   CommandUse::Document, command_rules::PasswordToCopy,     command_rules::Never,                       {5, true}},
    {IDM_ADD_ACCOUNT,    &CommandHandlers::AddAccount,     CommandUse::Document, command_rules::Addable,            command_rules::Never,                       {7, true}},
    {IDM_EDIT_ACCOUNT,   &CommandHandlers::EditAccount,    CommandUse::Document, command_rules::SelectedWritable,   command_rules::Never,                       {8, false}},
    {IDM_DELETE_ACCOUNT, &CommandHandlers::DeleteAccount,  CommandUse::Document, command_rules::SelectedWritable,   command_rules::Never,                       {9, true}},
    {IDM_READ_ONLY,      &CommandHandlers::ReadOnly,       CommandUse::Document, command_rules::Loaded,             command_rules::ReadOnlyTicked,              kNoButton},
    {IDM_VISIT_URL,      &CommandHandlers::VisitUrl,       CommandUse::Document, command_rules::WebSiteToVisit,     command_rules::Never,                       {6, false}},
    {IDM_SORT_ACCOUNT,   &CommandHandlers::SortByName,     CommandUse::Document, command_rules::Sortable,           command_rules::SortedBy<kSortByAccountName>, kNoButton},
    {IDM_SORT_USER_NAME, &CommandHandlers::SortByLogin,    CommandUse::Document, command_rules::Sortable,           command_rules::SortedBy<kSortByLoginName>,   kNoButton},
    {IDM_SORT_PASSWORD,  &CommandHandlers::SortByPassword, CommandUse::Document, command_rules::Sortable,           command_rules::SortedBy<kSortByPassword>,    kNoButton},
    {IDM_MINIMIZE,       &CommandHandlers::Minimize,       CommandUse::Window,   command_rules::Always,             command_rules::Never,                       kNoButton},
    {IDM_TOP_MOST,       &CommandHandlers::TopMost,        CommandUse::Window,   command_rules::Always,             command_rules::TopMostTicked,               kNoButton},
    {IDM_HELP_CONTENTS,  &CommandHandlers::HelpContents,   CommandUse::Window,   command_rules::Always,             command_rules::Never,                       {11, true}},
    {IDM_HELP_SEARCH,    &CommandHandlers::HelpSearch,     CommandUse::Window,   command_rules::Always,             command_rules::Never,                       kNoButton},
    {IDM_HELP_ON_HELP,   &CommandHandlers::HelpOnHelp,     CommandUse::Window,   command_rules::Always,             command_rules::Never,                       kNoButton},
    {IDM_SETUP,          &CommandHandlers::Setup,          CommandUse::Window,   command_rules::Always,             command_rules::Never,                       kNoButton},
    {IDM_WEB_SITE,       &CommandHandlers::WebSite,        CommandUse::Window,   command_rules::Always,             command_rules::Never,                       kNoButton},
    {IDM_ABOUT,          &CommandHandlers::About,          CommandUse::Window,   command_rules::Always,             command_rules::Never,                       {12, false}},
    // clang-format on
};

constexpr std::size_t kCommandCount = std::size(kCommandTable);

// The row of a command; none for a number that is no command of the table.
const CommandRow* FindCommand(unsigned id);
// Whether command id may run now; a number outside the table may.
bool CommandUsable(unsigned id, const MenuSnapshot& snapshot);
