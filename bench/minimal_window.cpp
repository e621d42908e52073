// The yardstick for the program's start-up: the least a Win32 program with a
// toolbar and a combo box does before its window is on the screen. It has the
// main window's style and size and nothing else: no settings, no menu, no
// splash box, no resources of its own.
#include <windows.h>

#include <commctrl.h>

namespace {

const char kClassName[] = "MinimalWindowClass";
const int kToolbarId = 1;
const int kComboId = 2;

TBBUTTON Button(int image, int command) {
    TBBUTTON b = {};
    b.iBitmap = image;
    b.idCommand = command;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = TBSTYLE_BUTTON;
    return b;
}

LRESULT OnCreate(HWND window) {
    TBBUTTON buttons[] = {Button(STD_FILENEW, 100), Button(STD_FILEOPEN, 101),
                          Button(STD_FILESAVE, 102), Button(STD_PRINT, 103)};
    TBADDBITMAP standard = {HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
    HWND toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                                   WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | CCS_TOP, 0, 0, 0, 0,
                                   window, reinterpret_cast<HMENU>(kToolbarId), nullptr, nullptr);
    if (!toolbar)
        return -1;
    SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(toolbar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&standard));
    SendMessageA(toolbar, TB_ADDBUTTONSA, sizeof buttons / sizeof buttons[0],
                 reinterpret_cast<LPARAM>(buttons));
    HWND combo = CreateWindowExA(0, "ComboBox", "",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 65, 56, 295,
                                 250, window, reinterpret_cast<HMENU>(kComboId), nullptr, nullptr);
    if (!combo)
        return -1;
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("No Selection"));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    return 0;
}

LRESULT CALLBACK MinimalWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showState) {
    InitCommonControls();
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MinimalWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    if (!RegisterClassExA(&wc))
        return 1;
    // The main window's outer size for its 369 x 311 client area.
    int width = 369 + 2 * GetSystemMetrics(SM_CYDLGFRAME);
    int height = 311 + 2 * GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CYCAPTION) +
                 GetSystemMetrics(SM_CYMENU);
    HWND window =
        CreateWindowExA(0, kClassName, "Minimal", WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX, 60,
                        40, width, height, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, showState);
    UpdateWindow(window);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) == 1) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
