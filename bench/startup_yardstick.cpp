// The feature-equivalent yardstick for the program's start-up: the work its
// start-up must do, written the plain way, with the program's resources and
// none of its code. A single-instance check, the paths and brushes, the
// settings read from the program's own registry keys (each key opened once,
// its values read one after the other), the accelerators, a splash popup
// with the title picture shown and painted, then a main window with the
// menu, the 21-entry toolbar of 13 images in their no-document states, the
// list and nine statics with the stock font, the one-second timer, the five
// icons and the etched line painted, the menu items greyed, and the splash
// destroyed once the main window is up. The title picture is measured and
// drawn through device contexts with the target's mapping mode, and the
// 1 MB document record is cleared (with memset) when the form is made, as
// the program must do both. Built with YARDSTICK_STEPS it times
// these steps instead of running (startup_steps.cpp does the same for the
// program).
#include "resources/resource_ids.h"

#ifdef YARDSTICK_STEPS
#include "startup_steps.h"
// Expands to a call on a variable named clock, so a STEP can only stand where such a local is in
// scope, as in WinMain.
#define STEP(name) clock.Step(name)
#else
// Expands to nothing and leaves an empty statement, so a STEP argument must never do work that the
// normal build needs.
#define STEP(name)
#endif

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

// The size of the program's document record: file name, header, state and
// 1024 records. Not static, so that clearing it is not optimised away.
struct DocumentRecord {
    char fileName[260];
    unsigned char header[256];
    unsigned char state[64];
    unsigned char records[1024][1024];
};
// As a global it already starts zeroed; the memset in OnCreate still writes all 260 + 256 + 64 +
// 1,048,576 = 1,049,156 bytes.
DocumentRecord documentRecord;

namespace {

const char kClassName[] = "YardstickAppClass";
const char kSplashClass[] = "YardstickSplash";
const char kRoot[] = "Software\\Orvane\\Cofferly for Windows 95/NT";

// Must exist before the main window does, since MainProc returns it for the colour messages, and
// must live as long as that window.
HBRUSH windowBrush = nullptr;
// Loaded by ShowSplash, drawn by SplashProc and deleted by WinMain once the splash is gone.
HBITMAP title = nullptr;
SIZE titleSize = {0, 0};
HICON icons[5] = {};
// Client positions paired by index with icons, and so with the order of iconIds in OnCreate.
const POINT kIconAt[5] = {{15, 45}, {15, 90}, {15, 130}, {15, 168}, {15, 210}};

// The settings the program reads at start-up, key by key.
struct SettingsKey {
    const char* key;
    // Unused slots are null, and the first null ends the reading. The longest list has 15 names,
    // so one more fits; a full list of 16 would end at the array bound instead.
    const char* values[16]; // a leading '$' marks a text
};
// The order matters: ReadSettings takes the main window's place from index 2, so an entry inserted
// above DeskTop\Window would make it read Left and Top from another key.
const SettingsKey kKeys[] = {
    {"Options",
     {"$FileSpec", "TopMost", "Sounds", "ReadOnly", "TimeOut", "RandomSize", "Show", "Tips",
      "TaskTray", "Gray", "AutoLoad", "AutoSave", "Confirm"}},
    {"Options\\PageSetup",
     {"TopMargin", "BottomMargin", "LeftMargin", "RightMargin", "ShowHeader", "CenterHeader",
      "ShowFooter", "CenterFooter", "Landscape", "$Header", "$Footer"}},
    {"DeskTop\\Window", {"Top", "Left", "Width", "Height", "Show"}},
    {"DeskTop\\Options", {"Top", "Left", "Width", "Height", "Show"}},
    {"DeskTop\\Editor", {"Top", "Left", "Width", "Height", "Show"}},
    {"Font\\Printer",
     {"$FaceName", "Height", "Width", "Escapement", "Orientation", "Weight", "Italic", "Underline",
      "StrikeOut", "CharSet", "OutPrecision", "ClipPrecision", "Quality", "PitchFamily", "Colour"}},
    {"DeskTop\\GetFile", {"Top", "Left", "Width", "Height", "Show"}},
    {"DeskTop\\PutFile", {"Top", "Left", "Width", "Height", "Show"}},
    {"DeskTop\\Setup", {"Top", "Left", "Width", "Height", "Show"}},
    {"DeskTop\\Property", {"Top", "Left", "Width", "Height", "Show"}},
};

struct Settings {
    // The position used when the key or its values cannot be read.
    DWORD left = 35, top = 35;
} settings;

// Walks kKeys and queries each named value, but keeps only Left and Top of the main window's key.
// Everything else is read for the cost of reading and dropped.
void ReadSettings() {
    HKEY root;
    // Opened and closed at once; the result does not decide whether the keys below are tried.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRoot, 0, KEY_QUERY_VALUE, &root) == ERROR_SUCCESS)
        RegCloseKey(root);
    for (const SettingsKey& k : kKeys) {
        // Compares addresses, not names, which works because k is a reference into kKeys and not a
        // copy.
        const bool mainPlace = &k == &kKeys[2];
        char path[300];
        snprintf(path, sizeof path, "%s\\%s", kRoot, k.key);
        HKEY key;
        // A missing key is skipped whole, so the defaults in settings stand.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            continue;
        for (const char* name : k.values) {
            if (!name)
                break;
            char text[256];
            DWORD number = 0;
            DWORD type, size;
            if (name[0] == '$') {
                // The size goes in as the buffer's capacity and comes back as the length of the
                // data, so it has to be set again before every query.
                size = sizeof text;
                RegQueryValueExA(key, name + 1, nullptr, &type, reinterpret_cast<BYTE*>(text),
                                 &size);
            } else {
                size = sizeof number;
                // Data longer than four bytes makes the query fail, and the setting then keeps its
                // earlier value.
                if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&number),
                                     &size) == ERROR_SUCCESS &&
                    mainPlace) {
                    if (lstrcmpA(name, "Left") == 0)
                        settings.left = number;
                    if (lstrcmpA(name, "Top") == 0)
                        settings.top = number;
                }
            }
        }
        RegCloseKey(key);
    }
}

