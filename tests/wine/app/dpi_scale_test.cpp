// The main window, the account editor and the Options sheet at 120, 144 and
// 192 DPI. Wine reads LogPixels as each process starts, so the test runs a
// copy of this program for each DPI with the setting made in the test prefix;
// the copy gives the old setting back as soon as it has read it, and the test
// again in any case.
#include "wine/support/shell_fixture.h"

#include "app/main_window.h"
#include "document/account_document.h"
#include "options/options_sheet.h"
#include "app/program_records.h"
#include "app/splash.h"
#include "resources/resource_ids.h"
#include "win/dpi_scale.h"
#include "win/window_dpi.h"
#include "wine/support/dialog_driver.h"
#include "wine/support/text_fit.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char kDesktopKey[] = "Control Panel\\Desktop";
const char kRestoreVariable[] = "COFFERLY_RESTORE_LOGPIXELS";
const char kDpiVariable[] = "COFFERLY_TEST_DPI";
const char kEditCaption[] = " Edit Account Information";
const char kSheetCaption[] = " Cofferly Options";

// The figures at each DPI, worked out by hand from those of 96 DPI.
struct DpiCase {
    int dpi;
    int clientWidth, clientHeight;
    RECT comments; // left, top, right, bottom in the client area
    int toolbarImage, buttonWidth, buttonHeight;
    int fontHeight; // 8 points in pixels
    // Texts of the dialog templates known to lack a few pixels at this DPI:
    // the scaled face there is wider than the dialog units grow. Any other
    // text cut off fails, and so does one of these once it shows whole.
    std::vector<std::string> knownCut;
};

const DpiCase kCases[] = {
    {120,
     461,
     389,
     {81, 276, 425, 376},
     20,
     29,
     28,
     13,
     {"&Account Name for this database entry",
      "Enter any &Notes you would like to save for this account.",
      "&Reopen the Last File Used at Startup",
      "Use the following text macros to insert file information\rin the headers and footers "
      "printed on each page:",
      "$D = Current Date", "&Remove this Start Menu Item"}},
    {144, 554, 467, {98, 332, 511, 452}, 24, 35, 33, 16, {}},
    {192, 738, 622, {130, 442, 680, 602}, 32, 46, 44, 21, {}},
};

// The LogPixels value to put back: "none", or the number it held.
std::string CurrentLogPixels() {
    DWORD value = 0, size = sizeof value, type = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return "none";
    const bool found = RegQueryValueExA(key, "LogPixels", nullptr, &type,
                                        reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
                       type == REG_DWORD;
    RegCloseKey(key);
    return found ? std::to_string(value) : "none";
}

void SetLogPixels(const std::string& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    if (value == "none") {
        RegDeleteValueA(key, "LogPixels");
    } else {
        const DWORD dpi = static_cast<DWORD>(std::stoul(value));
        RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                       sizeof dpi);
    }
    RegCloseKey(key);
}

// LogPixels set for the processes started while it lives.
class LogPixelsSetting {
  public:
    explicit LogPixelsSetting(int dpi) : previous_(CurrentLogPixels()) {
        SetEnvironmentVariableA(kRestoreVariable, previous_.c_str());
        SetLogPixels(std::to_string(dpi));
    }
    ~LogPixelsSetting() {
        SetLogPixels(previous_);
        SetEnvironmentVariableA(kRestoreVariable, nullptr);
    }
    LogPixelsSetting(const LogPixelsSetting&) = delete;
    LogPixelsSetting& operator=(const LogPixelsSetting&) = delete;

  private:
    std::string previous_;
};

std::string SelfPath() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

RECT PlaceInParent(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

const char kDesktopsKey[] = "Software\\Wine\\Explorer\\Desktops";

// The size Wine gives a new desktop of this name, while this lives.
class DesktopSize {
  public:
    DesktopSize(const std::string& name, int width, int height) : name_(name) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &key, nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExA(key, name_.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(size.c_str()),
                       static_cast<DWORD>(size.size() + 1));
        RegCloseKey(key);
    }
    ~DesktopSize() {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopsKey, 0, KEY_SET_VALUE, &key) ==
            ERROR_SUCCESS) {
            RegDeleteValueA(key, name_.c_str());
            RegCloseKey(key);
        }
    }
    DesktopSize(const DesktopSize&) = delete;
    DesktopSize& operator=(const DesktopSize&) = delete;

  private:
    std::string name_;
};

RECT WorkArea() {
    RECT area = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

void ExpectInsideWorkArea(HWND window, const char* name) {
    RECT place, area = WorkArea(), both;
    GetWindowRect(window, &place);
    IntersectRect(&both, &place, &area);
    EXPECT_TRUE(EqualRect(&both, &place))
        << name << " at " << place.left << "," << place.top << " to " << place.right << ","
        << place.bottom << ", the work area ends at " << area.right << "," << area.bottom;
}

} // namespace

TEST(DpiScale, AgreesWithMulDiv) {
    for (int dpi : {96, 120, 144, 168, 192, 288}) {
        for (int value = -1000; value <= 1000; ++value) {
            ASSERT_EQ(ScaleForDpi(value, dpi), MulDiv(value, dpi, 96)) << value << " at " << dpi;
            ASSERT_EQ(FontPixelsForDpi(value, dpi), MulDiv(value, dpi, 72))
                << value << " at " << dpi;
        }
    }
}

