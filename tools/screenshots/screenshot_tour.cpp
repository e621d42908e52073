// Takes the pictures of the README and the user guide inside one run of the
// program's own code: the main window with the sample document open and an
// account shown, the account editor, the Options sheet, and the main window
// again showing an account named in Cyrillic, Greek and CJK. Each window is
// copied from the screen into a BMP file named on the command line.
//   screenshot_tour SAMPLE_PATH MAIN_BMP EDITOR_BMP SHEET_BMP SCRIPTS_BMP
#include "app/startup.h"
#include "app/program_records.h"
#include "document/account_document.h"
#include "document/store/cipher.h"
#include "document/document_file.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "win/app_values.h"
#include "win/handles.h"
#include "win/text_ops.h"

#include <cstdio>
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
    bool done;
    int ticks;
} capture;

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
    capture.done = SaveWindowPicture(dialog, capture.path);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

bool PictureDialog(HWND window, unsigned command, const char* caption, const char* path) {
    capture = {caption, path, false, 0};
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
    Document.RecordCount = 0;
    for (const Texts& t : accounts) {
        AccountRecord& r = Document.Records[Document.RecordCount++];
        r = {};
        BoundedCopy(r.AccountName, sizeof r.AccountName, t.name);
        BoundedCopy(r.LoginName, sizeof r.LoginName, t.login);
        BoundedCopy(r.Password, sizeof r.Password, t.password);
        BoundedCopy(r.WebSite, sizeof r.WebSite, t.site);
        BoundedCopy(r.Comments, sizeof r.Comments, t.comments);
    }
    Document.SelectedIndex = 0;
    RefillAccountList(Program.form, Document);
    SendDlgItemMessageA(window, IDC_ACCOUNT_LIST, CB_SETCURSEL, 2, 0);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_ACCOUNT_LIST, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, IDC_ACCOUNT_LIST)));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr,
                     "usage: screenshot_tour SAMPLE MAIN_BMP EDITOR_BMP SHEET_BMP SCRIPTS_BMP\n");
        return 2;
    }
    InitApplication(GetModuleHandleA(nullptr));
    if (!InitInstance(ProgramSettings))
        return 1;
    ProgramSettings.options.TopMost = 0;
    ProgramSettings.options.Show = 1; // the shown account stays while it is pictured
    ProgramSettings.options.Confirm = 0;
    ProgramSettings.options.AutoLoad = 0;
    ProgramSettings.options.CommandLineFile = 0;
    HWND window = CreateMainWindow(SW_SHOWNORMAL, Program);
    if (!window)
        return 1;
    BoundedCopy(Document.FileName, sizeof Document.FileName, argv[1]);
    if (!ReadDocumentWithDigest(window, Document, ProgramKey, ProgramSettings.options,
                                PasswordDigest("sample")))
        return 1;
    SendDlgItemMessageA(window, IDC_ACCOUNT_LIST, CB_SETCURSEL, 3, 0);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_ACCOUNT_LIST, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, IDC_ACCOUNT_LIST)));
    SetForegroundWindow(window);
    Pump(800);
    bool ok = SaveWindowPicture(window, argv[2]);
    ProgramSettings.options.Show = 0; // the sheet shows the options as a new user has them
    ok = PictureDialog(window, IDM_EDIT_ACCOUNT, " Edit Account Information", argv[3]) && ok;
    ok = PictureDialog(window, IDM_OPTIONS, " Cofferly Options", argv[4]) && ok;
    ProgramSettings.options.Show = 1;
    ShowAccountsInOtherScripts(window);
    SetForegroundWindow(window);
    Pump(800);
    ok = SaveWindowPicture(window, argv[5]) && ok;
    Document.Modified = 0;
    DestroyWindow(window);
    return ok ? 0 : 1;
}
