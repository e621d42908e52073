// The Version page, the web site and the help commands without a help file.
#include "options_fixture.h"

#include "app/startup.h"
#include "app/program_records.h"
#include "document/account_document.h"
#include "options/options_sheet.h"
#include "options/web_site.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "ui/help_topic.h"
#include "win/app_values.h"
#include "win/file_paths.h"
#include "win/handles.h"
#include "wine/support/shell_fixture.h"

#include <cstdio>
#include <vector>

namespace {

// Checks what the program says about itself and where its help and web site commands lead. Version
// blocks and manifests are read from the executables' resources and compared with the Version page
// or with fixed values. Guard classes replace the help path, the guide path, the viewer setting
// and Wine's browser for a while and restore them in their destructors, because App and the
// registry outlive a single test. The help tests then call ShowHelpTopic and UserHelp and look for
// either a notice or an address in the logging browser's file.
std::string VersionValue(const std::string& file, const char* name) {
    DWORD unused = 0;
    DWORD size = GetFileVersionInfoSizeA(file.c_str(), &unused);
    std::vector<char> block(size);
    void* text = nullptr;
    UINT length = 0;
    // Names one language and code page pair: 0409 is US English and 04E4 is code page 1252 in
    // hexadecimal. Texts stored under another pair are not found.
    std::string query = std::string("\\StringFileInfo\\040904E4\\") + name;
    // The order matters: a file without a version resource gives size 0, and the block is then
    // neither loaded nor queried. Each failure ends in the same marker text, so a comparison fails
    // with something readable.
    if (!size || !GetFileVersionInfoA(file.c_str(), 0, size, block.data()) ||
        !VerQueryValueA(block.data(), query.c_str(), &text, &length))
        return "(missing)";
    // The pointer leads into block, so the text is copied into the returned string before block is
    // freed.
    return static_cast<const char*>(text);
}

// The path of the running test executable, not that of ProgramPath(). The sheet runs inside this
// process, so this is the version block its page is compared with.
std::string ThisProgram() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

// The notice of a help file or guide that is not there.
void ExpectFileNotFound(DialogDriver& driver, const std::string& path) {
    // The path is captured by value. The callback runs when the box appears, and by then the
    // temporary string made from a caller's const char* is gone.
    driver.Expect("Error", [path](DialogView& box) {
        EXPECT_EQ(box.Text(IDC_BOX_TEXT), "File: " + path + "\r\rFile not found.");
        box.Press(IDOK);
    });
}

// The help path for one test; start-up's is put back afterwards.
class HelpPath {
  public:
    explicit HelpPath(const char* path) {
        snprintf(saved_, sizeof saved_, "%s", App.helpPath);
        snprintf(App.helpPath, sizeof App.helpPath, "%s", path);
    }
    ~HelpPath() { snprintf(App.helpPath, sizeof App.helpPath, "%s", saved_); }

  private:
    // As large as App.helpPath itself, so the saved path is not cut.
    char saved_[sizeof App.helpPath];
};

// The guide path and the HelpViewer setting for one test, put back afterwards.
class GuideSetting {
  public:
    // The old viewer is taken in the initializer list, before the body overwrites App.helpViewer.
    GuideSetting(const std::string& path, unsigned viewer) : viewer_(App.helpViewer) {
        snprintf(saved_, sizeof saved_, "%s", App.guidePath);
        snprintf(App.guidePath, sizeof App.guidePath, "%s", path.c_str());
        App.helpViewer = viewer;
    }
    ~GuideSetting() {
        snprintf(App.guidePath, sizeof App.guidePath, "%s", saved_);
        App.helpViewer = viewer_;
    }

  private:
    char saved_[sizeof App.guidePath];
    unsigned viewer_;
};

// Wine's winebrowser runs the programs named in this value; the stand-in
// logs the address it was given beside itself.
class LoggingBrowser {
  public:
    LoggingBrowser() : log_(DosPath(COFFERLY_LOG_BROWSER ".log")) {
        // Removes an old log first, or Received could return an address written for an earlier
        // test.
        DeleteFileA(log_.c_str());
        // Read before the value is replaced, and kept with its type and bytes so that the
        // destructor can write it back unchanged.
        saved_ = QueryRaw(HKEY_CURRENT_USER, kKey, "Browsers");
        RegistryKey key;
        EXPECT_TRUE(key.Create(HKEY_CURRENT_USER, kKey));
        SetTextValue(key.get(), "Browsers", COFFERLY_LOG_BROWSER);
    }
    ~LoggingBrowser() {
        RegistryKey key;
        if (key.Create(HKEY_CURRENT_USER, kKey)) {
            // A value that existed is restored as it was; one that did not is deleted, so the
            // logging browser does not stay registered.
            if (saved_.found)
                RegSetValueExA(key.get(), "Browsers", 0, saved_.type,
                               reinterpret_cast<const BYTE*>(saved_.bytes.data()),
                               static_cast<DWORD>(saved_.bytes.size()));
            else
                RegDeleteValueA(key.get(), "Browsers");
        }
        DeleteFileA(log_.c_str());
    }
    // Waits for the stand-in to write; the address it received, or empty.
    std::string Received(DWORD ms) const {
        DWORD start = GetTickCount();
        std::string text;
        // Reads the log at least once, even with a limit of 0, then every 50 ms until text arrives
        // or the time is up. The unsigned subtraction stays right when the tick count wraps: from
        // 0xFFFFFFF0 to 0x10 is 32 ms. Pumping keeps this thread's windows answering meanwhile.
        while ((text = ReadWholeFile(log_)).empty() && GetTickCount() - start < ms)
            Pump(50);
        return text;
    }

