/*
 * Checks how the settings are loaded and saved, both through the loader and by looking at the raw
 * values in the store. The tests share one record: loading fills it, saving writes it out, and the
 * font and dialog places stay in it between calls. An unused store counts as a first run, on which
 * loading itself writes the full set of defaults. Tests about missing or damaged values therefore
 * mark the store as used before they load.
 */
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
    // Starts from zero bytes, so a field that loading passes over shows as zero and not as chance
    // memory.
    SettingsIo() { memset(&record_, 0, sizeof record_); }
    // Marks the store as used so that loading is not a first run.
    void NotFirstRun() { WriteText("Options", "FileSpec", ""); }
    // Loads the options afresh; the font and the dialog places stay in
    // record_ as they were until loading overwrites them.
    AppSettings Loaded() {
        record_.options = {};
        LoadSettings(record_);
        // A copy of the options, so a change to it reaches the store only through Save. The font
        // and the dialog places have to be read from record_ instead.
        return record_.options;
    }
    void Save(const AppSettings& options) {
        // Replaces only the options. The font and dialog places are saved as they stand in
        // record_, so a test changes them there first.
        record_.options = options;
        SaveSettings(record_);
    }
    SettingsRecord record_;
};

// One number expected in the store. A negative setting is given as its 32-bit pattern, so -10 is
// 0xFFFFFFF6.
struct Expected {
    const char* key;
    const char* name;
    DWORD number;
};

void ExpectStored(const Expected& e) {
    SCOPED_TRACE(std::string(e.key) + " " + e.name);
    RawValue raw = QueryStored(e.key, e.name);
    // ASSERT leaves only this helper, so a missing value is not examined further while the calling
    // test goes on to its next entry. The trace above names the entry that failed.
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
    // The stored bytes include the closing null, so an empty text is one byte long and not zero.
    EXPECT_EQ(raw.bytes, std::string(text) + '\0');
}

// Top and left are signed because a window may be stored above or left of the screen.
void ExpectPosition(const WindowPosition& p, int32_t top, int32_t left, uint32_t height,
                    uint32_t width, uint32_t show) {
    EXPECT_EQ(p.top, top);
    EXPECT_EQ(p.left, left);
    EXPECT_EQ(p.height, height);
    EXPECT_EQ(p.width, width);
    EXPECT_EQ(p.show, show);
}

} // namespace

