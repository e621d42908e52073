// The main window and every dialog at 120, 144 and 192 DPI. Wine reads
// LogPixels as each process starts, so the test runs a copy of this program
// for each DPI with the setting made in the test prefix; the copy gives the
// old setting back as soon as it has read it, and the test again in any case.
// The controls that overlap at 96 DPI, found by this run, go to each copy.
#include "wine/support/shell_fixture.h"

#include "app/main_window.h"
#include "document/access_password.h"
#include "document/account_document.h"
#include "document/file_properties.h"
#include "document/store/protected_format.h"
#include "options/options_sheet.h"
#include "app/program_records.h"
#include "app/splash.h"
#include "resources/resource_ids.h"
#include "win/dpi_scale.h"
#include "win/text_ops.h"
#include "win/window_dpi.h"
#include "wine/support/dialog_driver.h"
#include "wine/support/temp_folder.h"
#include "wine/support/text_fit.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The key is reached through HKEY_CURRENT_USER, which in Wine belongs to the prefix, so the change
// stays out of other prefixes but is seen by any process started in this one meanwhile.
const char kDesktopKey[] = "Control Panel\\Desktop";
// Three variables carry data from the parent run to its copy, because a child process inherits the
// environment: the LogPixels value to put back, the DPI it must find, and the overlaps measured at
// 96 DPI in the form OverlapsText writes.
const char kRestoreVariable[] = "COFFERLY_RESTORE_LOGPIXELS";
const char kDpiVariable[] = "COFFERLY_TEST_DPI";
const char kOverlapsVariable[] = "COFFERLY_TEST_OVERLAPS";
// Captions pick out the dialogs for the driver, so the leading space is part of the match.
const char kEditCaption[] = " Edit Account Information";
const char kSheetCaption[] = " Cofferly Options";

// The figures at each DPI, worked out by hand from those of 96 DPI.
struct DpiCase {
    // Looked up by this value in the copy, which gets it as text in kDpiVariable.
    int dpi;
    int clientWidth, clientHeight;
    // Left and width are rounded separately, and so are top and height. At 144 DPI the left edge
    // 65 becomes 97.5, so 98, and the width 275 becomes 412.5, so 413. The right edge is then 98 +
    // 413 = 511, while scaling the edge 340 directly would give 510.
    RECT comments; // left, top, right, bottom in the client area
    int toolbarImage, buttonWidth, buttonHeight;
    // Points go by 72 to the inch: 8 * 120 / 72 = 13.3 gives 13, and 8 * 192 / 72 = 21.3 gives 21.
    int fontHeight; // 8 points in pixels
};

const DpiCase kCases[] = {
    {120, 461, 389, {81, 276, 425, 376}, 20, 29, 28, 13},
    {144, 554, 467, {98, 332, 511, 452}, 24, 35, 33, 16},
    {192, 738, 622, {130, 442, 680, 602}, 32, 46, 44, 21},
};

