#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "win/app_values.h"
#include "wine/support/dialog_driver.h"
#include "wine/ui/box_watch.h"

#include <gtest/gtest.h>

#include <functional>

TEST(ErrorBox, ShowsTheNumberedTitleAndTextAboveItsOwner) {
    PlainWindow owner("Owner");
    DialogDriver driver;
    auto box = Watch(driver, "Cofferly");
    EXPECT_EQ(ErrorBox(owner.get(), 1000, 60027, "C:\\100%s sure.cfy", 32), 0);
    driver.Finish();
    ASSERT_TRUE(box->seen);
    EXPECT_EQ(box->text,
              "File: C:\\100%s sure.cfy\r\rError detected opening this disk file\r\rCode 32");
    EXPECT_EQ(box->owner, owner.get());
    EXPECT_TRUE(box->centred);
    EXPECT_TRUE(box->topMost);
    EXPECT_TRUE(box->noPrefix);
    EXPECT_TRUE(box->okIsDefault);
    EXPECT_EQ(box->focus, IDOK);
}

TEST(ErrorBox, TakesItsCaptionAndFormatAsTexts) {
    DialogDriver driver;
    auto box = Watch(driver, "Page Setup Error");
    EXPECT_EQ(ErrorBoxText(nullptr, "Page Setup Error", "Margin %d & %s", 3, "%n&&"), 0);
    driver.Finish();
    EXPECT_EQ(box->text, "Margin 3 & %n&&");
    EXPECT_EQ(box->owner, nullptr);

    // Only the notice box puts a call on a line of its own.
    DialogDriver next;
    auto plain = Watch(next, "Setup");
    ErrorBoxText(nullptr, "Setup", "%s", "Link(IPersistFile): not saved");
    next.Finish();
    EXPECT_EQ(plain->text, "Link(IPersistFile): not saved");
}

TEST(ErrorBox, KeepsATextOf1023CharactersWholeAndCutsALongerOne) {
    // "File: " and "\r\rFile not found." around the name make 1023 and 1024.
    for (size_t length : {1000u, 1001u}) {
        DialogDriver driver;
        auto box = Watch(driver, "Cofferly");
        std::string text = Letters(length);
        ErrorBox(nullptr, 1000, 60021, text.c_str());
        driver.Finish();
        // The fixed parts take 6 and 17 characters. A name of 1000 gives 1023, kept whole; 1001
        // gives 1024, so the closing full stop is lost.
        EXPECT_EQ(box->text, ("File: " + text + "\r\rFile not found.").substr(0, 1023)) << length;
    }
}

TEST(ErrorBox, EveryWayOfClosingItReturnsZero) {
    const std::pair<const char*, DialogDriver::Step> answers[] = {
        {"OK", PressOk},
        {"Esc", [](DialogView& box) { box.Key(VK_ESCAPE); }},
        {"close box", [](DialogView& box) { box.CloseBox(); }},
    };
    for (const auto& answer : answers) {
        DialogDriver driver;
        auto box = Watch(driver, "Setup", answer.second);
        EXPECT_EQ(ErrorBoxText(nullptr, "Setup", "closed by %s", answer.first), 0);
        driver.Finish();
        EXPECT_TRUE(box->seen) << answer.first;
    }
}

TEST(ErrorBox, AnUnknownNumberShowsOnlyTheNotice) {
    // The first pair has a title number without a string, the second a text number without one;
    // either alone is enough to bring up the notice and make the result 0.
    const unsigned numbers[][2] = {{5, 60020}, {1000, 5}};
    for (const auto& pair : numbers) {
        DialogDriver driver(1500);
        auto notice = Watch(driver, "Error");
        EXPECT_EQ(ErrorBox(nullptr, pair[0], pair[1], "x"), 0);
        driver.Finish();
        EXPECT_TRUE(notice->seen) << pair[0] << " " << pair[1];
        EXPECT_EQ(notice->text.find("GetString(LoadString)"), 0u) << notice->text;
    }
}

TEST(ErrorBox, ShowsTheWarningTriangle) {
    DialogDriver driver;
    auto box = Watch(driver, "Cofferly");
    ErrorBox(nullptr, 1000, 60020);
    driver.Finish();
    EXPECT_EQ(box->icon, ProgramIcon(IDI_WARNING_TRIANGLE));
}

// Whatever a box covered is drawn again before the call returns: the area is
// made invalid while the box is open, and the modal loop ends before it
// could paint it.
TEST(Boxes, RepaintTheirOwnerBeforeReturning) {
    PlainWindow owner("Owner");
    App.mainWindow = owner.get();
    const struct {
        const char* name;
        const char* caption;
        std::function<void()> show;
    } boxes[] = {
        {"error", "Cofferly", [&] { ErrorBox(owner.get(), 1000, 60020); }},
        {"question", "Cofferly", [&] { QuestionBox(owner.get(), 1, 1000, 60109); }},
        {"notice", "Error", [] { NoticeBoxText("owned by the main window"); }},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.name);
        DialogDriver driver;
        driver.Expect(box.caption, [&](DialogView& open) {
            InvalidateRect(owner.get(), nullptr, TRUE);
            open.Press(open.Item(IDOK) ? IDOK : IDNO);
        });
        box.show();
        driver.Finish();
        EXPECT_FALSE(GetUpdateRect(owner.get(), nullptr, FALSE));
    }
    App.mainWindow = nullptr;
}
