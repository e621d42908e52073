#include "app/main_window.h"

#include "app/account_form.h"
#include "app/app_values.h"
#include "app/commands.h"
#include "app/display_timer.h"
#include "app/exit_confirmation.h"
#include "app/form_paint.h"
#include "app/menu_update.h"
#include "app/splash.h"
#include "app/standins.h"
#include "app/toolbar.h"
#include "app/tray_icon.h"
#include "app/window_services.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "ui/text_ops.h"

const char kMainWindowClass[] = "CofferlyAppClass";

namespace {

// The record handed over at creation; the program's own settings otherwise.
AppSettings& SettingsOf(HWND window) {
    auto* settings = reinterpret_cast<AppSettings*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    return settings ? *settings : LiveSettings;
}

LRESULT OnCreate(HWND window, const CREATESTRUCTA* creation) {
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    App.mainWindow = window;
    if (CreateForm(window, creation, Document))
        return 0;
    CloseMainWindow(window, Document, SettingsOf(window));
    App.mainWindow = nullptr;
    return -1;
}

LRESULT OnDestroy(HWND window) {
    CloseMainWindow(window, Document, SettingsOf(window));
    if (App.mainWindow == window)
        App.mainWindow = nullptr;
    return 0;
}

LRESULT OnSize(HWND window, WPARAM kind) {
    if (kind == SIZE_RESTORED)
        ShowWindow(window, SW_SHOWNORMAL);
    else if (kind == SIZE_MINIMIZED && SettingsOf(window).TaskTray)
        ShowWindow(window, SW_HIDE); // only the tray icon is left
    return 0;
}

LRESULT OnSetFocus(HWND window) {
    SetTopMost(window, SettingsOf(window).TopMost);
    SetFocus(GetDlgItem(window, IDC_ACCOUNT_LIST));
    return 0;
}

LRESULT OnClose(HWND window) {
    if (ConfirmExit(window, &SettingsOf(window).Confirm) && CloseDocument(window, Document))
        DestroyWindow(window);
    return 0;
}

LRESULT OnSysCommand(HWND window, WPARAM command, LPARAM lParam) {
    if ((command & 0xFFF0) == SC_CLOSE && SettingsOf(window).TaskTray) {
        ShowWindow(window, SW_HIDE);
        return 0;
    }
    return DefWindowProcA(window, WM_SYSCOMMAND, command, lParam);
}

LRESULT OnCtlColor(HWND window, UINT message, HDC dc, HWND control) {
    if (GetDlgCtrlID(control) == -1)
        return 0; // captions keep the default colours
    HBRUSH brush = SettingsOf(window).Gray ? CtlColorGray(window, message, dc)
                                           : CtlColorNormal(window, message, dc);
    return reinterpret_cast<LRESULT>(brush);
}

} // namespace

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
    case WM_DESTROY: return OnDestroy(window);
    case WM_SIZE: return OnSize(window, wParam);
    case WM_SETFOCUS: return OnSetFocus(window);
    case WM_PAINT: PaintForm(window); return 0;
    case WM_CLOSE: return OnClose(window);
    case WM_QUERYENDSESSION: return CloseMainWindow(window, Document, SettingsOf(window));
    case WM_SYSCOLORCHANGE: RenewWindowBrush(); return 0;
    case WM_NOTIFY:
        ToolTipText(reinterpret_cast<NMHDR*>(lParam), SettingsOf(window).Tips);
        return 0;
    case WM_COMMAND:
        DoCommand(window, wParam, reinterpret_cast<HWND>(lParam), Document, SettingsOf(window));
        return 0;
    case WM_SYSCOMMAND: return OnSysCommand(window, wParam, lParam);
    case WM_INITMENU: UpdateMenus(window, Document, SettingsOf(window)); return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        return OnCtlColor(window, message, reinterpret_cast<HDC>(wParam),
                          reinterpret_cast<HWND>(lParam));
    case WM_TRAYNOTIFY:
        TrayNotify(window, static_cast<UINT>(wParam), LOWORD(lParam), SettingsOf(window).TopMost);
        return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

int CloseMainWindow(HWND window, AccountDocument& document, AppSettings& settings) {
    if (!CloseDocument(window, document))
        return 0;
    StopDisplayTimer(window);
    BoundedCopy(settings.FileSpec, sizeof settings.FileSpec, document.FileName);
    StorePlacement(window, settings.MainWindow);
    CloseSplash();
    if (settings.TaskTray)
        TrayIconDelete(window);
    PostQuitMessage(0);
    return 1;
}