// Paints the title picture and leaves every other message to the default handling. It relies on
// title being loaded before the window is created.
LRESULT CALLBACK SplashProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    // BeginPaint also marks the window as painted; without it Windows would go on sending
    // WM_PAINT.
    HDC dc = BeginPaint(window, &paint);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, title);
    SetMapMode(memory, GetMapMode(dc));
    BITMAP description;
    GetObjectA(title, sizeof description, &description);
    POINT size = {description.bmWidth, description.bmHeight};
    // BitBlt takes logical units while the bitmap is measured in pixels. In MM_TEXT the two are
    // equal and a 400 by 200 picture stays 400 by 200; another mapping mode would change the
    // figures.
    DPtoLP(dc, &size, 1);
    POINT origin = {0, 0};
    DPtoLP(memory, &origin, 1);
    BitBlt(dc, 0, 0, size.x, size.y, memory, origin.x, origin.y, SRCCOPY);
    // A bitmap can be in only one device context at a time and cannot be deleted while selected,
    // so it is taken out before the context goes.
    SelectObject(memory, previous);
    DeleteDC(memory);
    EndPaint(window, &paint);
    return 0;
}

// Loads and measures the picture, then creates a borderless popup of just that size and has it
// painted before returning. The caller owns the returned window and the bitmap left in title.
HWND ShowSplash(HINSTANCE instance, const RECT& desktop) {
    HDC screen = GetDC(nullptr);
    title = LoadBitmapA(instance, MAKEINTRESOURCEA(IDB_TITLE));
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, title);
    SetMapMode(memory, GetMapMode(screen));
    BITMAP description;
    GetObjectA(title, sizeof description, &description);
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    titleSize = {description.bmWidth, description.bmHeight};
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = SplashProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_KEYS));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A class background may be a system colour index plus one in place of a real brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kSplashClass;
    RegisterClassExA(&wc);
    // The desktop's client rectangle starts at 0, 0, so right and bottom are its width and height.
    // On a desktop 1024 wide, a picture 400 wide starts at (1024 - 400) / 2 = 312.
    HWND splash =
        CreateWindowExA(WS_EX_TOPMOST, kSplashClass, "Splash", WS_POPUP | WS_VISIBLE,
                        (desktop.right - titleSize.cx) / 2, (desktop.bottom - titleSize.cy) / 2,
                        titleSize.cx, titleSize.cy, nullptr, nullptr, instance, nullptr);
    ShowWindow(splash, SW_SHOWNORMAL);
    // Sends WM_PAINT straight to SplashProc, so the picture shows although no message loop runs
    // yet.
    UpdateWindow(splash);
    return splash;
}