// The LogPixels value to put back: "none", or the number it held.
std::string CurrentLogPixels() {
    DWORD value = 0, size = sizeof value, type = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return "none";
    // The size passed in limits the read to one DWORD, and the type check keeps a value of another
    // kind from being read as a number.
    const bool found = RegQueryValueExA(key, "LogPixels", nullptr, &type,
                                        reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
                       type == REG_DWORD;
    RegCloseKey(key);
    return found ? std::to_string(value) : "none";
}

// Takes just what CurrentLogPixels returns, so a value read there can be handed back unchanged.
// Text that is neither "none" nor a number makes std::stoul throw. A key that cannot be opened is
// passed over in silence; the copy's check of SystemDpi then reports the wrong DPI.
void SetLogPixels(const std::string& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    if (value == "none") {
        // An absent value must become absent again; writing a default number would leave the
        // prefix different from how it was found.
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
    // The old value is read in the initialiser, before the body overwrites it. The variable must
    // be set before the copy starts, as a process gets its environment at creation.
    explicit LogPixelsSetting(int dpi) : previous_(CurrentLogPixels()) {
        SetEnvironmentVariableA(kRestoreVariable, previous_.c_str());
        SetLogPixels(std::to_string(dpi));
    }
    // Runs on an early return too, so a failed ASSERT inside the block still restores the setting.
    // If the copy has already put the value back, this writes the same one again.
    ~LogPixelsSetting() {
        SetLogPixels(previous_);
        // A null value removes the variable, so processes started later find nothing to restore.
        SetEnvironmentVariableA(kRestoreVariable, nullptr);
    }
    // A second object with the same previous_ would restore the setting a second time, perhaps
    // over a newer one.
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
    // A null source window means screen coordinates. The count of 2 makes the call treat the RECT
    // as its two corner points and move both.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Wine's explorer looks here for a value named after the desktop, holding its size as text such as
// "1280x960".
const char kDesktopsKey[] = "Software\\Wine\\Explorer\\Desktops";

// The size Wine gives a new desktop of this name, while this lives.
class DesktopSize {
  public:
    // The object must exist before a process is started on the desktop of that name, as the size
    // is read when the desktop is made.
    DesktopSize(const std::string& name, int width, int height) : name_(name) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &key, nullptr) != ERROR_SUCCESS)
            return;
        // The length of a REG_SZ value includes the ending null, hence the 1 added to the size.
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
    // Starts empty, so if the call fails the check in ExpectInsideWorkArea fails as well instead
    // of comparing with random numbers.
    RECT area = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

void ExpectInsideWorkArea(HWND window, const char* name) {
    RECT place, area = WorkArea(), both;
    GetWindowRect(window, &place);
    IntersectRect(&both, &place, &area);
    // A window lies inside the area exactly when cutting it to the area changes nothing. One that
    // sticks out by a single pixel gives a smaller intersection.
    EXPECT_TRUE(EqualRect(&both, &place))
        << name << " at " << place.left << "," << place.top << " to " << place.right << ","
        << place.bottom << ", the work area ends at " << area.right << "," << area.bottom;
}

// Every window the test lays out, and every page of the sheet, handed to
// visit in the same order at any DPI; each is closed once visited.
using Visit = std::function<void(HWND window, const std::string& name)>;

// A protected document's header: the properties show every row for it.
std::string ProtectedDocumentBytes() {
    // The header is encoded over the front of a zero-filled buffer, sized by ProtectedDocumentSize
    // for a content length of 0.
    std::string bytes(ProtectedDocumentSize(0), '\0');
    const ProtectedHeader header = NewProtectedHeader({64 * 1024, 3, 1});
    EncodeProtectedHeader(header, reinterpret_cast<unsigned char*>(&bytes[0]));
    return bytes;
}

// The names passed to visit are the keys by which the copy finds the overlaps of 96 DPI, so they
// must be the same in both runs. The main window needs a chosen account, or the edit command is
// greyed and its dialog does not open. Each dialog is announced to the driver first, because the
// call that opens it does not return until the callback has closed it.
void VisitEveryWindow(HWND mainWindow, const Visit& visit) {
    visit(mainWindow, "main window");
    DialogDriver driver;
    driver.Expect(kEditCaption, [&](DialogView& editor) {
        visit(editor.get(), "account editor");
        editor.Press(IDCANCEL);
    });
    SendMessageA(mainWindow, WM_COMMAND, IDM_EDIT_ACCOUNT, 0);
    driver.Finish();
    driver.Expect(kSheetCaption, [&](DialogView& sheet) {
        HWND tabs = PropSheet_GetTabControl(sheet.get());
        const int pages = TabCtrl_GetItemCount(tabs);
        for (int i = 0; i < pages; ++i) {
            // A property sheet creates a page when it is first selected, so the page's window can
            // be asked for only after this call.
            PropSheet_SetCurSel(sheet.get(), nullptr, i);
            visit(PropSheet_GetCurrentPageHwnd(sheet.get()), "Options page " + std::to_string(i));
        }
        sheet.Press(IDCANCEL);
    });
    ShowOptions(mainWindow, Document, ProgramSettings, kGeneralPage);
    driver.Finish();

    TempFolder folder;
    auto shown = std::make_unique<AccountDocument>();
    const std::string path = folder.File("protected.cfy");
    ASSERT_TRUE(WriteWholeFile(path, ProtectedDocumentBytes()));
    // The properties are shown for a document object of the test's own, so the global Document
    // keeps its loaded account.
    BoundedCopy(shown->fileName, sizeof shown->fileName, path.c_str());
    driver.Expect(" File Properties", [&](DialogView& properties) {
        visit(properties.get(), "file properties");
        properties.Press(IDOK);
    });
    WindowPosition place = {};
    ShowFileProperties(mainWindow, *shown, place);
    driver.Finish();

    // The caption serves twice: the driver finds the dialog by it and visit gets it as the name.
    const struct {
        const char* caption;
        std::function<void()> open;
    } passwords[] = {
        {"Document Access Password", [&] { AskAccessPassword(mainWindow); }},
        {"Set Document Access Password", [&] { SetAccessPassword(mainWindow); }},
        {"Change Document Access Password", [&] { ChangeAccessPassword(mainWindow, 0); }},
    };
    for (const auto& password : passwords) {
        driver.Expect(password.caption, [&](DialogView& dialog) {
            visit(dialog.get(), password.caption);
            dialog.Press(IDCANCEL);
        });
        password.open();
        driver.Finish();
    }
}

// Lists direct children alone, in the order of the window's sibling chain. Pair numbers are
// indexes into this list, so a control added or hidden at one DPI alone would shift them and spoil
// the comparison between the runs.
std::vector<HWND> Controls(HWND window) {
    std::vector<HWND> controls;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child))
            controls.push_back(child);
    return controls;
}

