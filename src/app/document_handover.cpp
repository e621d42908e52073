#include "app/document_handover.h"

#include "app/command_line.h"
#include "app/document_lock.h"
#include "app/handed_path.h"
#include "app/main_window.h"
#include "app/menu_update.h"
#include "document/account_document.h"
#include "document/document_file.h"
#include "document/failed_command.h"
#include "document/file_commands.h"
#include "settings/settings_record.h"
#include "ui/message_boxes.h"
#include "win/text_ops.h"

#include <string>

namespace {

// A running instance that hangs must not hold this start for ever.
const UINT kHandOverTimeoutMs = 10000;

bool SendPath(HWND running, const std::string& path) {
    COPYDATASTRUCT data = {};
    data.dwData = kHandedDocumentData;
    data.cbData = static_cast<DWORD>(path.size() + 1);
    data.lpData = const_cast<char*>(path.c_str());
    DWORD_PTR taken = FALSE;
    return SendMessageTimeoutA(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG, kHandOverTimeoutMs, &taken) &&
           taken == TRUE;
}

// File, Open without its dialog: the save question first, then the read
// with its own refusals; a refused file leaves the open document as it was.
int OpenPath(HWND window, const std::string& path, AccountDocument& document, DocumentKey& key,
             SettingsRecord& settings) {
    if (!SaveIfModified(window, document, key, settings.dialogPositions))
        return 0;
    UndoUnlessDone undo(document, kPartName | kPartDigest | kPartReadOnly);
    BoundedCopy(document.fileName, sizeof document.fileName, path.c_str());
    document.readOnly = 0; // a write-protected file asks, as Open's read does
    if (!ReadDocument(window, document, key, settings.options))
        return 0;
    return undo.Done();
}

} // namespace

bool HandOverToRunningInstance(const char* commandLine, bool handOver) {
    HWND running = FindWindowA(kMainWindowClass, nullptr);
    if (!running)
        return false;
    ShowWindow(running, SW_SHOWNORMAL); // also brings it back from the tray
    SetForegroundWindow(running);
    const CommandLineRequest request = InterpretCommandLine(commandLine);
    if (!handOver || request.kind != CommandLineKind::Document || !SendPath(running, request.path))
        WarningBeep();
    return true;
}

LRESULT OpenHandedDocument(HWND window, const COPYDATASTRUCT* data, AccountDocument& document,
                           DocumentKey& key, SettingsRecord& settings) {
    if (!settings.options.openInRunningWindow || !data || data->dwData != kHandedDocumentData)
        return FALSE;
    // Copied before the sender is let go: its buffer goes with it.
    const std::string path = HandedPath(data->lpData, data->cbData);
    // An open dialog holds records that a new document would pull from
    // beneath it; a locked document asks for its own password first.
    if (path.empty() || !IsWindowEnabled(window) || DocumentLocked())
        return FALSE;
    ReplyMessage(TRUE);
    OpenPath(window, path, document, key, settings);
    UpdateMenus(window, document, settings.options);
    return TRUE;
}
