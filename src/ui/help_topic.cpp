#include "ui/help_topic.h"

#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "win/app_values.h"
#include "win/file_checks.h"

namespace {

bool HelpFileThere() {
    return App.helpPath[0] != '\0' && FileExists(App.helpPath);
}

// The engine's windows belong to the main window; before it exists (the
// setup start) the caller's window stands in.
HWND HelpOwner(HWND window) {
    return App.mainWindow ? App.mainWindow : window;
}

} // namespace

int ShowHelpTopic(HWND window, unsigned context) {
    if (!HelpFileThere())
        return ErrorBox(window, IDS_PRODUCT, kMsgHelpTopicNotFound, context,
                        int(ERROR_FILE_NOT_FOUND));
    if (WinHelpA(HelpOwner(window), App.helpPath, HELP_CONTEXT, context))
        return 1;
    return ErrorBox(window, IDS_PRODUCT, kMsgHelpTopicNotFound, context, int(GetLastError()));
}

void UserHelp(HWND window, int item, const char* key) {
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
