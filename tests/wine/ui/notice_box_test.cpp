#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "ui/shell_events.h"
#include "win/app_values.h"
#include "wine/support/dialog_driver.h"
#include "wine/ui/box_watch.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Shows a notice and returns the window that owned it.
HWND NoticeOwner(const char* text) {
    DialogDriver driver;
    auto box = Watch(driver, "Error");
    NoticeBoxText("%s", text);
    driver.Finish();
    EXPECT_TRUE(box->seen) << text;
    return box->owner;
}

} // namespace

TEST(NoticeBox, IsCaptionedErrorCentredAndTopmostWithItsTextAndOk) {
    DialogDriver driver;
    auto box = Watch(driver, "Error");
    EXPECT_EQ(NoticeBox(60003, "SplashBox", 1410), 0);
    driver.Finish();
    ASSERT_TRUE(box->seen);
    EXPECT_EQ(box->text, "\rError detected creating SplashBox window class\r\rCode 1410");
    EXPECT_TRUE(box->centred);
    EXPECT_TRUE(box->topMost);
    EXPECT_TRUE(box->noPrefix);
    EXPECT_TRUE(box->okIsDefault);
    EXPECT_EQ(box->focus, IDOK);
}

TEST(NoticeBox, ShowsTheFinishedTextWithTheFirstCallOnALineOfItsOwn) {
    // In the two markers case "A(B): one (b): two" is broken after "A(B)": the colon and space
    // there become two carriage returns, while the second marker stays as it is. Arguments are put
    // in once, so a %s or %n inside one is shown unchanged.
    struct Case {
        const char* name;
        // Wrapped in a function because the calls differ in the number and types of their
        // arguments.
        std::function<int()> show;
        const char* shown;
    } cases[] = {
        {"internal failure", [] { return NoticeBox(60009, "PicSize", 8); },
         "PicSize(GetDC)\r\rError detected reading screen device context\r\rCode 8"},
        {"table row starting with the call", [] { return NoticeBox(60001, "Arial", 10, 87); },
         "(CreateFontIndirect)\r\rCannot create Arial 10 pt. font\r\rCode 87"},
        {"two markers", [] { return NoticeBoxText("%s(%s): one (b): two", "A", "B"); },
         "A(B)\r\rone (b): two"},
        {"format characters in an argument",
         [] { return NoticeBox(60021, "C:\\50%s off %n %p %d.cfy"); },
         "File: C:\\50%s off %n %p %d.cfy\r\rFile not found."},
        {"format characters in a text argument", [] { return NoticeBoxText("%s", "%s%s%n"); },
         "%s%s%n"},
        {"ampersands as typed", [] { return NoticeBoxText("%s", "Save & Exit && &Quit"); },
         "Save & Exit && &Quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogDriver driver;
        auto box = Watch(driver, "Error");
        EXPECT_EQ(c.show(), 0);
        driver.Finish();
        EXPECT_EQ(box->text, c.shown);
    }
}

TEST(NoticeBox, KeepsATextOf1023CharactersWholeAndCutsALongerOne) {
    for (size_t length : {1022u, 1023u, 1024u, 3000u}) {
        DialogDriver driver;
        auto box = Watch(driver, "Error");
        std::string text = Letters(length);
        NoticeBoxText("%s", text.c_str());
        driver.Finish();
        // substr leaves 1022 and 1023 characters alone and cuts 1024 and 3000 to 1023.
        EXPECT_EQ(box->text, text.substr(0, 1023)) << length;
    }
}

TEST(NoticeBox, EveryWayOfClosingItReturnsZero) {
    const std::pair<const char*, DialogDriver::Step> answers[] = {
        {"OK", PressOk},
        {"Enter", [](DialogView& box) { box.Key(VK_RETURN); }},
        {"Esc", [](DialogView& box) { box.Key(VK_ESCAPE); }},
        {"close box", [](DialogView& box) { box.CloseBox(); }},
    };
    for (const auto& answer : answers) {
        DialogDriver driver;
        auto box = Watch(driver, "Error", answer.second);
        EXPECT_EQ(NoticeBoxText("closed by %s", answer.first), 0);
        driver.Finish();
        EXPECT_TRUE(box->seen) << answer.first;
    }
}

TEST(NoticeBox, IsOwnedByTheMainWindowWhenThereIsOne) {
    {
        PlainWindow main("Main");
        App.mainWindow = main.get();
        EXPECT_EQ(NoticeOwner("owned"), main.get());
    }
    // A main window that is gone is no owner.
    EXPECT_EQ(NoticeOwner("stale"), nullptr);
    App.mainWindow = nullptr;
    EXPECT_EQ(NoticeOwner("unowned"), nullptr);
}

// Stands in for the shell: closing the splash destroys the stand-in.
class SplashStandIn final : public ShellEvents {
  public:
    explicit SplashStandIn(HWND splash) : splash(splash) { AttachShellEvents(splash, this); }
    ~SplashStandIn() {
        if (splash)
            AttachShellEvents(splash, nullptr);
    }
    void DocumentChanged(HWND, const AccountDocument&, DocumentChange) override {}
    void CommandStateChanged(HWND) override {}
    void TrayOptionChanged(HWND, int) override {}
    void CloseSplash() override {
        AttachShellEvents(splash, nullptr);
        DestroyWindow(splash);
        splash = nullptr;
    }
    HWND splash;
};

TEST(NoticeBox, ClosesTheSplashBoxFirst) {
    PlainWindow standIn("Splash");
    HWND splash = standIn.get();
    SplashStandIn shell(splash);
    DialogDriver driver;
    bool splashGone = false;
    driver.Expect("Error", [&](DialogView& box) {
        splashGone = !IsWindow(splash);
        box.Press(IDOK);
    });
    NoticeBoxText("after the splash");
    driver.Finish();
    EXPECT_TRUE(splashGone);
    EXPECT_EQ(shell.splash, nullptr);
}

TEST(NoticeBox, ShowsTheStopSign) {
    DialogDriver driver;
    auto box = Watch(driver, "Error");
    NoticeBoxText("icon");
    driver.Finish();
    EXPECT_EQ(box->icon, ProgramIcon(IDI_STOP_SIGN));
}