// The pairs of controls that overlap, by their places in the window's list
// of visible children, as "3-7".
std::set<std::string> OverlappingPairs(HWND window) {
    const std::vector<HWND> controls = Controls(window);
    std::set<std::string> pairs;
    // Starting j above i names a pair once, with the lower index first: three controls that all
    // overlap give "0-1", "0-2" and "1-2".
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            RECT a, b, both;
            GetWindowRect(controls[i], &a);
            GetWindowRect(controls[j], &b);
            // IntersectRect counts shared area, not shared edges: a control ending at 100 and its
            // neighbour starting at 100 do not overlap.
            if (IntersectRect(&both, &a, &b))
                pairs.insert(std::to_string(i) + "-" + std::to_string(j));
        }
    return pairs;
}

// "name=0-1,2-5;name=;...": window names hold neither '=' nor ';'.
std::string OverlapsText(const std::map<std::string, std::set<std::string>>& overlaps) {
    std::string text;
    // A window without overlaps is written too, as "name=;", since the copy takes a missing name
    // for a window not laid out at 96 DPI.
    for (const auto& window : overlaps) {
        text += window.first + "=";
        for (const std::string& pair : window.second)
            text += pair + ",";
        text += ";";
    }
    return text;
}

// Undoes OverlapsText. The comma or semicolon after the last item adds no empty one, because
// std::getline stops at the end of the text: "main window=0-1,2-5,;" gives one window with two
// pairs.
std::map<std::string, std::set<std::string>> ReadOverlaps(const std::string& text) {
    std::map<std::string, std::set<std::string>> overlaps;
    std::istringstream windows(text);
    std::string window;
    while (std::getline(windows, window, ';')) {
        const size_t equals = window.find('=');
        // Indexing the map creates the entry, so a window with an empty list is kept.
        std::set<std::string>& pairs = overlaps[window.substr(0, equals)];
        std::istringstream list(window.substr(equals + 1));
        std::string pair;
        while (std::getline(list, pair, ','))
            pairs.insert(pair);
    }
    return overlaps;
}

std::string Describe(HWND control) {
    char className[32] = "";
    GetClassNameA(control, className, sizeof className);
    RECT r = PlaceInParent(control);
    return std::string(className) + " \"" + WindowText(control) + "\" at " +
           std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// A fixture name of its own lets the filter in the parent's command line pick out the test for the
// copy.
class DpiLayoutTest : public MainWindowTest {};

} // namespace

