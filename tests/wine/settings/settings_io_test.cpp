#include "settings/settings_io.h"
#include "settings/settings_store.h"
#include "wine/support/settings_fixture.h"
#include "ui/message_boxes.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace {

class SettingsIo : public SettingsTest {
  protected:
    SettingsIo() { memset(&record_, 0, sizeof record_); }
    // Marks the store as used so that loading is not a first run.
    void NotFirstRun() { WriteText("Options", "FileSpec", ""); }
    // Loads the options afresh; the font and the dialog places stay in
    // record_ as they were until loading overwrites them.
    AppSettings Loaded() {
        record_.options = {};
        LoadSettings(record_);
        return record_.options;
    }
    void Save(const AppSettings& options) {
        record_.options = options;
        SaveSettings(record_);
    }
    SettingsRecord record_;
};

struct Expected {
    const char* key;
    const char* name;
    DWORD number;
};

void ExpectStored(const Expected& e) {
    SCOPED_TRACE(std::string(e.key) + " " + e.name);
    RawValue raw = QueryStored(e.key, e.name);
    ASSERT_TRUE(raw.found);
    EXPECT_EQ(raw.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(raw.bytes.size(), 4u);
    EXPECT_EQ(raw.Dword(), e.number);
}

void ExpectStoredText(const char* key, const char* name, const char* text) {
    SCOPED_TRACE(std::string(key) + " " + name);
    RawValue raw = QueryStored(key, name);
    ASSERT_TRUE(raw.found);
    EXPECT_EQ(raw.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(raw.bytes, std::string(text) + '\0');
}

void ExpectPosition(const WindowPosition& p, int32_t top, int32_t left, uint32_t height,
                    uint32_t width, uint32_t show) {
    EXPECT_EQ(p.Top, top);
    EXPECT_EQ(p.Left, left);
    EXPECT_EQ(p.Height, height);
    EXPECT_EQ(p.Width, width);
    EXPECT_EQ(p.Show, show);
}

} // namespace

TEST_F(SettingsIo, AFirstRunTakesTheDefaultsCentresTheWindowsAndWritesTheCompleteSet) {
    AppSettings s = Loaded();

    EXPECT_STREQ(s.FileSpec, "");
    EXPECT_EQ(s.TopMost, 0);
    EXPECT_EQ(s.Sounds, 1);
    EXPECT_EQ(s.Tips, 1);
    EXPECT_EQ(s.Confirm, 1);
    EXPECT_EQ(s.TimeOut, 30u);
    EXPECT_EQ(s.RandomSize, 8u);
    ExpectPosition(s.MainWindow, 228, 327, 311, 369, 1);
    ExpectPosition(s.OptionsSheet, 196, 262, 200, 350, 1);
    ExpectPosition(s.EditorDialog, 35, 35, 200, 350, 1);
    ExpectPosition(record_.dialogPositions.PropertyDialog, 35, 35, 200, 350, 1);
    EXPECT_STREQ(s.PageSetup.Header, "File: $F - $D - $T");
    EXPECT_STREQ(s.PageSetup.Footer, "- Page $P -");
    EXPECT_STREQ(record_.printerFont.LogFont.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(record_.printerFont.LogFont.lfHeight, -10);
    EXPECT_EQ(record_.printerFont.LogFont.lfPitchAndFamily, 34);

    const Expected options[] = {
        {"Options", "TimeOut", 30},
        {"Options", "RandomSize", 8},
        {"Options", "Show", 0},
        {"Options", "Tips", 1},
        {"Options", "TaskTray", 0},
        {"Options", "Gray", 0},
        {"Options", "AutoLoad", 0},
        {"Options", "AutoSave", 0},
        {"Options", "Sounds", 1},
        {"Options", "ReadOnly", 0},
        {"Options", "TopMost", 0},
        {"Options", "Confirm", 1},
        {"Options", "HelpViewer", 0},
        {"Options", "ClipboardClear", 0},
        {"Options", "LockIdle", 0},
        {"Options", "LockOnSessionLock", 0},
        {"Options", "HideOnMinimize", 0},
        {"Options", "StrongProtection", 0},
        // The system's own code page, which is 1252 in the test prefix.
        {"Options", "LegacyCodePage", 1252},
        {"Options", "OpenInRunningWindow", 0},
    };
    const Expected pageSetup[] = {
        {"Options\\PageSetup", "TopMargin", 750},  {"Options\\PageSetup", "BottomMargin", 750},
        {"Options\\PageSetup", "LeftMargin", 500}, {"Options\\PageSetup", "RightMargin", 500},
        {"Options\\PageSetup", "ShowHeader", 1},   {"Options\\PageSetup", "CenterHeader", 1},
        {"Options\\PageSetup", "ShowFooter", 1},   {"Options\\PageSetup", "CenterFooter", 1},
        {"Options\\PageSetup", "Landscape", 0},
    };
    const Expected font[] = {
        {"Font\\Printer", "Height", 0xFFFFFFF6}, {"Font\\Printer", "Width", 0},
        {"Font\\Printer", "Escapement", 0},      {"Font\\Printer", "Orientation", 0},
        {"Font\\Printer", "Weight", 400},        {"Font\\Printer", "Italic", 0},
        {"Font\\Printer", "Underline", 0},       {"Font\\Printer", "StrikeOut", 0},
        {"Font\\Printer", "CharSet", 0},         {"Font\\Printer", "OutPrecision", 1},
        {"Font\\Printer", "ClipPrecision", 2},   {"Font\\Printer", "Quality", 1},
        {"Font\\Printer", "PitchFamily", 34},    {"Font\\Printer", "Colour", 0},
    };
    ExpectStoredText("Options", "FileSpec", "");
    ExpectStoredText("Options\\PageSetup", "Header", "File: $F - $D - $T");
    ExpectStoredText("Options\\PageSetup", "Footer", "- Page $P -");
    ExpectStoredText("Font\\Printer", "FaceName", "MS Sans Serif");
    for (const Expected& e : options)
        ExpectStored(e);
    for (const Expected& e : pageSetup)
        ExpectStored(e);
    for (const Expected& e : font)
        ExpectStored(e);
    // Nothing else: CommandLineFile and the shortcut requests are never stored.
    EXPECT_EQ(ValueCount("Options"), 21u);
    EXPECT_EQ(ValueCount("Options\\PageSetup"), 11u);
    EXPECT_EQ(ValueCount("Font\\Printer"), 15u);

    ExpectStored({"DeskTop\\Window", "Top", 228});
    ExpectStored({"DeskTop\\Window", "Left", 327});
    ExpectStored({"DeskTop\\Window", "Height", 311});
    ExpectStored({"DeskTop\\Window", "Width", 369});
    ExpectStored({"DeskTop\\Options", "Top", 196});
    ExpectStored({"DeskTop\\Options", "Left", 262});
    for (const char* key :
         {"DeskTop\\Window", "DeskTop\\Options", "DeskTop\\Editor", "DeskTop\\GetFile",
          "DeskTop\\PutFile", "DeskTop\\Setup", "DeskTop\\Property"}) {
        ExpectStored({key, "Show", 1});
        EXPECT_EQ(ValueCount(key), 5u) << key;
    }
    ExpectStored({"DeskTop\\Property", "Width", 350});
    ExpectStored({"DeskTop\\Property", "Height", 200});
    // The shell registration comes with it.
    ExpectStoredText("Application", "Program", "Cofferly for Windows 95/NT");
}

TEST_F(SettingsIo, StrongProtectionIsOffUnlessStoredAndAnyNonZeroValueReadsAsOn) {
    NotFirstRun();
    EXPECT_EQ(Loaded().StrongProtection, 0);
    for (const auto& [stored, loaded] : {std::pair{0u, 0}, std::pair{1u, 1}, std::pair{7u, 1}}) {
        StoreDword("Options", "StrongProtection", stored);
        EXPECT_EQ(Loaded().StrongProtection, loaded) << stored;
    }
}

// A second start reads this one option alone, as loading reads it.
TEST_F(SettingsIo, OpenInRunningWindowIsOffUnlessStoredAndReadsAloneAsLoadingReadsIt) {
    NotFirstRun();
    EXPECT_EQ(LoadOpenInRunningWindow(), 0);
    EXPECT_EQ(Loaded().OpenInRunningWindow, 0);
    for (const auto& [stored, loaded] : {std::pair{0u, 0}, std::pair{1u, 1}, std::pair{5u, 1}}) {
        StoreDword("Options", "OpenInRunningWindow", stored);
        EXPECT_EQ(LoadOpenInRunningWindow(), loaded) << stored;
        EXPECT_EQ(Loaded().OpenInRunningWindow, loaded) << stored;
    }
    EXPECT_FALSE(QueryStored("Options", "TimeOut").found) << "reading alone writes nothing";
}

TEST_F(SettingsIo, ALaterRunOnlyReads) {
    NotFirstRun();
    AppSettings s = Loaded();
    ExpectPosition(s.MainWindow, 35, 35, 200, 350, 1);
    EXPECT_FALSE(QueryStored("Options", "TimeOut").found);
    EXPECT_FALSE(QueryStored("Application", "Program").found);
}

TEST_F(SettingsIo, BadTimeOutAndPasswordLengthsAreReplacedOnLoading) {
    NotFirstRun();
    EXPECT_EQ(Loaded().TimeOut, 30u); // missing
    EXPECT_EQ(Loaded().RandomSize, 8u);
    struct Case {
        const char* name;
        DWORD stored;
        uint32_t loaded;
    } cases[] = {
        {"TimeOut", 0, 10},   {"TimeOut", 121, 10},  {"TimeOut", 1, 1},      {"TimeOut", 120, 120},
        {"RandomSize", 3, 8}, {"RandomSize", 40, 8}, {"RandomSize", 34, 34}, {"RandomSize", 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.stored));
        StoreDword("Options", c.name, c.stored);
        AppSettings s = Loaded();
        EXPECT_EQ(std::string(c.name) == "TimeOut" ? s.TimeOut : s.RandomSize, c.loaded);
    }
}

TEST_F(SettingsIo, SecurityOptionsLoadClampedAndValuesOfTheWrongKindReadAsTheirDefaults) {
    NotFirstRun();
    AppSettings s = Loaded();
    EXPECT_EQ(s.ClipboardClear, 0u);
    EXPECT_EQ(s.LockIdle, 0u);
    EXPECT_EQ(s.LockOnSessionLock, 0);
    EXPECT_EQ(s.HideOnMinimize, 0);

    StoreDword("Options", "ClipboardClear", 2);
    StoreDword("Options", "LockIdle", 1000);
    StoreDword("Options", "LockOnSessionLock", 7);
    StoreDword("Options", "HideOnMinimize", 1);
    s = Loaded();
    EXPECT_EQ(s.ClipboardClear, 30u);
    EXPECT_EQ(s.LockIdle, 5u);
    EXPECT_EQ(s.LockOnSessionLock, 1);
    EXPECT_EQ(s.HideOnMinimize, 1);

    // Longer than a DWORD: the default, as for every number and flag.
    StoreRaw("Options", "ClipboardClear", REG_SZ, "120 seconds");
    StoreRaw("Options", "LockOnSessionLock", REG_BINARY, std::string(8, '\1'));
    s = Loaded();
    EXPECT_EQ(s.ClipboardClear, 0u);
    EXPECT_EQ(s.LockOnSessionLock, 0);

    s.ClipboardClear = 45;
    s.LockIdle = 240;
    Save(s);
    ExpectStored({"Options", "ClipboardClear", 45});
    ExpectStored({"Options", "LockIdle", 240});
    ExpectStored({"Options", "LockOnSessionLock", 0});
    ExpectStored({"Options", "HideOnMinimize", 1});
}

TEST_F(SettingsIo, WindowPlacesOffTheScreenArePulledBack) {
    NotFirstRun();
    StoreDword("DeskTop\\Window", "Top", static_cast<DWORD>(-3));
    StoreDword("DeskTop\\Window", "Left", static_cast<DWORD>(-1));
    StoreDword("DeskTop\\Window", "Height", 9);
    StoreDword("DeskTop\\Property", "Top", static_cast<DWORD>(-5));
    StoreDword("DeskTop\\Property", "Left", 2000);
    StoreDword("DeskTop\\Editor", "Top", 768);
    AppSettings s = Loaded();
    ExpectPosition(s.MainWindow, -3, 0, 9, 350, 1);
    ExpectPosition(record_.dialogPositions.PropertyDialog, 0, 989, 200, 350, 1);
    EXPECT_EQ(s.EditorDialog.Top, 733);
}

TEST_F(SettingsIo, AFaceNameTooLongForTheFontRecordGivesTheDefaultFace) {
    NotFirstRun();
    WriteText("Font\\Printer", "FaceName", std::string(32, 'F').c_str());
    Loaded();
    EXPECT_STREQ(record_.printerFont.LogFont.lfFaceName, "MS Sans Serif");
    WriteText("Font\\Printer", "FaceName", "Courier New");
    Loaded();
    EXPECT_STREQ(record_.printerFont.LogFont.lfFaceName, "Courier New");
}

TEST_F(SettingsIo, FontByteFieldsAreWidenedOnSavingAndTakeTheLowByteOnLoading) {
    NotFirstRun();
    StoreDword("Font\\Printer", "Quality", 0x1234);
    StoreDword("Font\\Printer", "CharSet", 0xFFFFFFEE);
    Loaded();
    EXPECT_EQ(record_.printerFont.LogFont.lfQuality, 0x34);
    EXPECT_EQ(record_.printerFont.LogFont.lfCharSet, 0xEE);
    SavePrinterFont(record_.printerFont);
    EXPECT_EQ(QueryStored("Font\\Printer", "CharSet").Dword(), 0xEEu);
}

TEST_F(SettingsIo, EverythingSavedLoadsBackAndTheTwoShowValuesStayApart) {
    AppSettings s = Loaded();
    snprintf(s.FileSpec, sizeof s.FileSpec, "c:\\data\\my accounts.cfy");
    s.TopMost = s.ReadOnly = s.TaskTray = s.Gray = s.AutoLoad = s.AutoSave = 1;
    s.Show = 1;
    s.Tips = s.Sounds = s.Confirm = 0;
    s.TimeOut = 77;
    s.RandomSize = 21;
    s.MainWindow = {10, 20, 30, 40, 0};
    s.OptionsSheet = {11, 21, 31, 41, 2};
    s.EditorDialog = {12, 22, 32, 42, 3};
    s.PageSetup.TopMargin = -1;
    s.PageSetup.BottomMargin = 2;
    s.PageSetup.LeftMargin = 3;
    s.PageSetup.RightMargin = 4;
    s.PageSetup.ShowHeader = s.PageSetup.CenterHeader = 0;
    s.PageSetup.ShowFooter = s.PageSetup.CenterFooter = 0;
    s.PageSetup.Landscape = 1;
    snprintf(s.PageSetup.Header, sizeof s.PageSetup.Header, "H $P");
    snprintf(s.PageSetup.Footer, sizeof s.PageSetup.Footer, "%s", "");
    s.CommandLineFile = 1;
    s.ShortcutRequests.AddStartMenu = 1;
    LOGFONTA& f = record_.printerFont.LogFont;
    snprintf(f.lfFaceName, sizeof f.lfFaceName, "Courier New");
    f.lfHeight = 12;
    f.lfWeight = 700;
    f.lfItalic = 1;
    f.lfPitchAndFamily = 49;
    record_.printerFont.Colour = RGB(1, 2, 3);
    record_.dialogPositions.GetFileDialog = {1, 2, 3, 4, 5};
    record_.dialogPositions.SetupDialog = {6, 7, 8, 9, 10};
    Save(s);

    const AppSettings saved = s;
    const PrinterFont savedFont = record_.printerFont;
    const DialogPositions savedDialogs = record_.dialogPositions;
    memset(&record_.printerFont, 0, sizeof record_.printerFont);
    memset(&record_.dialogPositions, 0, sizeof record_.dialogPositions);
    AppSettings back = Loaded();

    EXPECT_STREQ(back.FileSpec, saved.FileSpec);
    EXPECT_EQ(back.CommandLineFile, 0);
    EXPECT_EQ(back.ShortcutRequests.AddStartMenu, 0);
    const int flags[][2] = {
        {back.TopMost, saved.TopMost},   {back.Show, saved.Show},
        {back.ReadOnly, saved.ReadOnly}, {back.Tips, saved.Tips},
        {back.Sounds, saved.Sounds},     {back.AutoLoad, saved.AutoLoad},
        {back.TaskTray, saved.TaskTray}, {back.Gray, saved.Gray},
        {back.AutoSave, saved.AutoSave}, {back.Confirm, saved.Confirm},
    };
    for (const auto& flag : flags)
        EXPECT_EQ(flag[0], flag[1]);
    EXPECT_EQ(back.TimeOut, 77u);
    EXPECT_EQ(back.RandomSize, 21u);
    ExpectPosition(back.MainWindow, 10, 20, 30, 40, 0); // its Show apart from Options' Show
    ExpectPosition(back.OptionsSheet, 11, 21, 31, 41, 2);
    ExpectPosition(back.EditorDialog, 12, 22, 32, 42, 3);

    const PageSetup& p = back.PageSetup;
    EXPECT_EQ(p.TopMargin, -1);
    EXPECT_EQ(p.BottomMargin, 2);
    EXPECT_EQ(p.LeftMargin, 3);
    EXPECT_EQ(p.RightMargin, 4);
    EXPECT_EQ(p.ShowHeader + p.CenterHeader + p.ShowFooter + p.CenterFooter, 0);
    EXPECT_EQ(p.Landscape, 1);
    EXPECT_STREQ(p.Header, "H $P");
    EXPECT_STREQ(p.Footer, ""); // an empty text is stored, not replaced by the default

    const LOGFONTA& g = record_.printerFont.LogFont;
    EXPECT_STREQ(g.lfFaceName, savedFont.LogFont.lfFaceName);
    EXPECT_EQ(memcmp(&g, &savedFont.LogFont, offsetof(LOGFONTA, lfFaceName)), 0);
    EXPECT_EQ(record_.printerFont.Colour, RGB(1, 2, 3));
    EXPECT_EQ(memcmp(&record_.dialogPositions, &savedDialogs, sizeof savedDialogs), 0);
}

TEST_F(SettingsIo, APageSetupCanLiveUnderAnotherKey) {
    PageSetup setup = {};
    LoadPageSetup("", setup);
    setup.LeftMargin = 1234;
    SavePageSetup("Other\\Page", setup);
    EXPECT_EQ(QueryStored("Other\\Page", "LeftMargin").Dword(), 1234u);
    EXPECT_FALSE(QueryStored("Options\\PageSetup", "LeftMargin").found);
    PageSetup back = {};
    LoadPageSetup("Other\\Page", back);
    EXPECT_EQ(back.LeftMargin, 1234);
    EXPECT_STREQ(back.Header, "File: $F - $D - $T");
}

TEST_F(SettingsIo, LoadingHandsTheSoundsOptionToTheBoxes) {
    NotFirstRun();
    WriteFlag("Options", "Sounds", 0);
    Loaded();
    EXPECT_EQ(BeepSwitch(), 0);
    WriteFlag("Options", "Sounds", 1);
    Loaded();
    EXPECT_EQ(BeepSwitch(), 1);
}
