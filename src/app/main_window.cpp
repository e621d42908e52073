#include "app/main_window.h"

#include "accounts/account_list.h"
#include "accounts/clipboard_clearing.h"
#include "app/account_form.h"
#include "app/commands.h"
#include "app/display_timer.h"
#include "app/document_handover.h"
#include "app/document_lock.h"
#include "app/exit_confirmation.h"
#include "app/form_layout.h"
#include "app/form_paint.h"
#include "app/main_window_scale.h"
#include "app/menu_update.h"
#include "app/outside_change_watch.h"
#include "app/program_records.h"
#include "app/splash.h"
#include "app/title.h"
#include "app/toolbar.h"
#include "app/tray_icon.h"
#include "document/account_document.h"
#include "document/document_events.h"
#include "document/document_file.h"
#include "document/document_key.h"
#include "document/file_commands.h"
#include "ui/shell_events.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "win/app_values.h"
#include "win/file_checks.h"
#include "win/handles.h"
#include "win/text_ops.h"
#include "win/window_dpi.h"
#include "win/window_services.h"

const char kMainWindowClass[] = "CofferlyAppClass";

namespace {

UINT TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageA("TaskbarCreated");
    return message;
}

// The records attached at WM_NCCREATE; none before.
ProgramRecords* AttachedRecords(HWND window) {
    return reinterpret_cast<ProgramRecords*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// The document reports what changed; the list and the title follow it here.
void FollowDocument(HWND window, const ProgramRecords& program, const AccountDocument& document,
                    DocumentChange change) {
    const AccountForm& form = program.form;
    switch (change) {
    case DocumentChange::Opened: RefillAccountList(form, document); break;
    case DocumentChange::Reset:
        RefillAccountList(form, document);
        EnableWindow(form.list, FALSE);
        UpdateWindow(window);
        break;
    case DocumentChange::Closed: EmptyAccountList(form); break;
    case DocumentChange::Saved: EnableWindow(form.list, document.loaded); break;
    }
    // A password copied from the document goes with it.
    if (change != DocumentChange::Saved)
        ClearCopiedPasswordNow(window);
    UpdateTitle(window, document, program.settings.options.taskTray);
}

// The sheet changed the tray option: the icon goes, and comes back with the
// window's title as its tip when the option is now on.
void FollowTray(HWND window, int taskTray) {
    TrayIconDelete(window);
    if (taskTray) {
        TrayIconAdd(window, "");
        TrayIconModify(window, taskTray);
    }
}

// What the layers below report reaches the main window here; a report for
// any other window (a test's, or none yet) is nobody's to follow.
class ProgramShellEvents final : public ShellEvents {
  public:
    void DocumentChanged(HWND window, const AccountDocument& document,
                         DocumentChange change) override {
        if (const ProgramRecords* program = MainRecords(window))
            FollowDocument(window, *program, document, change);
    }
    void CommandStateChanged(HWND window) override {
        if (const ProgramRecords* program = MainRecords(window))
            UpdateMenus(window, program->document, program->settings.options);
    }
    void TrayOptionChanged(HWND window, int taskTray) override {
        if (MainRecords(window))
            FollowTray(window, taskTray);
    }
    void CloseSplash() override { DestroySplash(); }

  private:
    static ProgramRecords* MainRecords(HWND window) {
        return window && window == App.mainWindow ? AttachedRecords(window) : nullptr;
    }
};

bool AllZero(const unsigned char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i])
            return false;
    }
    return true;
}

// Wipes the record page by page, leaving out pages that are zero already:
// at start-up the 1 MB document has never been touched, and writing zeros
// over it would only make all of it resident.
void WipeUnlessZero(void* record, size_t size) {
    const size_t page = 4096;
    auto* bytes = static_cast<unsigned char*>(record);
    for (size_t at = 0; at < size; at += page) {
        const size_t length = size - at < page ? size - at : page;
        if (!AllZero(bytes + at, length))
            WipeMemory(bytes + at, length);
    }
}

// The cleared document named after the last one, read again when asked for.
void OpenStartDocument(HWND window, AccountDocument& document, DocumentKey& key,
                       const AppSettings& settings) {
    WipeUnlessZero(&document, sizeof document);
    key.Clear();
    BoundedCopy(document.fileName, sizeof document.fileName, settings.fileSpec);
    document.strongProtection = settings.strongProtection;
    // A remembered file that has gone is passed over without a word.
    if ((settings.commandLineFile || settings.autoLoad) && FileExists(document.fileName))
        ReadDocument(window, document, key, settings);
}

