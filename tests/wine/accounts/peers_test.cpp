// The clipboard and the browser as other programs see them: X's clipboard
// through xclip, a second Windows process, and a stand-in browser that
// winebrowser starts.
#include "account_fixture.h"

#include "accounts/account_commands.h"
#include "app/program_records.h"
#include "document/account_document.h"
#include "resources/resource_ids.h"
#include "win/handles.h"
#include "win/utf8_text.h"
#include "wine/support/dialog_driver.h"

#include <cstdlib>
#include <string>

namespace {

// Wine's own export: the host path of a Windows path, or "" without one.
std::string UnixPath(const std::string& windowsPath) {
    using ToUnix = char*(CDECL*)(const WCHAR*);
    auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        return "";
    WCHAR wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH);
    char* unix = toUnix(wide);
    std::string path = unix ? unix : "";
    HeapFree(GetProcessHeap(), 0, unix);
    return path;
}

bool HostHas(const char* windowsPath) {
    return GetFileAttributesA(windowsPath) != INVALID_FILE_ATTRIBUTES;
}

// Runs a shell command line on the host and returns its exit status, -1
// when it has not finished in time. Wine starts host programs but gives no
// process handle to wait on, so the command reports its end in a file.
int RunOnHost(const TempFolder& folder, const std::string& command, unsigned waitMs = 10000) {
    static int serial = 0;
    std::string done = folder.File("host" + std::to_string(++serial) + ".status");
    std::string line = "/bin/sh -c \"" + command + "; echo $? > '" + UnixPath(done) + "'\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return -1;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    DWORD start = GetTickCount();
    std::string status;
    while ((status = ReadWholeFile(done)).empty() && GetTickCount() - start < waitMs)
        Pump(20);
    return status.empty() ? -1 : std::atoi(status.c_str());
}

std::string SelfPath() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

// Points winebrowser at a script that appends each address it gets to a log,
// and puts the old setting back afterwards.
class StandInBrowser {
  public:
    explicit StandInBrowser(const TempFolder& folder) {
        log_ = folder.File("browser.log");
        std::string script = folder.File("browser.sh");
        WriteWholeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + UnixPath(log_) + "'\n");
        ok_ = RunOnHost(folder, "chmod 755 '" + UnixPath(script) + "'") == 0;
        RegistryKey key;
        if (key.Open(HKEY_CURRENT_USER, kKey, KEY_QUERY_VALUE)) {
            char old[512];
            DWORD size = sizeof old;
            if (RegQueryValueExA(key.get(), kValue, nullptr, nullptr, reinterpret_cast<BYTE*>(old),
                                 &size) == ERROR_SUCCESS) {
                hadOld_ = true;
                old_.assign(old, strnlen(old, sizeof old));
            }
        }
        ok_ = ok_ && key.Create(HKEY_CURRENT_USER, kKey) &&
              SetTextValue(key.get(), kValue, UnixPath(script).c_str()) == ERROR_SUCCESS;
    }
    ~StandInBrowser() {
        RegistryKey key;
        if (key.Create(HKEY_CURRENT_USER, kKey)) {
            if (hadOld_)
                SetTextValue(key.get(), kValue, old_.c_str());
            else
                RegDeleteValueA(key.get(), kValue);
        }
    }
    bool Ready() const { return ok_; }
    // Waits for the launch to be logged; the launch runs on its own.
    std::string NextLog(unsigned waitMs = 8000) {
        DWORD start = GetTickCount();
        std::string text;
        while ((text = ReadWholeFile(log_)).size() <= consumed_ && GetTickCount() - start < waitMs)
            Pump(50);
        std::string fresh = text.size() > consumed_ ? text.substr(consumed_) : "";
        consumed_ = text.size();
        return fresh;
    }

  private:
    static constexpr const char* kKey = "Software\\Wine\\WineBrowser";
    static constexpr const char* kValue = "Browsers";
    std::string log_;
    std::string old_;
    bool hadOld_ = false;
    bool ok_ = false;
    size_t consumed_ = 0;
};

} // namespace

// Run by CopiedPasswordReachesOtherPrograms in a second process.
TEST(ClipboardPeer, DISABLED_WriteClipboardToFile) {
    const char* out = std::getenv("COFFERLY_CLIPBOARD_OUT");
    ASSERT_TRUE(out);
    ASSERT_TRUE(WriteWholeFile(out, ClipboardText()));
}

