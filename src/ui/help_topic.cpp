#include "ui/help_topic.h"

#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "win/app_values.h"
#include "win/file_checks.h"

int ShowHelpTopic(HWND window, unsigned context) {
    // WinHelpA reports success for a missing file and its viewer then blocks
    // on a box of its own, so the file is checked first.
    if (!App.helpPath[0] || !FileExists(App.helpPath))
        return ErrorBox(window, IDS_PRODUCT, kMsgHelpTopicNotFound, context,
                        static_cast<int>(ERROR_FILE_NOT_FOUND));
    return WinHelpA(window, App.helpPath, HELP_CONTEXT, context);
}