TBBUTTON Button(int image, int command, bool enabled) {
    TBBUTTON b = {};
    b.iBitmap = image;
    b.idCommand = command;
    // The indeterminate state without the enabled one gives a greyed button that takes no clicks.
    b.fsState = enabled ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE;
    b.fsStyle = TBSTYLE_BUTTON;
    return b;
}

TBBUTTON Separator() {
    // For a separator iBitmap is a width and not an image; the zero left here asks for the default
    // width.
    TBBUTTON b = {};
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = TBSTYLE_SEP;
    return b;
}

// One child window of the main form, placed in client pixels. The id -1 marks a plain label, which
// OnCreate and MainProc treat apart from the fields.
struct Control {
    const char* className;
    int id;
    int x, y, width, height;
    const char* text;
    DWORD style;
};
// SS_NOPREFIX shows an ampersand in a value as itself; otherwise a password such as a&b would lose
// it and underline the b.
const DWORD kField = SS_SUNKEN | SS_NOPREFIX;
// Created in this order by OnCreate. The combo box's height of 250 includes its dropped-down list,
// which is why it overlaps the rows beneath.
const Control kControls[] = {
    {"Static", -1, 65, 40, 275, 16, " Account", 0},
    {"ComboBox", IDC_ACCOUNT_LIST, 65, 56, 295, 250, "", WS_VSCROLL | CBS_DROPDOWNLIST},
    {"Static", -1, 65, 85, 275, 16, "User Name", 0},
    {"Static", IDC_USER_NAME, 65, 101, 275, 18, "", kField},
    {"Static", -1, 65, 125, 275, 16, "Password", 0},
    {"Static", IDC_PASSWORD, 65, 141, 275, 18, "", kField},
    {"Static", -1, 65, 165, 275, 16, "Web Site", 0},
    {"Static", IDC_WEB_SITE, 65, 181, 275, 18, "", kField},
    {"Static", -1, 65, 205, 275, 16, "Comments", 0},
    {"Static", IDC_COMMENTS, 65, 221, 275, 80, "", kField},
};

// Does nothing, but as the timer's callback it is what DispatchMessageA calls, so the ticks never
// reach MainProc.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {}