  private:
    static constexpr const char* kKey = "Software\\Wine\\WineBrowser";
    // Wine shows the Unix root as drive Z:, so "/tmp/b.log" becomes "Z:\tmp\b.log". The parameter
    // is a copy and can be changed in place.
    static std::string DosPath(std::string unixPath) {
        for (char& c : unixPath)
            if (c == '/')
                c = '\\';
        return "Z:" + unixPath;
    }
    std::string log_;
    RawValue saved_;
};

} // namespace

TEST_F(OptionsTest, TheVersionPageShowsTheProgramsOwnVersionBlock) {
    // In the order of the page's controls: the control IDC_VERSION_FIRST + i must show the value
    // called names[i].
    const char* const names[] = {"ProductName", "LegalCopyright", "FileDescription", "FileVersion",
                                 "Release"};
    std::vector<std::string> shown;
    DialogDriver driver;
    driver.Expect(kSheetCaption, [&](DialogView& sheet) {
        HWND page = CurrentPage(sheet);
        for (int i = 0; i < 5; ++i) {
            char text[256] = "";
            GetDlgItemTextA(page, IDC_VERSION_FIRST + i, text, sizeof text);
            shown.push_back(text);
        }
        char button[64] = "";
        GetDlgItemTextA(page, IDC_WEB_SITE_BUTTON, button, sizeof button);
        EXPECT_STREQ(button, kWebSiteAddress);
        sheet.Press(IDCANCEL);
    });
    ShowOptions(nullptr, Document, ProgramSettings, kVersionPage);
    driver.Finish();
    // Stops the test if the callback did not fill the list, because the loop and the checks below
    // index into it.
    ASSERT_EQ(shown.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(shown[i], VersionValue(ThisProgram(), names[i])) << names[i];
    // The loop would accept a wrong text shared by the page and the block; these two checks pin
    // down the product name and the version.
    EXPECT_EQ(shown[0], "Cofferly for Windows 95/NT");
    EXPECT_EQ(shown[3], "Version 3.5");
}

TEST(VersionBlock, TheProgramIsFileVersionThreeFive) {
    const std::string program = ProgramPath();
    DWORD unused = 0;
    DWORD size = GetFileVersionInfoSizeA(program.c_str(), &unused);
    ASSERT_GT(size, 0u) << program;
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(program.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root query "\" yields the fixed binary part. The pointer leads into block and is good
    // for as long as block lives.
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // The major number is in the high word and the minor in the low word, so 0x00030005 is 3.5.
    // The LS half holds the last two parts, both 0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00030005u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    // Compares 11 characters, the length of "Release 3.5", and leaves open what follows them.
    EXPECT_EQ(VersionValue(program, "Release").substr(0, 11), "Release 3.5");
}

TEST_F(OptionsTest, TheWebSiteButtonOpensTheAddressInTheBrowser) {
    LoggingBrowser browser;
    DialogDriver driver;
    driver.Expect(kSheetCaption, [](DialogView& sheet) {
        // The button belongs to the page and not to the sheet, so the page gets a DialogView of
        // its own to press it.
        DialogView(CurrentPage(sheet)).Press(IDC_WEB_SITE_BUTTON);
    });
    // Pressing the button does not close the sheet, so the driver meets it a second time and
    // cancels it.
    driver.Expect(kSheetCaption, [](DialogView& sheet) { sheet.Press(IDCANCEL); });
    ShowOptions(nullptr, Document, ProgramSettings, kVersionPage);
    driver.Finish();
    // The newline comes from the log and is not part of the address.
    EXPECT_EQ(browser.Received(10000), std::string(kWebSiteAddress) + "\n");
}

TEST_F(OptionsTest, TheWebSiteCommandOpensTheSameAddress) {
    LoggingBrowser browser;
    HWND window = CreateMainWindow(SW_SHOWNORMAL, Program);
    ASSERT_TRUE(window);
    // Sent straight to the main window, so the address is reached without the options sheet.
    SendMessageA(window, WM_COMMAND, IDM_WEB_SITE, 0);
    EXPECT_EQ(browser.Received(10000), std::string(kWebSiteAddress) + "\n");
    DestroyWindow(window);
    TakeQuit();
}

TEST_F(OptionsTest, EveryPagesHelpNamesItsTopicWhenTheHelpFileIsMissing) {
    // With an empty help path each Help button ends in a notice that quotes the topic number,
    // which makes the page's topic visible to the test.
    HelpPath none("");
    const struct {
        int page;
        unsigned topic;
    } cases[] = {
        {kGeneralPage, 100}, {kPrintingPage, 900},  {kExplorerPage, 200},
        {kVersionPage, 800}, {kSecurityPage, 1000},
    };
    for (const auto& c : cases) {
        DialogDriver driver;
        driver.Expect(kSheetCaption, [](DialogView& sheet) { sheet.Press(IDHELP); });
        driver.Expect("Cofferly", [&](DialogView& box) {
            EXPECT_EQ(box.Text(IDC_BOX_TEXT), "Help Topic ID: " + std::to_string(c.topic) +
                                                  "\r\rTopic not found in help file.\rCode: 2");
            box.Press(IDOK);
        });
        // The sheet is still open after the notice, so it has to be met again and cancelled.
        driver.Expect(kSheetCaption, [](DialogView& sheet) { sheet.Press(IDCANCEL); });
        ShowOptions(nullptr, Document, ProgramSettings, c.page);
        driver.Finish();
    }
}

TEST(Help, AMissingFileIsReportedWithoutAskingTheEngine) {
    TempFolder folder;
    const std::string gone = folder.File("cofferly.hlp");
    // Two ways to be missing: no path at all, and a path into a new folder where nothing was
    // written.
    for (const char* path : {"", gone.c_str()}) {
        SCOPED_TRACE(path);
        HelpPath help(path);
        DialogDriver driver;
        driver.Expect("Cofferly", [](DialogView& box) {
            EXPECT_EQ(box.Text(IDC_BOX_TEXT),
                      "Help Topic ID: 300\r\rTopic not found in help file.\rCode: 2");
            box.Press(IDOK);
        });
        EXPECT_EQ(ShowHelpTopic(nullptr, kHelpAccountEditor), 0);
        for (int item : {IDM_HELP_CONTENTS, IDM_HELP_SEARCH}) {
            // Announced just before the command that raises it, so one driver can serve the topic
            // call and both menu items.
            ExpectFileNotFound(driver, path);
            UserHelp(nullptr, item, nullptr);
        }
        driver.Finish();
        EXPECT_EQ(driver.Rescued(), 0) << "no box of the help engine";
    }
}

TEST(Help, AnUnknownItemIsNamedInTheNotice) {
    DialogDriver driver;
    driver.Expect("Error", [](DialogView& box) {
        EXPECT_EQ(box.Text(IDC_BOX_TEXT),
                  "UserHelp(item)\r\rInvalid help item specified (item:904)");
        box.Press(IDOK);
    });
    UserHelp(nullptr, 904, nullptr);
    driver.Finish();
}

TEST(Help, EachViewerSettingOpensItsViewer) {
    TempFolder folder;
    const std::string guide = folder.File("cofferly.html");
    ASSERT_TRUE(WriteWholeFile(guide, "<p>guide</p>"));
    HelpPath noHelpFile("");
    // Automatic means WinHelp under Wine: with no help file, its message and
    // no browser.
    for (unsigned viewer : {0u, 1u, 7u}) {
        SCOPED_TRACE(viewer);
        LoggingBrowser browser;
        GuideSetting setting(guide, viewer);
        DialogDriver driver;
        // The guide file exists here, so this notice shows that the settings 0, 1 and 7 ask for
        // the help file and do not fall back on the guide.
        driver.Expect("Cofferly", [](DialogView& box) {
            EXPECT_EQ(box.Text(IDC_BOX_TEXT),
                      "Help Topic ID: 300\r\rTopic not found in help file.\rCode: 2");
            box.Press(IDOK);
        });
        EXPECT_EQ(ShowHelpTopic(nullptr, kHelpAccountEditor), 0);
        driver.Finish();
        // This wait is spent in full on each pass, because nothing is meant to arrive; hence half
        // a second, where 10000 below is just an upper limit.
        EXPECT_EQ(browser.Received(500), "");
    }
    // Created after the loop's own guards are destroyed, so these save and later restore the state
    // from before the test.
    LoggingBrowser browser;
    GuideSetting setting(guide, 2);
    // Setting 2 opens the guide and returns 1, with no box to answer.
    EXPECT_EQ(ShowHelpTopic(nullptr, kHelpAccountEditor), 1);
    const std::string received = browser.Received(10000);
    EXPECT_NE(received.find("cofferly.html"), std::string::npos) << received;
    // The topic number becomes the address fragment: 300 gives "#context-300".
    EXPECT_NE(received.find("#context-300"), std::string::npos) << received;
}

TEST(Help, AMissingGuideIsReportedLikeAMissingHelpFile) {
    TempFolder folder;
    const std::string gone = folder.File("cofferly.html");
    for (const char* path : {"", gone.c_str()}) {
        SCOPED_TRACE(path);
        LoggingBrowser browser;
        GuideSetting setting(path, 2);
        DialogDriver driver;
        driver.Expect("Cofferly", [](DialogView& box) {
            EXPECT_EQ(box.Text(IDC_BOX_TEXT),
                      "Help Topic ID: 800\r\rTopic not found in help file.\rCode: 2");
            box.Press(IDOK);
        });
        EXPECT_EQ(ShowHelpTopic(nullptr, kHelpVersionPage), 0);
        // IDM_HELP_ON_HELP is checked here too, while the test of the missing help file leaves it
        // out.
        for (int item : {IDM_HELP_CONTENTS, IDM_HELP_SEARCH, IDM_HELP_ON_HELP}) {
            ExpectFileNotFound(driver, path);
            UserHelp(nullptr, item, nullptr);
        }
        driver.Finish();
        // Neither the topic nor the three menu items may hand the browser an address when the
        // guide is missing.
        EXPECT_EQ(browser.Received(200), "");
    }
}

TEST(Help, StartUpKeepsAMissingGuidesPathForItsNotice) {
    // Start-up sets App.guidePath from the module: the lower-case program path with ".html" for
    // its extension, so "c:\t\tests.exe" gives "c:\t\tests.html".
    InitApplication(GetModuleHandleA(nullptr));
    std::string program = ThisProgram();
    // Lowers the text in place, through a pointer to the string's own zero-ended characters.
    CharLowerA(&program[0]);
    const std::string guide = PathStripExtension(program) + ".html";
    // The notice needs the guide to be absent, so the test ends here if such a file happens to
    // exist.
    ASSERT_EQ(GetFileAttributesA(guide.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(App.guidePath, guide);
    // Read after InitApplication, so the value put back at the end is the one in force after
    // start-up.
    const unsigned viewer = App.helpViewer;
    App.helpViewer = 2;
    DialogDriver driver;
    ExpectFileNotFound(driver, guide);
    UserHelp(nullptr, IDM_HELP_CONTENTS, nullptr);
    driver.Finish();
    App.helpViewer = viewer;
}

namespace {

std::string ManifestOf(const std::string& program) {
    // Loaded as a data file: the resources can be read, but none of the program's code runs.
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return "(no module)";
    std::string text = "(no manifest)";
    // Type 24 is RT_MANIFEST, and an executable keeps its process manifest under name 1. The
    // resource has no closing zero, so its size sets the length of the copy.
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)))
        if (HGLOBAL loaded = LoadResource(module, found))
            text.assign(static_cast<const char*>(LockResource(loaded)),
                        SizeofResource(module, found));
    // Released after the copy, since the resource's memory goes with the module.
    FreeLibrary(module);
    return text;
}

} // namespace

TEST(Manifest, BothProgramsRunAsInvokerOnWindows7To11WithTheClassicLookAwareOfTheDpi) {
    const std::string program = ProgramPath();
    // The command line program is looked for beside the main one: the folder part up to the last
    // backslash, then its own file name.
    const std::string cli = program.substr(0, program.rfind('\\')) + "\\cofferly-cli.exe";
    for (const std::string& path : {program, cli}) {
        SCOPED_TRACE(path);
        const std::string manifest = ManifestOf(path);
        EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
        for (const char* os : {"35138b9a-5d96-4fbd-8e2d-a2440225f93a",  // 7
                               "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",  // 8
                               "1f676c76-80e1-4239-95bb-83d0f6d0da78",  // 8.1
                               "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"}) // 10 and 11
            EXPECT_NE(manifest.find(os), std::string::npos) << os;
        // This text must be absent, unlike the others: without a dependency on version 6 of the
        // common controls, Windows draws them in the classic look.
        EXPECT_EQ(manifest.find("Common-Controls"), std::string::npos);
        // System awareness everywhere, per monitor where Windows 10 1703 and
        // later offer it: Windows would otherwise stretch every pixel.
        EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos) << manifest;
        EXPECT_NE(manifest.find(">PerMonitorV2</dpiAwareness>"), std::string::npos) << manifest;
    }
}
