/*
 * Keeps one icon in the notification area and answers the mouse messages it sends to the window.
 * IconRecord fills in the window and id that together name the icon, so adding, modifying and
 * deleting all reach the same one. SendIcon adds picture, tip and callback message for the first
 * two; deleting needs only the name.
 */
#include "app/tray_icon.h"

#include "resources/resource_ids.h"
#include "win/app_values.h"
#include "win/handles.h"
#include "win/window_services.h"

#include <shellapi.h>

#include <cstdio>

namespace {

NOTIFYICONDATAA IconRecord(HWND window) {
    NOTIFYICONDATAA data = {};
    // The first, smallest form of the record: a 63-character tip and no
    // balloon fields, which every shell accepts.
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    data.uID = kTrayIconId;
    return data;
}

int SendIcon(DWORD action, HWND window, const char* tip) {
    OwnedIcon icon(static_cast<HICON>(LoadImageA(App.instance, MAKEINTRESOURCEA(IDI_SMALL),
                                                 IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR)));
    NOTIFYICONDATAA data = IconRecord(window);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayNotifyMessage;
    data.hIcon = icon.get();
    // Cuts a longer tip to 63 characters and always ends it with a zero.
    snprintf(data.szTip, kTrayTipLength + 1, "%s", tip ? tip : "");
    return Shell_NotifyIconA(action, &data) ? 1 : 0;
}

} // namespace

int TrayIconAdd(HWND window, const char* tip) {
    return SendIcon(NIM_ADD, window, tip);
}

int TrayIconDelete(HWND window) {
    NOTIFYICONDATAA data = IconRecord(window);
    return Shell_NotifyIconA(NIM_DELETE, &data) ? 1 : 0;
}

int TrayIconModify(HWND window, int taskTray) {
    if (!taskTray)
        return 0;
    char title[kTrayTipLength + 1] = "";
    GetWindowTextA(window, title, sizeof title);
    SendIcon(NIM_MODIFY, window, title);
    return 1;
}

int TrayNotify(HWND window, UINT iconId, UINT mouseMessage, int topMost) {
    if (mouseMessage != WM_LBUTTONDOWN && mouseMessage != WM_RBUTTONDOWN)
        return 1;
    // SW_SHOW would leave a minimized window minimized, so that case needs SW_RESTORE.
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window);
    SetTopMost(window, topMost);
    // Closing comes after the window is visible and in front, so a question asked on WM_CLOSE has
    // a visible owner.
    if (mouseMessage == WM_RBUTTONDOWN)
        SendMessageA(window, WM_CLOSE, 0, 0);
    return 1;
}