TEST_F(SettingsIo, AFirstRunTakesTheDefaultsCentresTheWindowsAndWritesTheCompleteSet) {
    AppSettings s = Loaded();

    EXPECT_STREQ(s.fileSpec, "");
    EXPECT_EQ(s.topMost, 0);
    EXPECT_EQ(s.sounds, 1);
    EXPECT_EQ(s.tips, 1);
    EXPECT_EQ(s.confirm, 1);
    EXPECT_EQ(s.timeOut, 30u);
    EXPECT_EQ(s.randomSize, 8u);
    // Centred on a desktop of 1024 by 768: (768 - 311) / 2 = 228 and (1024 - 369) / 2 = 327, both
    // rounded down. A test desktop of another size changes these numbers.
    ExpectPosition(s.mainWindow, 228, 327, 311, 369, 1);
    // The sheet's place does not follow from the 200 by 350 in its record, which would give 284
    // and 337.
    ExpectPosition(s.optionsSheet, 196, 262, 200, 350, 1);
    // The editor and property dialogs are not centred on a first run; they keep the default place
    // of 35, 35.
    ExpectPosition(s.editorDialog, 35, 35, 200, 350, 1);
    ExpectPosition(record_.dialogPositions.propertyDialog, 35, 35, 200, 350, 1);
    EXPECT_STREQ(s.pageSetup.header, "File: $F - $D - $T");
    EXPECT_STREQ(s.pageSetup.footer, "- Page $P -");
    EXPECT_STREQ(record_.printerFont.logFont.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(record_.printerFont.logFont.lfHeight, -10);
    EXPECT_EQ(record_.printerFont.logFont.lfPitchAndFamily, 34);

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
    // The counts are the rows of the tables above plus the texts: 20 and FileSpec, 9 with Header
    // and Footer, 14 and FaceName. A new setting needs both a row and a higher count here.
    EXPECT_EQ(ValueCount("Options\\PageSetup"), 11u);
    EXPECT_EQ(ValueCount("Font\\Printer"), 15u);

    ExpectStored({"DeskTop\\Window", "Top", 228});
    ExpectStored({"DeskTop\\Window", "Left", 327});
    ExpectStored({"DeskTop\\Window", "Height", 311});
    ExpectStored({"DeskTop\\Window", "Width", 369});
    ExpectStored({"DeskTop\\Options", "Top", 196});
    ExpectStored({"DeskTop\\Options", "Left", 262});
    // Each window key holds exactly five values: Top, Left, Height, Width and Show.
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
    // Without this the first load would be a first run and store the option itself, so its absence
    // would not be tested.
    NotFirstRun();
    EXPECT_EQ(Loaded().strongProtection, 0);
    for (const auto& [stored, loaded] : {std::pair{0u, 0}, std::pair{1u, 1}, std::pair{7u, 1}}) {
        StoreDword("Options", "StrongProtection", stored);
        EXPECT_EQ(Loaded().strongProtection, loaded) << stored;
    }
}

// A second start reads this one option alone, as loading reads it.
TEST_F(SettingsIo, OpenInRunningWindowIsOffUnlessStoredAndReadsAloneAsLoadingReadsIt) {
    NotFirstRun();
    // Read alone before the full load, so the result cannot come from anything that loading left
    // behind.
    EXPECT_EQ(LoadOpenInRunningWindow(), 0);
    EXPECT_EQ(Loaded().openInRunningWindow, 0);
    for (const auto& [stored, loaded] : {std::pair{0u, 0}, std::pair{1u, 1}, std::pair{5u, 1}}) {
        StoreDword("Options", "OpenInRunningWindow", stored);
        EXPECT_EQ(LoadOpenInRunningWindow(), loaded) << stored;
        EXPECT_EQ(Loaded().openInRunningWindow, loaded) << stored;
    }
    EXPECT_FALSE(QueryStored("Options", "TimeOut").found) << "reading alone writes nothing";
}

TEST_F(SettingsIo, ALaterRunOnlyReads) {
    NotFirstRun();
    AppSettings s = Loaded();
    // A later run does not centre: missing values give 35, 35 and 200 by 350, where a first run
    // gives 228, 327 and 311 by 369.
    ExpectPosition(s.mainWindow, 35, 35, 200, 350, 1);
    // Loading fills in a missing TimeOut only in the record and leaves the store as it was.
    EXPECT_FALSE(QueryStored("Options", "TimeOut").found);
    EXPECT_FALSE(QueryStored("Application", "Program").found);
}

TEST_F(SettingsIo, BadTimeOutAndPasswordLengthsAreReplacedOnLoading) {
    NotFirstRun();
    EXPECT_EQ(Loaded().timeOut, 30u); // missing
    EXPECT_EQ(Loaded().randomSize, 8u);
    // Each bad value is paired with an accepted one. TimeOut keeps 1 and 120 but turns 0 and 121
    // into 10, which differs from the 30 used when it is missing. RandomSize keeps 4 and 34, while
    // 3 and 40 become 8.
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
        // Only the field under test is compared, since the other may still hold a value stored by
        // an earlier case.
        EXPECT_EQ(std::string(c.name) == "TimeOut" ? s.timeOut : s.randomSize, c.loaded);
    }
}

TEST_F(SettingsIo, SecurityOptionsLoadClampedAndValuesOfTheWrongKindReadAsTheirDefaults) {
    NotFirstRun();
    AppSettings s = Loaded();
    EXPECT_EQ(s.clipboardClear, 0u);
    EXPECT_EQ(s.lockIdle, 0u);
    EXPECT_EQ(s.lockOnSessionLock, 0);
    EXPECT_EQ(s.hideOnMinimize, 0);

    StoreDword("Options", "ClipboardClear", 2);
    StoreDword("Options", "LockIdle", 1000);
    StoreDword("Options", "LockOnSessionLock", 7);
    StoreDword("Options", "HideOnMinimize", 1);
    s = Loaded();
    // A number out of range is not simply cut to the nearest limit: LockIdle 1000 loads as 5,
    // although 240 is stored further down. For a flag, 7 reads as 1.
    EXPECT_EQ(s.clipboardClear, 30u);
    EXPECT_EQ(s.lockIdle, 5u);
    EXPECT_EQ(s.lockOnSessionLock, 1);
    EXPECT_EQ(s.hideOnMinimize, 1);

    // Longer than a DWORD: the default, as for every number and flag.
    StoreRaw("Options", "ClipboardClear", REG_SZ, "120 seconds");
    // Eight bytes, twice the size of a DWORD. The bytes are not zero, so a reader that took the
    // first four would see the flag as on.
    StoreRaw("Options", "LockOnSessionLock", REG_BINARY, std::string(8, '\1'));
    s = Loaded();
    EXPECT_EQ(s.clipboardClear, 0u);
    EXPECT_EQ(s.lockOnSessionLock, 0);

    s.clipboardClear = 45;
    s.lockIdle = 240;
    // Saving replaces the text and the binary value stored above by plain DWORDs, which
    // ExpectStored confirms through its type check.
    Save(s);
    ExpectStored({"Options", "ClipboardClear", 45});
    ExpectStored({"Options", "LockIdle", 240});
    ExpectStored({"Options", "LockOnSessionLock", 0});
    ExpectStored({"Options", "HideOnMinimize", 1});
}