TEST(DpiScale, LaidOutAtEachDpi) {
    for (const DpiCase& c : kCases) {
        SCOPED_TRACE(c.dpi);
        const std::string name = "CofferlyDpi" + std::to_string(c.dpi);
        // A desktop of its own, as large as the tests' desktop at this scale.
        DesktopSize size(name, ScaleForDpi(1024, c.dpi), ScaleForDpi(768, c.dpi));
        DWORD code = 99;
        {
            LogPixelsSetting setting(c.dpi);
            SetEnvironmentVariableA(kDpiVariable, std::to_string(c.dpi).c_str());
            ASSERT_TRUE(RunPumping("\"" + SelfPath() +
                                       "\" --gtest_also_run_disabled_tests "
                                       "--gtest_filter=MainWindowTest.DISABLED_LaidOutAtTheSetDpi",
                                   60000, &code, name.c_str()));
            SetEnvironmentVariableA(kDpiVariable, nullptr);
        }
        EXPECT_EQ(code, 0u) << "the run at " << c.dpi << " DPI failed (its output is above)";
        EXPECT_EQ(SystemDpi(), 96) << "this run's own DPI";
    }
}

// Run by the test above, in a process of its own.
TEST_F(MainWindowTest, DISABLED_LaidOutAtTheSetDpi) {
    if (const char* previous = std::getenv(kRestoreVariable))
        SetLogPixels(previous);
    const char* wanted = std::getenv(kDpiVariable);
    ASSERT_TRUE(wanted);
    const DpiCase* found = nullptr;
    for (const DpiCase& c : kCases)
        if (c.dpi == std::atoi(wanted))
            found = &c;
    ASSERT_TRUE(found) << wanted;
    const DpiCase& c = *found;
    ASSERT_EQ(SystemDpi(), c.dpi);
    Create();
    EXPECT_EQ(RecordsOf(window_).scale.dpi, c.dpi);

    RECT client;
    GetClientRect(window_, &client);
    EXPECT_EQ(client.right, c.clientWidth);
    EXPECT_EQ(client.bottom, c.clientHeight);
    const RECT comments = PlaceInParent(Item(IDC_COMMENTS));
    EXPECT_TRUE(EqualRect(&comments, &c.comments)) << comments.left << "," << comments.top << " to "
                                                   << comments.right << "," << comments.bottom;
    ExpectInsideWorkArea(window_, "the main window");

    const LRESULT buttons = SendMessageA(Item(IDC_TOOLBAR), TB_GETBUTTONSIZE, 0, 0);
    HIMAGELIST images =
        reinterpret_cast<HIMAGELIST>(SendMessageA(Item(IDC_TOOLBAR), TB_GETIMAGELIST, 0, 0));
    int imageWidth = 0, imageHeight = 0;
    ImageList_GetIconSize(images, &imageWidth, &imageHeight);
    EXPECT_EQ(imageWidth, c.toolbarImage);
    EXPECT_EQ(imageHeight, c.toolbarImage);
    EXPECT_EQ(LOWORD(buttons), c.buttonWidth);
    EXPECT_EQ(HIWORD(buttons), c.buttonHeight);

    // The form's texts in the face of the stock font at the DPI's 8 points.
    int texts = 0;
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[32] = "";
        GetClassNameA(child, className, sizeof className);
        if (std::string(className) != "Static" || WindowText(child).empty())
            continue;
        ++texts;
        auto font = reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0));
        LOGFONTA description = {};
        ASSERT_TRUE(GetObjectA(font, sizeof description, &description));
        EXPECT_EQ(description.lfHeight, -c.fontHeight) << WindowText(child);
        EXPECT_STREQ(description.lfFaceName, "MS Sans Serif");
    }
    EXPECT_EQ(texts, 5);

    // Every text of the form, the editor and each Options page shows whole.
    std::vector<ClippedText> clipped;
    EXPECT_EQ(MeasureTexts(window_, "main window", clipped), 5);
    LoadAccounts({Account("Bank", "me", "secret", "http://bank")}, 1);
    int editorTexts = 0, pageTexts = 0, pages = 0;
    DialogDriver driver;
    driver.Expect(kEditCaption, [&](DialogView& editor) {
        editorTexts = MeasureTexts(editor.get(), "account editor", clipped);
        ExpectInsideWorkArea(editor.get(), "the account editor");
        editor.Press(IDCANCEL);
    });
    SendMessageA(window_, WM_COMMAND, IDM_EDIT_ACCOUNT, 0);
    driver.Finish();
    driver.Expect(kSheetCaption, [&](DialogView& sheet) {
        ExpectInsideWorkArea(sheet.get(), "the Options sheet");
        HWND tabs = PropSheet_GetTabControl(sheet.get());
        pages = TabCtrl_GetItemCount(tabs);
        for (int i = 0; i < pages; ++i) {
            PropSheet_SetCurSel(sheet.get(), nullptr, i);
            pageTexts += MeasureTexts(PropSheet_GetCurrentPageHwnd(sheet.get()),
                                      "Options page " + std::to_string(i), clipped);
        }
        sheet.Press(IDCANCEL);
    });
    ShowOptions(window_, Document, ProgramSettings, kGeneralPage);
    driver.Finish();
    EXPECT_GT(editorTexts, 5);
    EXPECT_GE(pages, 5);
    EXPECT_GT(pageTexts, 20);
    std::vector<ClippedText> unknown;
    std::vector<std::string> known = c.knownCut;
    for (const ClippedText& cut : clipped) {
        auto at = std::find(known.begin(), known.end(), cut.text);
        if (at != known.end())
            known.erase(at);
        else
            unknown.push_back(cut);
    }
    ReportClipped(unknown);
    for (const std::string& text : known)
        ADD_FAILURE() << "\"" << text << "\" now shows whole: take it off the known list";

    ASSERT_TRUE(ShowSplash());
    RECT box;
    GetWindowRect(SplashWindow, &box);
    EXPECT_EQ(box.right - box.left, ScaleForDpi(449, c.dpi));
    EXPECT_EQ(box.bottom - box.top, ScaleForDpi(180, c.dpi));
}
