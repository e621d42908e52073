// A plain window's first paint: one window of the main window's size with no
// controls, no menu and no common controls, painted by DefWindowProcA with
// the class brush. Beside the program it shows what Wine spends before any
// program's window is on the screen.
#include <windows.h>

namespace {

const char kClassName[] = "PlainWindowClass";

LRESULT CALLBACK PlainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showState) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    if (!RegisterClassExA(&wc))
        return 1;
    HWND window = CreateWindowExA(0, kClassName, "Plain", WS_OVERLAPPED | WS_SYSMENU, 60, 40, 375,
                                  364, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, showState);
    UpdateWindow(window);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) == 1)
        DispatchMessageA(&message);
    return 0;
}