int CreateMainWindowParts(HWND window, ProgramRecords& program) {
    AccountDocument& document = program.document;
    const AppSettings& settings = program.settings.options;
    // No control of an earlier window is used while this one's are made.
    program.form = AccountForm{};
    SetTitle(window, IDS_PRODUCT);
    if (settings.taskTray)
        TrayIconAdd(window, "Cofferly");
    const MenuStates first = CurrentMenuStates(window, document, settings);
    MakeWindowScale(program.scale, WindowDpi(window));
    const FormLayout layout = LayoutForm(program.scale.dpi);
    if (!CreateToolBar(window, layout, program.scale.toolbarImages.get(), &first) ||
        !CreateForm(window, program.form, layout, program.scale.font.get()) ||
        !StartDisplayTimer(window))
        return 0;
    OpenStartDocument(window, document, program.key, settings);
    FollowLockOptions(window, settings);
    return 1;
}

LRESULT OnCreate(HWND window) {
    ProgramRecords* program = AttachedRecords(window);
    App.mainWindow = window;
    TaskbarCreatedMessage();
    if (CreateMainWindowParts(window, *program))
        return 0;
    CloseMainWindow(window, program->document, program->key, program->settings);
    App.mainWindow = nullptr;
    return -1;
}

LRESULT OnDestroy(HWND window) {
    CloseMainWindow(window, RecordsOf(window).document, RecordsOf(window).key,
                    RecordsOf(window).settings);
    if (App.mainWindow == window)
        App.mainWindow = nullptr;
    return 0;
}

const AppSettings& OptionsOf(HWND window) {
    return RecordsOf(window).settings.options;
}

// The window going out of sight: the shown account with it, when asked.
void HideOnLeaving(HWND window) {
    if (OptionsOf(window).hideOnMinimize)
        HideShownAccount(RecordsOf(window).form, RecordsOf(window).document);
}

// Coming back into sight is a use of a locked document; asked once the
// message that brought the window back is done.
void UnlockWhenBack(HWND window) {
    if (DocumentLocked())
        PostMessageA(window, kUnlockDocumentMessage, 0, 0);
}

LRESULT OnSize(HWND window, WPARAM kind) {
    if (kind == SIZE_RESTORED) {
        ShowWindow(window, SW_SHOWNORMAL);
        UnlockWhenBack(window);
    } else if (kind == SIZE_MINIMIZED) {
        HideOnLeaving(window);
        if (OptionsOf(window).taskTray)
            ShowWindow(window, SW_HIDE); // only the tray icon is left
    }
    return 0;
}

LRESULT OnUnlockRequest(HWND window) {
    // A dialog still open finishes first; the next use asks again.
    if (!DocumentLocked() || !IsWindowEnabled(window))
        return 0;
    ProgramRecords& program = RecordsOf(window);
    UnlockDocument(window, program.document, program.key, program.settings.options);
    UpdateMenus(window, program.document, program.settings.options);
    return 0;
}

LRESULT OnSessionChangeMessage(HWND window, WPARAM event) {
    ProgramRecords& program = RecordsOf(window);
    OnSessionChange(window, event, program.document, program.key, program.settings);
    UpdateMenus(window, program.document, program.settings.options);
    return 0;
}

// A second start's document.
LRESULT OnCopyData(HWND window, const COPYDATASTRUCT* data) {
    ProgramRecords& program = RecordsOf(window);
    return OpenHandedDocument(window, data, program.document, program.key, program.settings);
}

LRESULT OnTrayNotify(HWND window, UINT iconId, UINT mouseMessage) {
    TrayNotify(window, iconId, mouseMessage, OptionsOf(window).topMost);
    if (mouseMessage == WM_LBUTTONDOWN && IsWindow(window))
        UnlockWhenBack(window);
    return 0;
}

LRESULT OnSetFocus(HWND window) {
    // Only a state that differs is applied again: a move in the z-order is a
    // round trip to the display server at every focus gain.
    const bool topMost = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    const int wanted = OptionsOf(window).topMost;
    if (topMost != (wanted != 0))
        SetTopMost(window, wanted);
    SetFocus(RecordsOf(window).form.list);
    return 0;
}

LRESULT OnClose(HWND window) {
    ProgramRecords& program = RecordsOf(window);
    if (ConfirmExit(window, &program.settings.options.confirm) &&
        CloseDocument(window, program.document, program.key, program.settings.dialogPositions))
        DestroyWindow(window);
    return 0;
}

LRESULT OnSysCommand(HWND window, WPARAM command, LPARAM lParam) {
    // The four low bits of a system command are the system's own.
    const WPARAM sysCommandMask = 0xFFF0;
    if ((command & sysCommandMask) == SC_CLOSE && OptionsOf(window).taskTray) {
        HideOnLeaving(window);
        ShowWindow(window, SW_HIDE);
        return 0;
    }
    return DefWindowProcA(window, WM_SYSCOMMAND, command, lParam);
}

// Windows may end the process as soon as the session-end message returns,
// before the loop sees the quit message: the settings are saved here then.
LRESULT OnEndSession(HWND window, BOOL ending) {
    if (ending)
        SaveSettingsOnce(RecordsOf(window).settings);
    return 0;
}

