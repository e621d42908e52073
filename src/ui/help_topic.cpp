#include "ui/help_topic.h"

#include "resources/resource_ids.h"
#include "ui/help_viewer.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "win/app_values.h"
#include "win/file_checks.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <string>

namespace {

bool HelpFileThere() {
    return App.helpPath[0] != '\0' && FileExists(App.helpPath);
}

bool GuideThere() {
    return App.guidePath[0] != '\0' && FileExists(App.guidePath);
}

bool UnderWine() {
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// Reads the real version: the manifest names every Windows up to 11.
bool WinHelpChosen() {
    return UseWinHelp(App.helpViewer, UnderWine(), LOBYTE(LOWORD(GetVersion())));
}

// Opens the guide in the user's browser at the context's anchor (0: its
// start). The browser gets the address itself: the shell, given a file:
// address, opens the file and drops the anchor (Wine fails on it with 2).
// Returns 0 or the system's error code.
int OpenGuide(HWND window, unsigned context) {
    const std::string address = GuideAddress(App.guidePath, context);
    char browser[MAX_PATH] = "";
    DWORD size = sizeof browser;
    HINSTANCE result;
    if (SUCCEEDED(AssocQueryStringA(0, ASSOCSTR_EXECUTABLE, "http", "open", browser, &size)))
        result = ShellExecuteA(window, nullptr, browser, ("\"" + address + "\"").c_str(), nullptr,
                               SW_SHOWNORMAL);
    else
        result = ShellExecuteA(window, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    INT_PTR code = reinterpret_cast<INT_PTR>(result);
    return code > 32 ? 0 : int(code == 0 ? ERROR_NOT_ENOUGH_MEMORY : code);
}

int ShowGuideTopic(HWND window, unsigned context) {
    int error = GuideThere() ? OpenGuide(window, context) : int(ERROR_FILE_NOT_FOUND);
    if (error == 0)
        return 1;
    return ErrorBox(window, IDS_PRODUCT, kMsgHelpTopicNotFound, context, error);
}

// The Help menu's items without WinHelp: the guide from its start.
void ShowGuide(HWND window) {
    if (GuideThere())
        OpenGuide(window, 0);
    else
        NoticeBox(kMsgFileNotFound, App.guidePath);
}

// The engine's windows belong to the main window; before it exists (the
// setup start) the caller's window stands in.
HWND HelpOwner(HWND window) {
    return App.mainWindow ? App.mainWindow : window;
}

} // namespace

int ShowHelpTopic(HWND window, unsigned context) {
    if (!WinHelpChosen())
        return ShowGuideTopic(window, context);
    if (!HelpFileThere())
        return ErrorBox(window, IDS_PRODUCT, kMsgHelpTopicNotFound, context,
                        int(ERROR_FILE_NOT_FOUND));
    if (WinHelpA(HelpOwner(window), App.helpPath, HELP_CONTEXT, context))
        return 1;
    return ErrorBox(window, IDS_PRODUCT, kMsgHelpTopicNotFound, context, int(GetLastError()));
}

void UserHelp(HWND window, int item, const char* key) {
    const bool known =
        item == IDM_HELP_CONTENTS || item == IDM_HELP_SEARCH || item == IDM_HELP_ON_HELP;
    if (known && !WinHelpChosen())
        return ShowGuide(window);
    switch (item) {
    case IDM_HELP_CONTENTS:
        if (HelpFileThere())
            WinHelpA(window, App.helpPath, HELP_FINDER, 0);
        else
            NoticeBox(kMsgFileNotFound, App.helpPath);
        return;
    case IDM_HELP_SEARCH:
        if (HelpFileThere())
            WinHelpA(window, App.helpPath, HELP_PARTIALKEY,
                     reinterpret_cast<ULONG_PTR>(key ? key : ""));
        else
            NoticeBox(kMsgFileNotFound, App.helpPath);
        return;
    case IDM_HELP_ON_HELP: WinHelpA(window, App.helpPath, HELP_HELPONHELP, 0); return;
    default: NoticeBoxText("UserHelp(item): Invalid help item specified (item:%d)", item); return;
    }
}
