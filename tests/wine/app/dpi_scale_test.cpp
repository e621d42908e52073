// The main window at 144 DPI. Wine reads LogPixels as each process starts, so
// the test runs a copy of this program with the setting made in the test
// prefix; the copy gives the old setting back as soon as it has read it, and
// the test again in any case.
#include "wine/support/shell_fixture.h"

#include "app/main_window.h"
#include "app/program_records.h"
#include "app/splash.h"
#include "resources/resource_ids.h"
#include "win/dpi_scale.h"
#include "win/window_dpi.h"

#include <commctrl.h>

#include <cstdlib>
#include <string>

namespace {

const int kTestDpi = 144;
const char kDesktopKey[] = "Control Panel\\Desktop";
const char kRestoreVariable[] = "COFFERLY_RESTORE_LOGPIXELS";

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

TEST(DpiScale, MainWindowAt144DpiGrowsAndShowsEveryText) {
    DWORD code = 99;
    {
        LogPixelsSetting setting(kTestDpi);
        ASSERT_TRUE(RunPumping("\"" + SelfPath() +
                                   "\" --gtest_also_run_disabled_tests "
                                   "--gtest_filter=MainWindowTest.DISABLED_LaidOutAt144Dpi",
                               60000, &code));
    }
    EXPECT_EQ(code, 0u) << "the run at 144 DPI failed (its output is above)";
    EXPECT_EQ(SystemDpi(), 96) << "this run's own DPI";
}

// Run by the test above, in a process of its own.
TEST_F(MainWindowTest, DISABLED_LaidOutAt144Dpi) {
    if (const char* previous = std::getenv(kRestoreVariable))
        SetLogPixels(previous);
    ASSERT_EQ(SystemDpi(), kTestDpi);
    Create();
    EXPECT_EQ(RecordsOf(window_).scale.dpi, kTestDpi);

    RECT client;
    GetClientRect(window_, &client);
    EXPECT_EQ(client.right, 554);
    EXPECT_EQ(client.bottom, 467);
    const RECT comments = PlaceInParent(Item(IDC_COMMENTS));
    EXPECT_EQ(comments.left, 98);
    EXPECT_EQ(comments.top, 332);
    EXPECT_EQ(comments.right - comments.left, 413);
    EXPECT_EQ(comments.bottom - comments.top, 120);

    const LRESULT buttons = SendMessageA(Item(IDC_TOOLBAR), TB_GETBUTTONSIZE, 0, 0);
    HIMAGELIST images =
        reinterpret_cast<HIMAGELIST>(SendMessageA(Item(IDC_TOOLBAR), TB_GETIMAGELIST, 0, 0));
    int imageWidth = 0, imageHeight = 0;
    ImageList_GetIconSize(images, &imageWidth, &imageHeight);
    EXPECT_EQ(imageWidth, 24);
    EXPECT_EQ(imageHeight, 24);
    EXPECT_EQ(LOWORD(buttons), 35);
    EXPECT_EQ(HIWORD(buttons), 33);

    // Every text of the form in its own font, the face of the stock font at
    // the DPI's 8 points, inside its control.
    int texts = 0;
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[32] = "";
        GetClassNameA(child, className, sizeof className);
        const std::string text = WindowText(child);
        if (std::string(className) != "Static" || text.empty())
            continue;
        SCOPED_TRACE(text);
        ++texts;
        auto font = reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0));
        LOGFONTA description = {};
        ASSERT_TRUE(GetObjectA(font, sizeof description, &description));
        EXPECT_EQ(description.lfHeight, -16);
        EXPECT_STREQ(description.lfFaceName, "MS Sans Serif");
        HDC dc = GetDC(child);
        HGDIOBJ previous = SelectObject(dc, font);
        SIZE extent = {};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, previous);
        ReleaseDC(child, dc);
        RECT inside;
        GetClientRect(child, &inside);
        EXPECT_LE(extent.cx, inside.right);
        EXPECT_LE(extent.cy, inside.bottom);
        EXPECT_GT(extent.cy, 12) << "grown beyond the stock font";
    }
    EXPECT_EQ(texts, 5);

    ASSERT_TRUE(ShowSplash());
    RECT box;
    GetWindowRect(SplashWindow, &box);
    EXPECT_EQ(box.right - box.left, ScaleForDpi(449, kTestDpi));
    EXPECT_EQ(box.bottom - box.top, ScaleForDpi(180, kTestDpi));
}
