#include "app/app_values.h"
#include "app/splash.h"
#include "ui/message_boxes.h"
#include "wine/support/dialog_driver.h"
#include "wine/ui/box_watch.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A plain top-level window standing in for the main window or the splash.
HWND MakeWindow(const char* title) {
    return CreateWindowExA(0, "STATIC", title, WS_POPUP | WS_VISIBLE, 10, 10, 100, 50, nullptr,
                           nullptr, nullptr, nullptr);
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
    struct Case {
        const char* name;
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
    HWND main = MakeWindow("Main");
    ASSERT_TRUE(main);
    App.mainWindow = main;
    {
        DialogDriver driver;
        auto box = Watch(driver, "Error");
        NoticeBoxText("owned");
        driver.Finish();
        EXPECT_EQ(box->owner, main);
    }
    DestroyWindow(main);
    // A main window that is gone is no owner.
    {
        DialogDriver driver;
        auto box = Watch(driver, "Error");
        NoticeBoxText("stale");
        driver.Finish();
        EXPECT_TRUE(box->seen);
        EXPECT_EQ(box->owner, nullptr);
    }
    App.mainWindow = nullptr;
    DialogDriver driver;
    auto box = Watch(driver, "Error");
    NoticeBoxText("unowned");
    driver.Finish();
    EXPECT_EQ(box->owner, nullptr);
}

TEST(NoticeBox, ClosesTheSplashBoxFirst) {
    HWND splash = MakeWindow("Splash");
    ASSERT_TRUE(splash);
    SplashWindow = splash;
    DialogDriver driver;
    bool splashGone = false;
    driver.Expect("Error", [&](DialogView& box) {
        splashGone = !IsWindow(splash);
        box.Press(IDOK);
    });
    NoticeBoxText("after the splash");
    driver.Finish();
    EXPECT_TRUE(splashGone);
    EXPECT_EQ(SplashWindow, nullptr);
}

TEST(NoticeBox, ShowsTheStopSign) {
    DialogDriver driver;
    auto box = Watch(driver, "Error");
    NoticeBoxText("icon");
    driver.Finish();
    EXPECT_TRUE(box->icon);
}
