// The program's help file: a topic by context number for the Help buttons,
// and the Help menu's contents, search and help-on-help commands.
#pragma once
#include <windows.h>

// Every topic the program opens by number; the help file must hold each.
enum HelpContext : unsigned {
    kHelpGeneralPage = 100,
    kHelpExplorerPage = 200,
    kHelpAccountEditor = 300,
    kHelpVersionPage = 800,
    kHelpPrintingPage = 900,
    kHelpSecurityPage = 1000,
};
constexpr unsigned kHelpContexts[] = {kHelpGeneralPage, kHelpExplorerPage, kHelpAccountEditor,
                                      kHelpVersionPage, kHelpPrintingPage, kHelpSecurityPage};

// Opens the topic. A missing help file is reported here (kMsgHelpTopicNotFound with
// the file-not-found code) without asking the engine, which would show a
// blocking box of its own and still report success. Returns 1, or 0 after
// the message.
int ShowHelpTopic(HWND window, unsigned context);

// Help menu items 901 (contents), 902 (search with key, or the search dialog
// when key is nullptr) and 903 (how to use help).
void UserHelp(HWND window, int item, const char* key);
