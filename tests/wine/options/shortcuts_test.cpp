// The Explorer page and the three shortcuts, made in the prefix's real shell
// folders (pointed inside the prefix first).
#include "options_fixture.h"

#include "app/startup.h"
#include "app/program_records.h"
#include "document/account_document.h"
#include "options/options_sheet.h"
#include "options/shortcuts.h"
#include "resources/resource_ids.h"
#include "settings/settings_io.h"
#include "ui/message_boxes.h"
#include "win/app_values.h"
#include "win/file_checks.h"
#include "wine/support/shell_fixture.h"

namespace {

// Runs the Explorer page of the options sheet and the shortcut functions against the shell folders
// the fixture sets up. Ticks on the page become requests that OK carries out as link files, which
// the tests read back from the folders; a second opening must then offer removal in place of
// adding. A table ties each place to its folder and its two boxes, so the same checks run over the
// three places. Other tests call the shortcut functions directly for folder lookup and failures,
// and one starts the program through its link.
struct PlaceBoxes {
    int place;
    const char* folder;
    int addBox;
    int removeBox;
};
const PlaceBoxes kPlaces[] = {
    {kStartMenuPlace, "Programs", IDC_ADD_START_MENU, IDC_REMOVE_START_MENU},
    {kDesktopPlace, "Desktop", IDC_ADD_DESKTOP, IDC_REMOVE_DESKTOP},
    {kStartupPlace, "Startup", IDC_ADD_STARTUP, IDC_REMOVE_STARTUP},
};

// The buffer starts empty and holds 255 characters at most, so a longer text would be compared in
// its cut form.
std::string Text(HWND page, int id) {
    char text[256] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

bool Enabled(HWND page, int id) {
    return IsWindowEnabled(GetDlgItem(page, id)) != FALSE;
}

// Opens the sheet on the Explorer page, runs step on the page, presses OK.
void OnExplorerPage(const std::function<void(HWND page)>& step) {
    // The step runs from inside ShowOptions while the sheet is open; the page handle it receives
    // must not be kept after it returns.
    DialogDriver driver;
    driver.Expect(kSheetCaption, [&](DialogView& sheet) {
        step(CurrentPage(sheet));
        sheet.Press(IDOK);
    });
    EXPECT_EQ(ShowOptions(nullptr, Document, ProgramSettings, kExplorerPage), 1);
    driver.Finish();
}

} // namespace

TEST_F(ShortcutTest, OkMakesTheTickedShortcutsAndTheNextOkRemovesThem) {
    OnExplorerPage([](HWND page) {
        EXPECT_EQ(Text(page, IDC_START_MENU_TEXT),
                  "To include or remove Cofferly on the MS Windows Explorer Start Menu check one "
                  "of the boxes below.");
        EXPECT_EQ(Text(page, IDC_STARTUP_TEXT), "To run Cofferly automatically whenever MS "
                                                "Windows 95/NT is started check the box below.");
        // With no link made yet, each place offers adding and keeps removing closed. The ticks set
        // here are what OK turns into links.
        for (const PlaceBoxes& p : kPlaces) {
            EXPECT_TRUE(Enabled(page, p.addBox) && !Ticked(page, p.addBox)) << p.folder;
            EXPECT_TRUE(!Enabled(page, p.removeBox) && !Ticked(page, p.removeBox)) << p.folder;
            SetTicked(page, p.addBox, true);
        }
    });
    for (const PlaceBoxes& p : kPlaces) {
        // Folder() gives a path that ends in a backslash, so the link's file name is appended as
        // it is.
        LinkContents link = ReadLink(folders_.Folder(p.folder) + "Cofferly.lnk");
        EXPECT_TRUE(link.loaded) << p.folder;
        EXPECT_EQ(link.target, App.modulePath) << p.folder;
        EXPECT_EQ(link.description, "Cofferly") << p.folder;
    }
    EXPECT_EQ(ProgramSettings.options.shortcutRequests.addDesktop, 0)
        << "requests end with the sheet";

    OnExplorerPage([](HWND page) {
        // With the links in place the two boxes have changed roles: removing is open and adding is
        // closed, and neither is ticked.
        for (const PlaceBoxes& p : kPlaces) {
            EXPECT_TRUE(!Enabled(page, p.addBox) && !Ticked(page, p.addBox)) << p.folder;
            EXPECT_TRUE(Enabled(page, p.removeBox) && !Ticked(page, p.removeBox)) << p.folder;
            SetTicked(page, p.removeBox, true);
        }
    });
    for (const PlaceBoxes& p : kPlaces)
        EXPECT_FALSE(ShortcutExists(p.place)) << p.folder;
    std::string group = folders_.Folder("Programs");
    // Drops the backslash at the end, so that the group folder itself is looked up.
    group.pop_back();
    EXPECT_TRUE(FileExists(group.c_str())) << "the group stays";
}

TEST_F(ShortcutTest, APendingStartMenuRequestWaitsForTheNextOk) {
    ProgramSettings.options.shortcutRequests.addStartMenu = 1; // as the setup start leaves it
    DialogDriver driver;
    // The pending request shows as a tick. Cancel makes no link but leaves the request standing,
    // which the OK further down depends on.
    driver.Expect(kSheetCaption, [](DialogView& sheet) {
        EXPECT_TRUE(Ticked(CurrentPage(sheet), IDC_ADD_START_MENU));
        sheet.Press(IDCANCEL);
    });
    EXPECT_EQ(ShowOptions(nullptr, Document, ProgramSettings, kExplorerPage), 0);
    EXPECT_FALSE(ShortcutExists(kStartMenuPlace));

    // Carried out by an OK whose Explorer page was never shown.
    driver.Expect(kSheetCaption, [](DialogView& sheet) { sheet.Press(IDOK); });
    EXPECT_EQ(ShowOptions(nullptr, Document, ProgramSettings, kGeneralPage), 1);
    driver.Finish();
    EXPECT_TRUE(ReadLink(folders_.Folder("Programs") + "Cofferly.lnk").loaded);
    // A request is cleared once carried out; left at 1, it would ask for the same link again at
    // the next OK.
    EXPECT_EQ(ProgramSettings.options.shortcutRequests.addStartMenu, 0);
}

TEST_F(ShortcutTest, AShortcutDeletedMeanwhileIsReportedWithTheSystemCode) {
    // Made before the sheet opens, so there is a desktop link for the page to remove.
    ASSERT_EQ(CreateShortcut(nullptr, kDesktopPlace), 1);
    const std::string path = folders_.Folder("Desktop") + "Cofferly.lnk";
    DialogDriver driver;
    driver.Expect(kSheetCaption, [&](DialogView& sheet) {
        SetTicked(CurrentPage(sheet), IDC_REMOVE_DESKTOP, true);
        // Deleted after the page was set up and before OK, so the removal meets a file that is
        // gone. The 2 in the message is the system's ERROR_FILE_NOT_FOUND.
        DeleteFileA(path.c_str());
        sheet.Press(IDOK);
    });
    driver.Expect("Setup", [&](DialogView& box) {
        EXPECT_EQ(box.Text(IDC_BOX_TEXT),
                  "\rFile '" + path + "'\r\rCould not be deleted (error:2)");
        box.Press(IDOK);
    });
    // The failed removal is reported but does not hold the sheet open: OK still ends it with 1.
    EXPECT_EQ(ShowOptions(nullptr, Document, ProgramSettings, kExplorerPage), 1);
    driver.Finish();
}

TEST_F(ShortcutTest, FoldersComeFromTheShellFolderTable) {
    // The start menu place adds a group folder, whether or not the stored text ends in a
    // backslash: "C:\Menu\Programs\" and "C:\Menu\Programs" both give "C:\Menu\Programs\Orvane".
    // The number 7 gets the start menu folder too. The desktop folder loses its closing backslash,
    // and an empty or absent value gives 0 with an empty folder text.
    const struct {
        int place;
        const char* value;
        const char* stored; // nullptr: no such value
        int found;
        const char* folder;
    } cases[] = {
        {kStartMenuPlace, "Programs", "C:\\Menu\\Programs\\", 1, "C:\\Menu\\Programs\\Orvane"},
        {kStartMenuPlace, "Programs", "C:\\Menu\\Programs", 1, "C:\\Menu\\Programs\\Orvane"},
        {7, "Programs", "C:\\Menu\\Programs", 1, "C:\\Menu\\Programs\\Orvane"},
        {kDesktopPlace, "Desktop", "D:\\Desk\\", 1, "D:\\Desk"},
        {kStartupPlace, "Startup", "", 0, ""},
        {kStartupPlace, "Startup", nullptr, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // The table changes between the calls, and each lookup must follow the new entry.
        folders_.Point(c.value, c.stored);
        char folder[kShortcutPathSize];
        EXPECT_EQ(ShortcutFolder(c.place, folder), c.found);
        EXPECT_STREQ(folder, c.folder);
    }
    // No folder: no shortcut, and making one fails without a word.
    DialogDriver driver;
    // These calls rely on the last row above, which left Startup without a value.
    EXPECT_FALSE(ShortcutExists(kStartupPlace));
    EXPECT_EQ(CreateShortcut(nullptr, kStartupPlace), 0);
    EXPECT_EQ(DeleteShortcut(nullptr, kStartupPlace), 0);
    driver.Finish();
    EXPECT_EQ(driver.Rescued(), 0);
}

TEST_F(ShortcutTest, ALinkThatCannotBeSavedNamesTheFailedMethod) {
    // The table names a folder that does not exist, so the lookup succeeds and the failure comes
    // when the link is saved.
    folders_.Point("Desktop", "C:\\no such folder");
    DialogDriver driver;
    driver.Expect("Setup", [](DialogView& box) {
        const std::string start =
            "\rFile '" + std::string(App.modulePath) + "'\r\rMethod (Save) error detected\rCode ";
        // Compared up to "Code " and no further, which leaves the number after it open.
        EXPECT_EQ(box.Text(IDC_BOX_TEXT).substr(0, start.size()), start);
        box.Press(IDOK);
    });
    EXPECT_EQ(CreateShortcut(nullptr, kDesktopPlace), 0);
    driver.Finish();
}

TEST_F(ShortcutTest, TheDesktopShortcutStartsTheProgram) {
    ASSERT_EQ(CreateShortcut(nullptr, kDesktopPlace), 1);
    // A hidden running instance: the started one brings it forward and ends.
    HWND window = CreateMainWindow(SW_HIDE, Program);
    ASSERT_TRUE(window);
    ASSERT_FALSE(IsWindowVisible(window));
    char system[MAX_PATH];
    GetSystemDirectoryA(system, sizeof system);
    DWORD exitCode = 0;
    // Opens the link through start.exe, where /wait holds on until the started program has ended.
    // Both paths are quoted because they may contain spaces. The hidden window belongs to this
    // thread, so messages from the started program need this thread to keep pumping.
    EXPECT_TRUE(RunPumping("\"" + std::string(system) + "\\start.exe\" /wait \"" +
                               folders_.Folder("Desktop") + "Cofferly.lnk\"",
                           20000, &exitCode));
    // The show request is a message for this thread: on a busy machine it
    // can come a while after the started program has ended.
    for (int waited = 0; waited < 3000 && !IsWindowVisible(window); waited += 100)
        Pump(100);
    EXPECT_TRUE(IsWindowVisible(window));
    DestroyWindow(window);
    TakeQuit();
}