// Runs inside CreateWindowExA. A result of -1 makes that call return null, and WinMain then ends
// the program.
LRESULT OnCreate(HWND window, HINSTANCE instance) {
    char text[256];
    LoadStringA(instance, IDS_PRODUCT, text, sizeof text);
    SetWindowTextA(window, text);
    // The first argument of Button is the picture's index in the toolbar bitmap, 0 to 12, so it
    // must follow the bitmap's order. Buttons that need a document start disabled.
    TBBUTTON buttons[] = {
        Separator(),
        Button(0, IDM_NEW, true),
        Separator(),
        Button(1, IDM_OPEN, true),
        Button(2, IDM_SAVE, false),
        Separator(),
        Button(3, IDM_PRINT, false),
        Button(4, IDM_PROPERTIES, false),
        Separator(),
        Button(5, IDM_COPY_PASSWORD, false),
        Button(6, IDM_VISIT_URL, false),
        Separator(),
        Button(7, IDM_ADD_ACCOUNT, false),
        Button(8, IDM_EDIT_ACCOUNT, false),
        Separator(),
        Button(9, IDM_DELETE_ACCOUNT, false),
        Separator(),
        Button(10, IDM_OPTIONS, true),
        Separator(),
        Button(11, IDM_HELP_CONTENTS, true),
        Button(12, IDM_ABOUT, true),
    };
    if (!CreateToolbarEx(window,
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_TOOLTIPS | CCS_TOP,
                         IDC_TOOLBAR, 13, instance, IDB_TOOLBAR, buttons,
                         sizeof buttons / sizeof buttons[0], 0, 0, 16, 16, sizeof(TBBUTTON)))
        return -1;
    std::memset(&documentRecord, 0, sizeof documentRecord);
    for (const Control& c : kControls) {
        HWND control = CreateWindowExA(
            0, c.className, c.text, WS_CHILD | WS_VISIBLE | c.style, c.x, c.y, c.width, c.height,
            window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
        if (!control)
            return -1;
        // A stock font belongs to the system and need not be deleted. FALSE asks for no immediate
        // redraw, as the window has yet to be painted.
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT)),
                     FALSE);
        // With no document open the labels and the list are disabled; the value fields stay
        // enabled.
        if (c.id == -1 || c.id == IDC_ACCOUNT_LIST)
            EnableWindow(control, FALSE);
    }
    const unsigned iconIds[5] = {IDI_CARD_INDEX, IDI_PEOPLE, IDI_KEYS, IDI_GLOBE, IDI_KEYBOARD};
    for (int i = 0; i < 5; ++i)
        icons[i] = LoadIconA(instance, MAKEINTRESOURCEA(iconIds[i]));
    // SetTimer returns 0 on failure, which here makes the whole window creation fail.
    return SetTimer(window, 32868, 1000, Tick) ? 0 : -1;
}