TEST_F(SettingsIo, WindowPlacesOffTheScreenArePulledBack) {
    NotFirstRun();
    // The store holds only unsigned numbers, so a negative place goes in as its 32-bit pattern and
    // must come back signed.
    StoreDword("DeskTop\\Window", "Top", static_cast<DWORD>(-3));
    StoreDword("DeskTop\\Window", "Left", static_cast<DWORD>(-1));
    StoreDword("DeskTop\\Window", "Height", 9);
    StoreDword("DeskTop\\Property", "Top", static_cast<DWORD>(-5));
    StoreDword("DeskTop\\Property", "Left", 2000);
    StoreDword("DeskTop\\Editor", "Top", 768);
    AppSettings s = Loaded();
    // Top -3 is kept while left -1 becomes 0. The height of 9 is taken as it is, and the width,
    // not stored, gets its default of 350.
    ExpectPosition(s.mainWindow, -3, 0, 9, 350, 1);
    // Here top -5 becomes 0, and left 2000 is pulled back to 989, which is 35 short of the
    // desktop's width of 1024.
    ExpectPosition(record_.dialogPositions.propertyDialog, 0, 989, 200, 350, 1);
    // Likewise 768 - 35 = 733, so a strip of the dialog stays on the screen at the lower edge.
    EXPECT_EQ(s.editorDialog.top, 733);
}

TEST_F(SettingsIo, AFaceNameTooLongForTheFontRecordGivesTheDefaultFace) {
    NotFirstRun();
    // lfFaceName has room for 32 characters with the closing null, so 32 letters are the shortest
    // name that does not fit.
    WriteText("Font\\Printer", "FaceName", std::string(32, 'F').c_str());
    Loaded();
    EXPECT_STREQ(record_.printerFont.logFont.lfFaceName, "MS Sans Serif");
    // A name that fits is loaded over the default face now in the record, so the fallback does not
    // stick.
    WriteText("Font\\Printer", "FaceName", "Courier New");
    Loaded();
    EXPECT_STREQ(record_.printerFont.logFont.lfFaceName, "Courier New");
}

TEST_F(SettingsIo, FontByteFieldsAreWidenedOnSavingAndTakeTheLowByteOnLoading) {
    NotFirstRun();
    // Each number has bits above the low byte, so 0x1234 must load as 0x34 and 0xFFFFFFEE as 0xEE.
    StoreDword("Font\\Printer", "Quality", 0x1234);
    StoreDword("Font\\Printer", "CharSet", 0xFFFFFFEE);
    Loaded();
    EXPECT_EQ(record_.printerFont.logFont.lfQuality, 0x34);
    EXPECT_EQ(record_.printerFont.logFont.lfCharSet, 0xEE);
    SavePrinterFont(record_.printerFont);
    // The byte is stored as 0x000000EE, so the upper bits of the earlier value are gone after
    // saving.
    EXPECT_EQ(QueryStored("Font\\Printer", "CharSet").Dword(), 0xEEu);
}