TEST_F(AccountTest, CopiedPasswordReachesOtherPrograms) {
    LoadAccounts({Account("Bank", "me", "X1y2-Z3 w!", "")}, 1);
    Command(IDM_COPY_PASSWORD);

    std::string peerOut = folder_.File("peer.txt");
    SetEnvironmentVariableA("COFFERLY_CLIPBOARD_OUT", peerOut.c_str());
    DWORD code = 99;
    ASSERT_TRUE(RunPumping("\"" + SelfPath() +
                               "\" --gtest_also_run_disabled_tests "
                               "--gtest_filter=ClipboardPeer.DISABLED_WriteClipboardToFile",
                           20000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(ReadWholeFile(peerOut), "X1y2-Z3 w!");

    if (!HostHas("Z:\\usr\\bin\\xclip"))
        GTEST_SKIP() << "xclip is not installed (tools/ensure-packages.sh installs it)";
    std::string xOut = folder_.File("x.txt");
    EXPECT_EQ(RunOnHost(folder_, "xclip -selection clipboard -o > '" + UnixPath(xOut) + "'"), 0);
    EXPECT_EQ(ReadWholeFile(xOut), "X1y2-Z3 w!");
}

// The clipboard's CF_UNICODETEXT as UTF-8; "" when it holds none.
std::string UnicodeClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr))
        return "<cannot open>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = Utf8FromWide(units);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Copied UTF-8 reaches X and Windows readers as the same characters.
TEST_F(AccountTest, CopiedTextsInAnyScriptReachOtherProgramsIntact) {
    const char* texts[] = {"Сбербанк", "Ελληνικά", "微信", "🔑 vault", "пароль-密码"};
    bool xclip = HostHas("Z:\\usr\\bin\\xclip");
    std::string xOut = folder_.File("x.txt");
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ASSERT_EQ(CopyTextToClipboard(window_, text), 1);
        EXPECT_EQ(UnicodeClipboardText(), text);
        if (xclip) {
            EXPECT_EQ(
                RunOnHost(folder_, "xclip -selection clipboard -o > '" + UnixPath(xOut) + "'"), 0);
            EXPECT_EQ(ReadWholeFile(xOut), text);
        }
    }
    // A password copied by the command goes the same way.
    LoadAccounts({Account("Bank", "me", "пароль-密码", "")}, 1);
    Command(IDM_COPY_PASSWORD);
    EXPECT_EQ(UnicodeClipboardText(), "пароль-密码");
    if (!xclip)
        GTEST_SKIP() << "xclip is not installed (tools/ensure-packages.sh installs it)";
}

TEST_F(AccountTest, VisitingOpensOnlyWebAddressesWithoutAsking) {
    StandInBrowser browser(folder_);
    ASSERT_TRUE(browser.Ready());
    LoadAccounts({Account("Plain", "", "", "http://example.com/path?q=1"),
                  Account("Bare", "", "pw-bare", "www.example.com"),
                  Account("Program", "", "", "C:\\some\\program.exe http://x"),
                  Account("Inside", "", "", "x https://example.com/"),
                  Account("Capitals", "", "", "HTTP://EXAMPLE.COM/UP"),
                  Account("None", "", "pw", ""),
                  Account("Secure", "", "", "https://example.com/s?q=1")},
                 1);
    Command(IDM_VISIT_URL);
    EXPECT_EQ(browser.NextLog(), "http://example.com/path?q=1\n");
    Select(7);
    Command(IDM_VISIT_URL);
    EXPECT_EQ(browser.NextLog(), "https://example.com/s?q=1\n");

    // Not a plain web address: the question first, with the password
    // already on the clipboard; No opens nothing.
    struct Case {
        int entry;
        const char* site;
    } asked[] = {{2, "www.example.com"},
                 {3, "C:\\some\\program.exe http://x"},
                 {4, "x https://example.com/"},
                 {5, "HTTP://EXAMPLE.COM/UP"}};
    for (const Case& c : asked) {
        SCOPED_TRACE(c.site);
        Select(c.entry);
        DialogDriver driver;
        driver.Expect("Cofferly", [&](DialogView& box) {
            EXPECT_EQ(box.Text(IDC_BOX_TEXT),
                      std::string("\rURL: '") + c.site +
                          "'\r\rThis may not be a vaild web site URL address.\r"
                          "Would you like to attempt to visit it anyway?");
            if (c.entry == 2) {
                EXPECT_EQ(ClipboardText(), "pw-bare");
            }
            box.Press(IDNO);
        });
        EXPECT_EQ(VisitAccountUrl(Program.form, Document, 0), 0);
        driver.Finish();
    }
    EXPECT_EQ(ClipboardText(), "pw-bare");

    // Yes hands it to the shell as it is.
    Select(5);
    DialogDriver driver;
    driver.Expect("Cofferly", [](DialogView& box) { box.Press(IDYES); });
    Command(IDM_VISIT_URL);
    driver.Finish();
    EXPECT_EQ(browser.NextLog(), "http://example.com/UP\n");

    // No web site: the beep only, nothing asked or opened.
    Select(6);
    DialogDriver none;
    EXPECT_EQ(VisitAccountUrl(Program.form, Document, 0), 0);
    none.Finish();
    EXPECT_EQ(none.Rescued(), 0);
    EXPECT_EQ(browser.NextLog(1000), "");
}