// Negative values are included since MulDiv rounds halves away from zero: 2 at 120 DPI is 2.5 and
// gives 3, and -2 gives -3. A formula that adds half and truncates would fail there.
TEST(DpiScale, AgreesWithMulDiv) {
    for (int dpi : {96, 120, 144, 168, 192, 288}) {
        for (int value = -1000; value <= 1000; ++value) {
            ASSERT_EQ(ScaleForDpi(value, dpi), MulDiv(value, dpi, 96)) << value << " at " << dpi;
            ASSERT_EQ(FontPixelsForDpi(value, dpi), MulDiv(value, dpi, 72))
                << value << " at " << dpi;
        }
    }
}

TEST_F(DpiLayoutTest, LaidOutAtEachDpi) {
    // The overlaps found here are the yardstick for the other runs, so they must be taken at 96
    // DPI.
    ASSERT_EQ(SystemDpi(), 96) << "this run's own DPI";
    Create();
    LoadAccounts({Account("Bank", "me", "secret", "http://bank")}, 1);
    std::map<std::string, std::set<std::string>> overlaps;
    VisitEveryWindow(window_, [&](HWND window, const std::string& name) {
        overlaps[name] = OverlappingPairs(window);
    });
    // The main window, the account editor, the file properties and three password dialogs make 6,
    // so the sheet must add at least 4 pages.
    EXPECT_GE(overlaps.size(), 10u);
    Destroy();
    // Set once before the loop, as the text is the same for the three copies.
    SetEnvironmentVariableA(kOverlapsVariable, OverlapsText(overlaps).c_str());
    for (const DpiCase& c : kCases) {
        SCOPED_TRACE(c.dpi);
        const std::string name = "CofferlyDpi" + std::to_string(c.dpi);
        // A desktop of its own, as large as the tests' desktop at this scale.
        DesktopSize size(name, ScaleForDpi(1024, c.dpi), ScaleForDpi(768, c.dpi));
        // A value other than 0, so a code that was never filled in cannot pass for success.
        DWORD code = 99;
        {
            // The inner block ends the setting's life as soon as the copy has finished, before its
            // result is judged.
            LogPixelsSetting setting(c.dpi);
            SetEnvironmentVariableA(kDpiVariable, std::to_string(c.dpi).c_str());
            // The program's path is quoted because it may hold spaces. The filter must follow any
            // renaming of the test below, for gtest by default treats a run that matches no test
            // as passed. The last argument is the desktop whose size was registered above.
            ASSERT_TRUE(RunPumping("\"" + SelfPath() +
                                       "\" --gtest_also_run_disabled_tests "
                                       "--gtest_filter=DpiLayoutTest.DISABLED_LaidOutAtTheSetDpi",
                                   60000, &code, name.c_str()));
            SetEnvironmentVariableA(kDpiVariable, nullptr);
        }
        EXPECT_EQ(code, 0u) << "the run at " << c.dpi << " DPI failed (its output is above)";
    }
    SetEnvironmentVariableA(kOverlapsVariable, nullptr);
}