// A restarted shell has forgotten the tray icon.
LRESULT OnTaskbarCreated(HWND window) {
    FollowTray(window, OptionsOf(window).taskTray);
    return 0;
}

LRESULT OnQueryEndSession(HWND window) {
    ProgramRecords& program = RecordsOf(window);
    return CloseMainWindow(window, program.document, program.key, program.settings);
}

LRESULT OnCommand(HWND window, WPARAM word, HWND control) {
    ProgramRecords& program = RecordsOf(window);
    DoCommand(window, word, control, program.form, program.document, program.key, program.settings);
    return 0;
}

LRESULT OnPaint(HWND window) {
    PaintForm(window, LayoutForm(RecordsOf(window).scale.dpi));
    return 0;
}

// Moved to a monitor of another DPI (Windows 10 1703 and later): laid out
// again at it, in the rectangle Windows chose.
LRESULT OnDpiChanged(HWND window, WPARAM dpis, const RECT* suggested) {
    RescaleMainWindow(window, RecordsOf(window), HIWORD(dpis), *suggested);
    UpdateMenus(window, RecordsOf(window).document, OptionsOf(window));
    return 0;
}

// Another device may have written the document while the window was away.
LRESULT OnActivate(HWND window, WPARAM state, LPARAM lParam) {
    WatchOutsideChanges(window, LOWORD(state) != WA_INACTIVE);
    return DefWindowProcA(window, WM_ACTIVATE, state, lParam);
}

LRESULT OnCtlColor(HWND window, UINT message, HDC dc, HWND control) {
    if (GetDlgCtrlID(control) == -1)
        return 0; // captions keep the default colours
    HBRUSH brush = OptionsOf(window).gray ? CtlColorGray(window, message, dc)
                                          : CtlColorNormal(window, message, dc);
    return reinterpret_cast<LRESULT>(brush);
}

} // namespace

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The records come with the first message that carries the creation
    // parameter; the few messages before it are the system's alone.
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        AttachShellEvents(window, &ProgramEvents());
    }
    if (message == WM_NCDESTROY)
        AttachShellEvents(window, nullptr);
    if (!AttachedRecords(window))
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_DESTROY: return OnDestroy(window);
    case WM_SIZE: return OnSize(window, wParam);
    case WM_SETFOCUS: return OnSetFocus(window);
    case WM_ACTIVATE: return OnActivate(window, wParam, lParam);
    case WM_PAINT: return OnPaint(window);
    case WM_DPICHANGED: return OnDpiChanged(window, wParam, reinterpret_cast<const RECT*>(lParam));
    case WM_CLOSE: return OnClose(window);
    case WM_QUERYENDSESSION: return OnQueryEndSession(window);
    case WM_ENDSESSION: return OnEndSession(window, static_cast<BOOL>(wParam));
    case WM_SYSCOLORCHANGE: RenewWindowBrush(); return 0;
    case WM_NOTIFY: ToolTipText(reinterpret_cast<NMHDR*>(lParam), OptionsOf(window).tips); return 0;
    case WM_COMMAND: return OnCommand(window, wParam, reinterpret_cast<HWND>(lParam));
    case WM_SYSCOMMAND: return OnSysCommand(window, wParam, lParam);
    case WM_INITMENU: UpdateMenus(window, RecordsOf(window).document, OptionsOf(window)); return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        return OnCtlColor(window, message, reinterpret_cast<HDC>(wParam),
                          reinterpret_cast<HWND>(lParam));
    case kTrayNotifyMessage: return OnTrayNotify(window, static_cast<UINT>(wParam), LOWORD(lParam));
    case kUnlockDocumentMessage: return OnUnlockRequest(window);
    case WM_WTSSESSION_CHANGE: return OnSessionChangeMessage(window, wParam);
    case WM_COPYDATA: return OnCopyData(window, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    default:
        if (message == TaskbarCreatedMessage() && message != 0)
            return OnTaskbarCreated(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

ProgramRecords& RecordsOf(HWND mainWindow) {
    return *AttachedRecords(mainWindow);
}

ShellEvents& ProgramEvents() {
    static ProgramShellEvents events;
    return events;
}

int SaveSettingsOnce(const SettingsRecord& settings) {
    static bool saved = false;
    if (saved)
        return 1;
    saved = true;
    return SaveSettings(settings);
}

int CloseMainWindow(HWND window, AccountDocument& document, DocumentKey& key,
                    SettingsRecord& settings) {
    if (!CloseDocument(window, document, key, settings.dialogPositions))
        return 0;
    AppSettings& options = settings.options;
    StopDisplayTimer(window);
    StopDocumentLock(window);
    ClearCopiedPasswordNow(window);
    BoundedCopy(options.fileSpec, sizeof options.fileSpec, document.fileName);
    StorePlacement(window, options.mainWindow);
    CloseSplash();
    if (options.taskTray)
        TrayIconDelete(window);
    PostQuitMessage(0);
    return 1;
}
