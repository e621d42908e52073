// Takes the pictures of the README and the user guide inside one run of the
// program's own code: the main window with the sample document open and an
// account shown, the account editor, the Options sheet on its first page and
// on its Security page, the main window again showing an account named in
// Cyrillic, Greek and CJK, and the File Properties of a protected document.
// Each window is copied from the screen into a BMP file of FOLDER: main,
// editor, sheet, security, scripts and properties.bmp. A picture that fails
// is named on stderr and the others are still taken. With --scaled, for a
// run at another scale, the main window and the Options sheet alone.
//   screenshot_tour SAMPLE PROTECTED_SAMPLE FOLDER [--scaled]
#include "app/startup.h"
#include "app/program_records.h"
#include "document/account_document.h"
#include "document/store/cipher.h"
#include "document/document_file.h"
#include "document/typed_password.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "win/app_values.h"
#include "win/handles.h"
#include "win/text_ops.h"

#include <cstdio>
#include <commctrl.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Pump(DWORD ms) {
    DWORD start = GetTickCount();
    MSG message;
    while (GetTickCount() - start < ms) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(10);
    }
}

bool SaveWindowPicture(HWND window, const char* path) {
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    WindowDC screen(nullptr);
    MemoryDC memory(CreateCompatibleDC(screen.get()));
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    GdiObject<HBITMAP> picture(
        CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory || !picture || !bits)
        return false;
    {
        Selection selected(memory.get(), picture.get());
        BitBlt(memory.get(), 0, 0, width, height, screen.get(), r.left, r.top, SRCCOPY);
    }
    GdiFlush();
    const DWORD stride = ((width * 3 + 3) / 4) * 4;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + stride * height;
    FILE* out = std::fopen(path, "wb");
    if (!out)
        return false;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
    std::fwrite(bits, stride, height, out);
    return std::fclose(out) == 0;
}

// The dialog a command opens is pictured from a timer inside its modal loop,
// then closed.
struct Capture {
    const char* caption;
    const char* path;
    const char* page; // a property sheet's page by its tab's text, or nullptr
    bool done;
    int ticks;
} capture;

// By its text, so that pages added or moved keep the picture right.
bool ShowSheetPage(HWND sheet, const char* title) {
    HWND tabs = PropSheet_GetTabControl(sheet);
    const int count = TabCtrl_GetItemCount(tabs);
    for (int i = 0; i < count; ++i) {
        char text[64] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        if (SendMessageA(tabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item)) &&
            strcmp(text, title) == 0)
            return PropSheet_SetCurSel(sheet, nullptr, i) != FALSE;
    }
    std::fprintf(stderr, "screenshot_tour: no page \"%s\"\n", title);
    return false;
}

void CALLBACK CaptureTick(HWND, UINT, UINT_PTR timer, DWORD) {
    // The dialog of the command is the foreground window once it is up.
    HWND dialog = GetForegroundWindow();
    char shown[256] = "";
    GetWindowTextA(dialog, shown, sizeof shown);
    if (++capture.ticks > 50) {
        // Not the dialog we wait for: say what came instead, and close it.
        HWND other = GetForegroundWindow();
        char caption[256] = "";
        GetWindowTextA(other, caption, sizeof caption);
        std::fprintf(stderr, "screenshot_tour: \"%s\" came instead\n", caption);
        KillTimer(nullptr, timer);
        PostMessageA(other, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    if (strcmp(shown, capture.caption) != 0 || !IsWindowVisible(dialog))
        return;
    KillTimer(nullptr, timer); // before the pump below, which would run it again
    Pump(400);                 // let it paint
    if (capture.page && !ShowSheetPage(dialog, capture.page)) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    if (capture.page)
        Pump(400);
    capture.done = SaveWindowPicture(dialog, capture.path);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

bool PictureDialog(HWND window, unsigned command, const char* caption, const std::string& path,
                   const char* page = nullptr) {
    capture = {caption, path.c_str(), page, false, 0};
    SetTimer(nullptr, 0, 100, CaptureTick);
    SendMessageA(window, WM_COMMAND, command, 0);
    if (!capture.done)
        std::fprintf(stderr, "screenshot_tour: no \"%s\" to picture\n", caption);
    return capture.done;
}

// The document of the last picture, made here: records hold UTF-8.
void ShowAccountsInOtherScripts(HWND window) {
    struct Texts {
        const char* name;
        const char* login;
        const char* password;
        const char* site;
        const char* comments;
    } const accounts[] = {
        {"Почта России", "ivanova", "пароль-2024", "https://www.pochta.ru", ""},
        {"Сбербанк Ελληνικά 微信", "пользователь", "пароль-密码", "https://online.sberbank.ru",
         "Κωδικός για την τράπεζα; 微信支付 на телефоне."},
        {"Ταχυδρομείο", "xristis", "κωδικός", "https://mail.example.gr", ""},
    };
    Document.recordCount = 0;
    for (const Texts& t : accounts) {
        AccountRecord& r = Document.records[Document.recordCount++];
        r = {};
        BoundedCopy(r.accountName, sizeof r.accountName, t.name);
        BoundedCopy(r.loginName, sizeof r.loginName, t.login);
        BoundedCopy(r.password, sizeof r.password, t.password);
        BoundedCopy(r.webSite, sizeof r.webSite, t.site);
        BoundedCopy(r.comments, sizeof r.comments, t.comments);
    }
    Document.selectedIndex = 0;
    RefillAccountList(Program.form, Document);
    SendDlgItemMessageA(window, IDC_ACCOUNT_LIST, CB_SETCURSEL, 2, 0);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_ACCOUNT_LIST, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, IDC_ACCOUNT_LIST)));
}