// Run by the test above, in a process of its own.
TEST_F(DpiLayoutTest, DISABLED_LaidOutAtTheSetDpi) {
    // Comes before any check that could end the test, so a failure further down cannot leave the
    // setting changed. This process has its DPI already and is not affected.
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
    // Shows that the setting reached this process; without it the figures below would be compared
    // at the wrong scale.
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

    const LRESULT buttons = SendMessageA(Item(IDC_TOOLBAR), TB_GETBUTTONSIZE, 0, 0);
    HIMAGELIST images =
        reinterpret_cast<HIMAGELIST>(SendMessageA(Item(IDC_TOOLBAR), TB_GETIMAGELIST, 0, 0));
    int imageWidth = 0, imageHeight = 0;
    ImageList_GetIconSize(images, &imageWidth, &imageHeight);
    EXPECT_EQ(imageWidth, c.toolbarImage);
    EXPECT_EQ(imageHeight, c.toolbarImage);
    // TB_GETBUTTONSIZE packs the width in the low word and the height in the high word.
    EXPECT_EQ(LOWORD(buttons), c.buttonWidth);
    EXPECT_EQ(HIWORD(buttons), c.buttonHeight);

    // The form's texts in the face of the stock font at the DPI's 8 points.
    int labels = 0;
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[32] = "";
        GetClassNameA(child, className, sizeof className);
        // The value fields are of class Static too, but are still empty as no account has been
        // loaded, which leaves the captions.
        if (std::string(className) != "Static" || WindowText(child).empty())
            continue;
        ++labels;
        auto font = reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0));
        LOGFONTA description = {};
        ASSERT_TRUE(GetObjectA(font, sizeof description, &description));
        // A negative lfHeight asks for the height of the characters without internal leading, so 8
        // points at 120 DPI is -13.
        EXPECT_EQ(description.lfHeight, -c.fontHeight) << WindowText(child);
        EXPECT_STREQ(description.lfFaceName, "MS Sans Serif");
    }
    // Also keeps the loop from passing because it found no caption at all.
    EXPECT_EQ(labels, 5);

    // Every window shows each text whole, lies in the work area and has no
    // two controls over each other that are apart at 96 DPI.
    const char* overlapsAt96 = std::getenv(kOverlapsVariable);
    ASSERT_TRUE(overlapsAt96);
    // Holds, for each window name, the pairs that do overlap at 96 DPI; a pair found now and
    // missing here is an error.
    const auto apartAt96 = ReadOverlaps(overlapsAt96);
    std::vector<ClippedText> clipped;
    LoadAccounts({Account("Bank", "me", "secret", "http://bank")}, 1);
    std::map<std::string, int> texts;
    VisitEveryWindow(window_, [&](HWND window, const std::string& name) {
        SCOPED_TRACE(name);
        texts[name] = MeasureTexts(window, name, clipped);
        // A page of the sheet is a child window, so its top-level ancestor is the one to compare
        // with the work area.
        ExpectInsideWorkArea(GetAncestor(window, GA_ROOT), name.c_str());
        const auto known = apartAt96.find(name);
        // ASSERT returns from this lambda alone, so the caller's callback still goes on to close
        // the dialog.
        ASSERT_NE(known, apartAt96.end()) << "not laid out at 96 DPI";
        const std::vector<HWND> controls = Controls(window);
        for (HWND control : controls) {
            // The side picture grows with the dialog, as its 96-DPI one is 154 wide.
            if ((GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) {
                // Unscaled, the picture would stay at 154; at 120 DPI, the smallest scale tested,
                // it is about 192. The limit of 170 lies between them.
                EXPECT_GT(PlaceInParent(control).right - PlaceInParent(control).left, 170);
            }
        }
        for (const std::string& pair : OverlappingPairs(window)) {
            if (known->second.count(pair))
                continue;
            // For "3-7" the dash is at 1, which yields the indexes 3 and 7 into the controls
            // listed in this same visit.
            const size_t dash = pair.find('-');
            ADD_FAILURE() << Describe(controls[std::stoul(pair.substr(0, dash))]) << " overlaps "
                          << Describe(controls[std::stoul(pair.substr(dash + 1))])
                          << ", which it does not at 96 DPI";
        }
    });
    EXPECT_EQ(texts.size(), apartAt96.size());
    EXPECT_EQ(texts["main window"], 5);
    EXPECT_GT(texts["account editor"], 5);
    EXPECT_GT(texts["file properties"], 10);
    EXPECT_GE(texts["Set Document Access Password"], 2);
    int pageTexts = 0;
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    for (const auto& window : texts)
        if (window.first.rfind("Options page ", 0) == 0)
            pageTexts += window.second;
    EXPECT_GT(pageTexts, 20);
    // Reported after the whole round, so one run names the clipped texts of all the windows.
    ReportClipped(clipped);

    ASSERT_TRUE(ShowSplash());
    RECT box;
    GetWindowRect(SplashWindow, &box);
    // At 120 DPI the splash box of 449 by 180 becomes 561 by 225.
    EXPECT_EQ(box.right - box.left, ScaleForDpi(449, c.dpi));
    EXPECT_EQ(box.bottom - box.top, ScaleForDpi(180, c.dpi));
}
