#include "app/splash.h"

#include "app/main_window.h"
#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "win/app_values.h"
#include "win/dpi_scale.h"
#include "win/handles.h"
#include "win/picture_sizes.h"

HWND SplashWindow = nullptr;

namespace {

// The picture measured at registration is the one the box paints: it is
// loaded once and kept while the box is open, then given back.
struct KeptPicture {
    unsigned id = 0;
    GdiObject<HBITMAP> bitmap;
};
KeptPicture kept;

HBITMAP LoadPicture(unsigned id) {
    // The handle stays owned by kept, so callers must not delete it.
    if (kept.bitmap && kept.id == id)
        return kept.bitmap.get();
    HBITMAP bitmap = LoadBitmapA(App.instance, MAKEINTRESOURCEA(id));
    if (bitmap) {
        // Reached only after a successful load: a failure leaves the earlier picture in place, a
        // success deletes it.
        kept.bitmap.reset(bitmap);
        kept.id = id;
    }
    return bitmap;
}

} // namespace

void DestroySplash() {
    if (SplashWindow) {
        AttachShellEvents(SplashWindow, nullptr);
        DestroyWindow(SplashWindow);
    }
    SplashWindow = nullptr;
    kept.bitmap.reset();
    kept.id = 0;
}

namespace {

const ATOM kSplashClassAtom = 500;
const char* const kSplashClass = MAKEINTATOM(kSplashClassAtom);
// The title picture drawn for each of kPictureDpis.
const unsigned kTitles[kPictureDpiCount] = {IDB_TITLE, IDB_TITLE_125, IDB_TITLE_150, IDB_TITLE_200};
unsigned title = IDB_TITLE; // the one drawn for the DPI or the next one up
SIZE natural = {0, 0};      // its own size
SIZE picture = {0, 0};      // the box's, the 96-DPI picture's size scaled for the DPI
RECT splashClient = {0, 0, 0, 0};

int LastError() {
    return static_cast<int>(GetLastError());
}

// The steps PicSize and DrawPicture share: the bitmap selected into a memory
// context with the target's mapping mode, and its description, handed to use.
template <typename Use> int WithPicture(const char* name, unsigned id, HDC target, Use use) {
    HBITMAP bitmap = LoadPicture(id);
    if (!bitmap)
        return NoticeBox(kMsgBitmapLoadFailed, name, id, LastError());
    MemoryDC memory(CreateCompatibleDC(target));
    if (!memory.get())
        return NoticeBox(kMsgCompatibleDCFailed, name, LastError());
    // Declared after memory, so the bitmap is deselected before the context is deleted. A bitmap
    // still selected could not be selected into the next context.
    Selection selected(memory.get(), bitmap);
    if (!selected)
        return NoticeBox(kMsgBitmapSelectFailed, name, id, LastError());
    SetMapMode(memory.get(), GetMapMode(target));
    BITMAP description;
    if (!GetObjectA(bitmap, sizeof description, &description))
        return NoticeBox(kMsgBitmapObjectFailed, name, id, LastError());
    return use(memory.get(), description);
}

// The picture made smaller to fill the box at a DPI none was drawn for.
int DrawScaledPicture(HDC dc, unsigned bitmapId, const RECT& box) {
    return WithPicture("DrawPicture", bitmapId, dc, [dc, &box](HDC memory, const BITMAP& bitmap) {
        const int previous = SetStretchBltMode(dc, HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, memory, 0, 0,
                   bitmap.bmWidth, bitmap.bmHeight, SRCCOPY);
        SetStretchBltMode(dc, previous);
        return 1;
    });
}

LRESULT OnSplashPaint(HWND window) {
    PaintScope paint(window);
    if (picture.cx == natural.cx && picture.cy == natural.cy)
        DrawPicture(paint.get(), title, POINT{splashClient.left, splashClient.top});
    else
        DrawScaledPicture(paint.get(), title, splashClient);
    return 0;
}

} // namespace

int PicSize(unsigned bitmapId, RECT* rect) {
    WindowDC screen(nullptr);
    if (!screen.get())
        return NoticeBox(kMsgScreenDCFailed, "PicSize", LastError());
    return WithPicture("PicSize", bitmapId, screen.get(), [rect](HDC, const BITMAP& bitmap) {
        *rect = RECT{0, 0, bitmap.bmWidth, bitmap.bmHeight};
        return 1;
    });
}

int DrawPicture(HDC dc, unsigned bitmapId, POINT point) {
    return WithPicture("DrawPicture", bitmapId, dc, [dc, point](HDC memory, const BITMAP& bitmap) {
        // BitBlt takes logical units, the bitmap's size is in pixels. Under MM_TEXT with default
        // origins 200 by 100 stays as it is; other mapping modes scale it.
        POINT size = {bitmap.bmWidth, bitmap.bmHeight};
        DPtoLP(dc, &size, 1);
        POINT origin = {0, 0};
        DPtoLP(memory, &origin, 1);
        BitBlt(dc, point.x, point.y, size.x, size.y, memory, origin.x, origin.y, SRCCOPY);
        return 1;
    });
}

int RegisterSplash(HINSTANCE instance, int dpi) {
    RECT measured;
    if (!PicSize(IDB_TITLE, &measured))
        return 0;
    picture = SIZE{ScaleForDpi(measured.right, dpi), ScaleForDpi(measured.bottom, dpi)};
    title = kTitles[PictureDpiIndex(dpi)];
    if (title != IDB_TITLE && !PicSize(title, &measured))
        return 0;
    natural = SIZE{measured.right, measured.bottom};

    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = SplashWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_KEYS));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kSplashClass;
    if (!RegisterClassExA(&wc))
        return NoticeBox(kMsgWindowClassFailed, "SplashBox", LastError());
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
        return NoticeBox(kMsgMainWindowFailed, "Splash", LastError());
    // Before the main window exists the boxes find the shell on the splash.
    AttachShellEvents(SplashWindow, &ProgramEvents());
    ShowWindow(SplashWindow, SW_SHOWNORMAL);
    UpdateWindow(SplashWindow);
    return 1;
}

LRESULT CALLBACK SplashWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Arrives while CreateWindowExA is still running, so splashClient is set before the first
    // paint uses it.
    case WM_CREATE: GetClientRect(window, &splashClient); return 0;
    case WM_PAINT: return OnSplashPaint(window);
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    // Default handling of WM_CLOSE would destroy the window but leave SplashWindow pointing at it
    // and the bitmap kept.
    case WM_CLOSE: DestroySplash(); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