// Draws the etched line under the toolbar and then the icons, through two device contexts.
void OnPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT bar;
    GetClientRect(GetDlgItem(window, IDC_TOOLBAR), &bar);
    // The context from BeginPaint is clipped to the area needing repainting; this one covers the
    // whole client area, so the line is drawn in full each time.
    HDC whole = GetDC(window);
    HPEN shadow = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ previous = SelectObject(whole, shadow);
    MoveToEx(whole, bar.left, bar.bottom + 2, nullptr);
    LineTo(whole, bar.right, bar.bottom + 2);
    HPEN light = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNHIGHLIGHT));
    SelectObject(whole, light);
    // With a toolbar 28 high, the shadow runs at y = 30 and the highlight at 31, then the last
    // stroke turns up towards 29. LineTo leaves out its end point, so that stroke stops at 30.
    MoveToEx(whole, bar.left, bar.bottom + 3, nullptr);
    LineTo(whole, bar.right, bar.bottom + 3);
    LineTo(whole, bar.right, bar.bottom + 1);
    // Puts the original pen back, since a pen still selected in a context cannot be deleted.
    SelectObject(whole, previous);
    DeleteObject(shadow);
    DeleteObject(light);
    ReleaseDC(window, whole);
    for (int i = 0; i < 5; ++i)
        DrawIcon(dc, kIconAt[i].x, kIconAt[i].y, icons[i]);
    EndPaint(window, &paint);
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(window, reinterpret_cast<CREATESTRUCTA*>(lParam)->hInstance);
    case WM_PAINT: OnPaint(window); return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        // Labels get no colours here; the fields and the list are given the window colours below.
        if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == -1)
            return 0;
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        // The system only borrows the brush, so one brush serves every request.
        return reinterpret_cast<LRESULT>(windowBrush);
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showState) {
#ifdef YARDSTICK_STEPS
    // Constructed before any work, and named as the STEP macro expects.
    StepClock clock;
#endif
    // A window of this class means that another instance is running; this one leaves without
    // bringing it to the front.
    if (FindWindowA(kClassName, nullptr))
        return 0;
    STEP("single_instance");
    InitCommonControls();
    char path[256];
    DWORD length = GetModuleFileNameA(nullptr, path, 255);
    // The copy is limited to 255 characters, so a longer path is cut and its end mark lands on the
    // last element, index 255. On failure the length is 0 and the path is empty.
    path[length < 255 ? length : 255] = '\0';
    CharLowerA(path);
    char help[300];
    snprintf(help, sizeof help, "%s.hlp", path);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(help, &found);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    windowBrush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    RECT desktop;
    GetClientRect(GetDesktopWindow(), &desktop);
    STEP("paths_brushes");

    ReadSettings();
    STEP("settings");
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_MAIN));
    STEP("accelerators");
    // Comes before the main window is built so that the picture covers that time; it needs desktop
    // from above.
    HWND splash = ShowSplash(instance, desktop);
    STEP("splash_shown");

    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_KEYS));
    wc.hIconSm = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_SMALL), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    // The class menu becomes the window's own, which is where GetMenu finds it below.
    wc.lpszMenuName = MAKEINTRESOURCEA(IDM_MAIN);
    wc.lpszClassName = kClassName;
    if (!RegisterClassExA(&wc))
        return 0;
    STEP("main_class");
    int width = 369 + 2 * GetSystemMetrics(SM_CYDLGFRAME);
    int height = 311 + 2 * GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CYCAPTION) +
                 GetSystemMetrics(SM_CYMENU);
    // OnCreate runs within this call, so settings and windowBrush must be ready. The casts let
    // negative positions through: a stored 0xFFFFFFF6 becomes -10.
    HWND window =
        CreateWindowExA(0, kClassName, "Cofferly", WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX,
                        static_cast<int>(settings.left), static_cast<int>(settings.top), width,
                        height, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 0;
    STEP("main_window_created");
    // The window has a fixed frame and no maximise box, so a request to start maximised becomes a
    // normal show.
    ShowWindow(window, showState == SW_SHOWMAXIMIZED ? SW_RESTORE : showState);
    STEP("main_window_shown");
    UpdateWindow(window);
    STEP("main_window_painted");
    // The menu items that need a document.
    HMENU menu = GetMenu(window);
    // MF_BYCOMMAND finds the items by identifier in the submenus too, so their positions do not
    // matter.
    for (unsigned command :
         {IDM_CLOSE, IDM_PROPERTIES, IDM_SAVE, IDM_SAVE_AS, IDM_PRINT, IDM_FILE_PASSWORD,
          IDM_COPY_PASSWORD, IDM_ADD_ACCOUNT, IDM_EDIT_ACCOUNT, IDM_DELETE_ACCOUNT, IDM_READ_ONLY,
          IDM_VISIT_URL, IDM_SORT_ACCOUNT, IDM_SORT_USER_NAME, IDM_SORT_PASSWORD})
        EnableMenuItem(menu, command, MF_BYCOMMAND | MF_GRAYED);
    SetFocus(GetDlgItem(window, IDC_ACCOUNT_LIST));
    STEP("menus_focus");
    // The window goes first, because SplashProc still needs the bitmap for as long as it can be
    // asked to paint.
    DestroyWindow(splash);
    DeleteObject(title);
    STEP("splash_closed");
#ifdef YARDSTICK_STEPS
    PumpUntilIdle();
    STEP("repainted_idle");
    clock.Print();
    // The timed build ends here and does not enter the message loop.
    return 0;
#endif

    MSG message;
    // Comparing with 1 ends the loop both on WM_QUIT, which gives 0, and on an error, which gives
    // -1 and would pass a plain truth test.
    while (GetMessageA(&message, nullptr, 0, 0) == 1) {
        // A key that matches an accelerator has already been sent to the window as a command, so
        // it must not be dispatched again.
        if (!TranslateAcceleratorA(window, accelerators, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return 0;
}
