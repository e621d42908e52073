#include "app/splash.h"

#include "app/app_values.h"
#include "resources/resource_ids.h"
#include "ui/message_boxes.h"

HWND SplashWindow = nullptr;

void CloseSplash() {
    if (SplashWindow)
        DestroySplash();
}

void DestroySplash() {
    if (SplashWindow)
        DestroyWindow(SplashWindow);
    SplashWindow = nullptr;
}

namespace {

const ATOM kSplashClassAtom = 500;
const char* const kSplashClass = MAKEINTATOM(kSplashClassAtom);
SIZE picture = {0, 0};
RECT splashClient = {0, 0, 0, 0};

class Bitmap {
  public:
    explicit Bitmap(unsigned id) : bitmap_(LoadBitmapA(App.instance, MAKEINTRESOURCEA(id))) {}
    ~Bitmap() {
        if (bitmap_)
            DeleteObject(bitmap_);
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    HBITMAP get() const { return bitmap_; }

  private:
    HBITMAP bitmap_;
};

class MemoryDC {
  public:
    explicit MemoryDC(HDC compatible) : dc_(CreateCompatibleDC(compatible)) {}
    ~MemoryDC() {
        if (dc_)
            DeleteDC(dc_);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC get() const { return dc_; }

  private:
    HDC dc_;
};

class ScreenDC {
  public:
    ScreenDC() : dc_(GetDC(nullptr)) {}
    ~ScreenDC() {
        if (dc_)
            ReleaseDC(nullptr, dc_);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC get() const { return dc_; }

  private:
    HDC dc_;
};

// Keeps a bitmap selected into a memory context until the scope ends.
class Selection {
  public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selection() {
        if (previous_)
            SelectObject(dc_, previous_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    explicit operator bool() const { return previous_ != nullptr; }

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

int LastError() {
    return static_cast<int>(GetLastError());
}

// The steps PicSize and DrawPicture share: the bitmap selected into a memory
// context with the target's mapping mode, and its description.
int WithPicture(const char* name, unsigned id, HDC target,
                int (*use)(HDC memory, const BITMAP& bitmap, void* context), void* context) {
    Bitmap bitmap(id);
    if (!bitmap.get())
        return NoticeBox(60010, name, id, LastError());
    MemoryDC memory(target);
    if (!memory.get())
        return NoticeBox(60011, name, LastError());
    Selection selected(memory.get(), bitmap.get());
    if (!selected)
        return NoticeBox(60012, name, id, LastError());
    SetMapMode(memory.get(), GetMapMode(target));
    BITMAP description;
    if (!GetObjectA(bitmap.get(), sizeof description, &description))
        return NoticeBox(60013, name, id, LastError());
    return use(memory.get(), description, context);
}

LRESULT OnSplashPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    DrawPicture(dc, IDB_TITLE, POINT{splashClient.left, splashClient.top});
    EndPaint(window, &paint);
    return 0;
}

} // namespace

int PicSize(unsigned bitmapId, RECT* rect) {
    ScreenDC screen;
    if (!screen.get())
        return NoticeBox(60009, "PicSize", LastError());
    return WithPicture(
        "PicSize", bitmapId, screen.get(),
        [](HDC, const BITMAP& bitmap, void* out) {
            *static_cast<RECT*>(out) = RECT{0, 0, bitmap.bmWidth, bitmap.bmHeight};
            return 1;
        },
        rect);
}

int DrawPicture(HDC dc, unsigned bitmapId, POINT point) {
    struct Target {
        HDC dc;
        POINT at;
    } target = {dc, point};
    return WithPicture(
        "DrawPicture", bitmapId, dc,
        [](HDC memory, const BITMAP& bitmap, void* context) {
            const Target& t = *static_cast<Target*>(context);
            POINT size = {bitmap.bmWidth, bitmap.bmHeight};
            DPtoLP(t.dc, &size, 1);
            POINT origin = {0, 0};
            DPtoLP(memory, &origin, 1);
            BitBlt(t.dc, t.at.x, t.at.y, size.x, size.y, memory, origin.x, origin.y, SRCCOPY);
            return 1;
        },
        &target);
}

int RegisterSplash(HINSTANCE instance) {
    RECT measured;
    if (!PicSize(IDB_TITLE, &measured))
        return 0;
    picture = SIZE{measured.right, measured.bottom};

    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = SplashWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_KEYS));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kSplashClass;
    if (!RegisterClassExA(&wc))
        return NoticeBox(60003, "SplashBox", LastError());
    return ShowSplash();
}

int ShowSplash() {
    int x = ((App.desktop.right - App.desktop.left) - picture.cx) / 2;
    int y = ((App.desktop.bottom - App.desktop.top) - picture.cy) / 2;
    if (SplashWindow) {
        ShowWindow(SplashWindow, SW_SHOWNORMAL);
        SetFocus(SplashWindow);
        return 1;
    }
    SplashWindow =
        CreateWindowExA(WS_EX_TOPMOST, kSplashClass, "Splash", WS_POPUP | WS_VISIBLE, x, y,
                        picture.cx, picture.cy, nullptr, nullptr, App.instance, nullptr);
    if (!SplashWindow)
        return NoticeBox(60004, "Splash", LastError());
    ShowWindow(SplashWindow, SW_SHOWNORMAL);
    UpdateWindow(SplashWindow);
    return 1;
}

LRESULT CALLBACK SplashWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: GetClientRect(window, &splashClient); return 0;
    case WM_PAINT: return OnSplashPaint(window);
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_CLOSE: DestroySplash(); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