TEST_F(SettingsIo, EverythingSavedLoadsBackAndTheTwoShowValuesStayApart) {
    // This is a first run, so the record is filled with defaults. The changes below move away from
    // them, so a setting that was not saved would show up.
    AppSettings s = Loaded();
    snprintf(s.fileSpec, sizeof s.fileSpec, "c:\\data\\my accounts.cfy");
    s.topMost = s.readOnly = s.taskTray = s.gray = s.autoLoad = s.autoSave = 1;
    s.show = 1;
    s.tips = s.sounds = s.confirm = 0;
    // Numbers and places are chosen from what loading accepts, since others would be replaced or
    // moved and could not compare equal.
    s.timeOut = 77;
    s.randomSize = 21;
    // The window's Show is 0 while the Show option is 1, so mixing up the two values would fail
    // the checks below.
    s.mainWindow = {10, 20, 30, 40, 0};
    s.optionsSheet = {11, 21, 31, 41, 2};
    s.editorDialog = {12, 22, 32, 42, 3};
    s.pageSetup.topMargin = -1;
    s.pageSetup.bottomMargin = 2;
    s.pageSetup.leftMargin = 3;
    s.pageSetup.rightMargin = 4;
    s.pageSetup.showHeader = s.pageSetup.centerHeader = 0;
    s.pageSetup.showFooter = s.pageSetup.centerFooter = 0;
    s.pageSetup.landscape = 1;
    snprintf(s.pageSetup.header, sizeof s.pageSetup.header, "H $P");
    snprintf(s.pageSetup.footer, sizeof s.pageSetup.footer, "%s", "");
    // Set only to show that saving leaves them out: both must load back as 0.
    s.commandLineFile = 1;
    s.shortcutRequests.addStartMenu = 1;
    // A reference into record_, so these edits are part of what Save writes.
    LOGFONTA& f = record_.printerFont.logFont;
    snprintf(f.lfFaceName, sizeof f.lfFaceName, "Courier New");
    f.lfHeight = 12;
    f.lfWeight = 700;
    f.lfItalic = 1;
    f.lfPitchAndFamily = 49;
    record_.printerFont.colour = RGB(1, 2, 3);
    record_.dialogPositions.getFileDialog = {1, 2, 3, 4, 5};
    record_.dialogPositions.setupDialog = {6, 7, 8, 9, 10};
    Save(s);

    const AppSettings saved = s;
    const PrinterFont savedFont = record_.printerFont;
    const DialogPositions savedDialogs = record_.dialogPositions;
    // Loaded clears only the options. Without wiping these two, the old contents would still be
    // there and the comparisons would pass even if nothing had been loaded.
    memset(&record_.printerFont, 0, sizeof record_.printerFont);
    memset(&record_.dialogPositions, 0, sizeof record_.dialogPositions);
    AppSettings back = Loaded();

    EXPECT_STREQ(back.fileSpec, saved.fileSpec);
    EXPECT_EQ(back.commandLineFile, 0);
    EXPECT_EQ(back.shortcutRequests.addStartMenu, 0);
    const int flags[][2] = {
        {back.topMost, saved.topMost},   {back.show, saved.show},
        {back.readOnly, saved.readOnly}, {back.tips, saved.tips},
        {back.sounds, saved.sounds},     {back.autoLoad, saved.autoLoad},
        {back.taskTray, saved.taskTray}, {back.gray, saved.gray},
        {back.autoSave, saved.autoSave}, {back.confirm, saved.confirm},
    };
    for (const auto& flag : flags)
        EXPECT_EQ(flag[0], flag[1]);
    EXPECT_EQ(back.timeOut, 77u);
    EXPECT_EQ(back.randomSize, 21u);
    ExpectPosition(back.mainWindow, 10, 20, 30, 40, 0); // its Show apart from Options' Show
    ExpectPosition(back.optionsSheet, 11, 21, 31, 41, 2);
    ExpectPosition(back.editorDialog, 12, 22, 32, 42, 3);

    const PageSetup& p = back.pageSetup;
    EXPECT_EQ(p.topMargin, -1);
    EXPECT_EQ(p.bottomMargin, 2);
    EXPECT_EQ(p.leftMargin, 3);
    EXPECT_EQ(p.rightMargin, 4);
    EXPECT_EQ(p.showHeader + p.centerHeader + p.showFooter + p.centerFooter, 0);
    EXPECT_EQ(p.landscape, 1);
    EXPECT_STREQ(p.header, "H $P");
    EXPECT_STREQ(p.footer, ""); // an empty text is stored, not replaced by the default

    const LOGFONTA& g = record_.printerFont.logFont;
    EXPECT_STREQ(g.lfFaceName, savedFont.logFont.lfFaceName);
    // Compares the fields before the face name in one go. The name is checked as text instead,
    // because the bytes behind its closing null may differ.
    EXPECT_EQ(memcmp(&g, &savedFont.logFont, offsetof(LOGFONTA, lfFaceName)), 0);
    EXPECT_EQ(record_.printerFont.colour, RGB(1, 2, 3));
    EXPECT_EQ(memcmp(&record_.dialogPositions, &savedDialogs, sizeof savedDialogs), 0);
}

TEST_F(SettingsIo, APageSetupCanLiveUnderAnotherKey) {
    PageSetup setup = {};
    LoadPageSetup("", setup);
    setup.leftMargin = 1234;
    SavePageSetup("Other\\Page", setup);
    EXPECT_EQ(QueryStored("Other\\Page", "LeftMargin").Dword(), 1234u);
    // Holds because this test never loads the full settings: a first run would have written the
    // usual key.
    EXPECT_FALSE(QueryStored("Options\\PageSetup", "LeftMargin").found);
    PageSetup back = {};
    LoadPageSetup("Other\\Page", back);
    EXPECT_EQ(back.leftMargin, 1234);
    EXPECT_STREQ(back.header, "File: $F - $D - $T");
}

TEST_F(SettingsIo, LoadingHandsTheSoundsOptionToTheBoxes) {
    NotFirstRun();
    // Off first and then on: the second load has to change the switch from 0 to 1, so a value left
    // from before cannot satisfy both checks.
    WriteFlag("Options", "Sounds", 0);
    Loaded();
    EXPECT_EQ(BeepSwitch(), 0);
    WriteFlag("Options", "Sounds", 1);
    Loaded();
    EXPECT_EQ(BeepSwitch(), 1);
}