bool SaveMainWindow(HWND window, const std::string& path) {
    SetForegroundWindow(window);
    Pump(800);
    const bool saved = SaveWindowPicture(window, path.c_str());
    if (!saved)
        std::fprintf(stderr, "screenshot_tour: no picture of the main window for %s\n",
                     path.c_str());
    return saved;
}

void ShowAccount(HWND window, int index) {
    SendDlgItemMessageA(window, IDC_ACCOUNT_LIST, CB_SETCURSEL, index, 0);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_ACCOUNT_LIST, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, IDC_ACCOUNT_LIST)));
}

// Opens a document with the sample's password, as File, Open would after
// the password dialog.
bool OpenSample(HWND window, const char* path) {
    Document.modified = 0;
    BoundedCopy(Document.fileName, sizeof Document.fileName, path);
    TypedPassword typed;
    typed.Set("sample", 6);
    if (ReadDocumentWithDigest(window, Document, ProgramKey, ProgramSettings.options,
                               PasswordDigest("sample"), &typed))
        return true;
    std::fprintf(stderr, "screenshot_tour: %s did not open with the password \"sample\"\n", path);
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const bool scaled = argc == 5 && std::string(argv[4]) == "--scaled";
    if (argc != 4 && !scaled) {
        std::fprintf(stderr, "usage: screenshot_tour SAMPLE PROTECTED_SAMPLE FOLDER [--scaled]\n");
        return 2;
    }
    const std::string folder = std::string(argv[3]) + "\\";
    InitApplication(GetModuleHandleA(nullptr));
    if (!InitInstance(ProgramSettings))
        return 1;
    AppSettings& options = ProgramSettings.options;
    // What a new user has (the script starts each run from no settings),
    // which the sheet's pictures show.
    const AppSettings defaults = options;
    options.topMost = 0;
    options.show = 1; // the shown account stays while it is pictured
    options.confirm = 0;
    options.autoLoad = 0;
    options.commandLineFile = 0;
    HWND window = CreateMainWindow(SW_SHOWNORMAL, Program);
    if (!window)
        return 1;
    if (!OpenSample(window, argv[1]))
        return 1;
    ShowAccount(window, 3);
    bool ok = SaveMainWindow(window, folder + "main.bmp");
    const AppSettings quiet = options;
    if (scaled) {
        options = defaults;
        ok = PictureDialog(window, IDM_OPTIONS, " Cofferly Options", folder + "sheet.bmp") && ok;
        options = quiet;
        DestroyWindow(window);
        return ok ? 0 : 1;
    }
    ok = PictureDialog(window, IDM_EDIT_ACCOUNT, " Edit Account Information",
                       folder + "editor.bmp") &&
         ok;
    options = defaults;
    ok = PictureDialog(window, IDM_OPTIONS, " Cofferly Options", folder + "sheet.bmp") && ok;
    // As the Linux launcher's first run sets them in the user's prefix.
    options.strongProtection = 1;
    options.clipboardClear = 30;
    ok = PictureDialog(window, IDM_OPTIONS, " Cofferly Options", folder + "security.bmp",
                       "Security") &&
         ok;
    options = quiet;
    ShowAccountsInOtherScripts(window);
    ok = SaveMainWindow(window, folder + "scripts.bmp") && ok;
    ok = OpenSample(window, argv[2]) &&
         PictureDialog(window, IDM_PROPERTIES, " File Properties", folder + "properties.bmp") && ok;
    Document.modified = 0;
    DestroyWindow(window);
    return ok ? 0 : 1;
}