namespace {

// X's clipboard as xclip reads it; "" when it offers no text.
std::string XClipboard(const TempFolder& folder) {
    std::string out = folder.File("x-out.txt");
    DeleteFileA(out.c_str());
    RunOnHost(folder, "xclip -selection clipboard -o > '" + UnixPath(out) + "' 2>/dev/null");
    return ReadWholeFile(out);
}

// Another X client's copy; xclip stays in the background to serve it.
bool XCopy(const TempFolder& folder, const std::string& text) {
    return RunOnHost(folder, "printf '" + text + "' | xclip -selection clipboard -i") == 0;
}

// Waits for X's clipboard to read as expected, up to ms.
std::string XClipboardAfter(const TempFolder& folder, const std::string& wanted, unsigned ms) {
    DWORD start = GetTickCount();
    std::string text;
    while ((text = XClipboard(folder)) != wanted && GetTickCount() - start < ms)
        Pump(100);
    return text;
}

DWORD MarkerValue(const char* format) {
    DWORD value = 0xFFFFFFFF;
    if (!OpenClipboard(nullptr))
        return value;
    if (HANDLE data = GetClipboardData(RegisterClipboardFormatA(format))) {
        if (GlobalSize(data) >= sizeof value) {
            if (const void* bytes = GlobalLock(data)) {
                memcpy(&value, bytes, sizeof value);
                GlobalUnlock(data);
            }
        }
    }
    CloseClipboard();
    return value;
}

} // namespace

TEST_F(AccountTest, ACopiedPasswordIsKeptOutOfClipboardHistoryWhateverTheOption) {
    LoadAccounts({Account("Bank", "me", "hist-pw", "")}, 1);
    for (uint32_t seconds : {0u, 30u}) {
        SCOPED_TRACE(seconds);
        ProgramSettings.options.clipboardClear = seconds;
        ASSERT_TRUE(CopyTextToClipboard(nullptr, "other"));
        Command(IDM_COPY_PASSWORD);
        EXPECT_EQ(ClipboardText(), "hist-pw");
        EXPECT_EQ(MarkerValue("ExcludeClipboardContentFromMonitorProcessing"), 0u);
        EXPECT_EQ(MarkerValue("CanIncludeInClipboardHistory"), 0u);
    }
    // Other text the program copies is not marked.
    ASSERT_TRUE(CopyTextToClipboard(nullptr, "plain"));
    EXPECT_FALSE(
        IsClipboardFormatAvailable(RegisterClipboardFormatA("CanIncludeInClipboardHistory")));
}

TEST_F(AccountTest, TheClipboardIsClearedAfterItsTimeOnlyWhileItHoldsTheCopiedPassword) {
    if (!HostHas("Z:\\usr\\bin\\xclip"))
        GTEST_SKIP() << "xclip is not installed (tools/ensure-packages.sh installs it)";
    // The settings' shortest time is 5 s; the command takes whatever they hold.
    ProgramSettings.options.clipboardClear = 1;
    LoadAccounts({Account("Bank", "me", "clear-me", "")}, 1);

    Command(IDM_COPY_PASSWORD);
    EXPECT_EQ(XClipboardAfter(folder_, "clear-me", 3000), "clear-me");
    EXPECT_EQ(XClipboardAfter(folder_, "", 4000), "");
    EXPECT_EQ(ClipboardText(), "");

    // Someone else copies after the password: their text stays.
    Command(IDM_COPY_PASSWORD);
    ASSERT_TRUE(XCopy(folder_, "theirs"));
    EXPECT_EQ(XClipboardAfter(folder_, "theirs", 3000), "theirs");
    Pump(2000);
    EXPECT_EQ(XClipboard(folder_), "theirs");

    // Closing the document clears at once, long before the time.
    ProgramSettings.options.clipboardClear = 600;
    Command(IDM_COPY_PASSWORD);
    EXPECT_EQ(XClipboardAfter(folder_, "clear-me", 3000), "clear-me");
    Document.modified = 0;
    Command(IDM_CLOSE);
    EXPECT_EQ(ClipboardText(), "");
    EXPECT_EQ(XClipboardAfter(folder_, "", 3000), "");
}

TEST_F(AccountTest, ACopiedPasswordStaysWithClearingOffAndGoesAtExitWithItOn) {
    LoadAccounts({Account("Bank", "me", "stays", "")}, 1);
    Command(IDM_COPY_PASSWORD);
    Destroy();
    EXPECT_EQ(ClipboardText(), "stays");

    ProgramSettings.options.clipboardClear = 600;
    Create();
    LoadAccounts({Account("Bank", "me", "goes", "")}, 1);
    Command(IDM_COPY_PASSWORD);
    EXPECT_EQ(ClipboardText(), "goes");
    Destroy();
    EXPECT_EQ(ClipboardText(), "");
}
