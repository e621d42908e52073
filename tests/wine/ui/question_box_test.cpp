/*
 * Opens the program's Yes/No question box for real and checks both the answer it returns and what
 * it shows. In each test a DialogDriver is made and Watch is given the caption to wait for,
 * usually with the step that answers the box. Only then is the question asked, as the call returns
 * its answer only once the box is gone. After Finish the test reads what Watch recorded, such as
 * the text, the focus and the default button.
 */
#include "resources/resource_ids.h"
#include "ui/message_boxes.h"
#include "wine/support/dialog_driver.h"
#include "wine/ui/box_watch.h"

#include <gtest/gtest.h>

TEST(QuestionBox, AnswersByButtonKeyAndCloseBox) {
    struct Case {
        const char* name;
        int defaultYes;
        DialogDriver::Step answer;
        int result;
    } cases[] = {
        {"Yes", 1, [](DialogView& box) { box.Press(IDYES); }, 1},
        {"No", 1, [](DialogView& box) { box.Press(IDNO); }, 0},
        {"Enter, default Yes", 1, [](DialogView& box) { box.Key(VK_RETURN); }, 1},
        {"Enter, default No", 0, [](DialogView& box) { box.Key(VK_RETURN); }, 0},
        {"Enter, any non-zero default", 42, [](DialogView& box) { box.Key(VK_RETURN); }, 1},
        {"Esc, default Yes", 1, [](DialogView& box) { box.Key(VK_ESCAPE); }, 0},
        {"Esc, default No", 0, [](DialogView& box) { box.Key(VK_ESCAPE); }, 0},
        {"close box", 1, [](DialogView& box) { box.CloseBox(); }, 0},
        {"WM_CLOSE", 1, [](DialogView& box) { box.Close(); }, 0},
        {"Alt+Y, default No", 0, [](DialogView& box) { box.AltKey('y'); }, 1},
        {"Alt+N, default Yes", 1, [](DialogView& box) { box.AltKey('n'); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogDriver driver;
        auto box = Watch(driver, "Question", c.answer);
        EXPECT_EQ(QuestionBoxText(nullptr, c.defaultYes, "Question", "%s?", c.name), c.result);
        driver.Finish();
        ASSERT_TRUE(box->seen);
        // Any non-zero value makes Yes the default: the case with 42 must look the same as those
        // with 1.
        EXPECT_EQ(box->yesIsDefault, c.defaultYes != 0);
        EXPECT_EQ(box->noIsDefault, c.defaultYes == 0);
        EXPECT_EQ(box->focus, c.defaultYes ? IDYES : IDNO);
    }
}

TEST(QuestionBox, ShowsTheNumberedTitleAndTextAboveItsOwner) {
    PlainWindow owner("Owner");
    DialogDriver driver;
    auto box = Watch(driver, "Cofferly", [](DialogView& box) { box.Press(IDYES); });
    // The address carries a %s and an & on purpose. It is an argument and not the format, so both
    // must reach the box unchanged.
    EXPECT_EQ(QuestionBox(owner.get(), 1, 1000, 3013, "www.example.com/%s&x"), 1);
    driver.Finish();
    ASSERT_TRUE(box->seen);
    EXPECT_EQ(box->text, "\rURL: 'www.example.com/%s&x'\r\rThis may not be a vaild web site URL "
                         "address.\rWould you like to attempt to visit it anyway?");
    EXPECT_EQ(box->owner, owner.get());
    EXPECT_TRUE(box->centred);
    EXPECT_TRUE(box->topMost);
    EXPECT_TRUE(box->noPrefix);
}

TEST(QuestionBox, KeepsATextOf1023CharactersWholeAndCutsALongerOne) {
    // The same expectation serves both lengths: substr leaves 1023 letters whole and takes the
    // last one off 1024.
    for (size_t length : {1023u, 1024u}) {
        DialogDriver driver;
        auto box = Watch(driver, "Long", [](DialogView& box) { box.Press(IDNO); });
        std::string text = Letters(length);
        QuestionBoxText(nullptr, 1, "Long", "%s", text.c_str());
        driver.Finish();
        EXPECT_EQ(box->text, text.substr(0, 1023)) << length;
    }
}

TEST(QuestionBox, AnUnknownNumberShowsOnlyTheNoticeAndCountsAsNo) {
    // The first pair has an unknown title number and the second an unknown text number, each
    // beside one that exists, so either alone must stop the question.
    const unsigned numbers[][2] = {{5, 3013}, {1000, 5}};
    for (const auto& pair : numbers) {
        DialogDriver driver(1500);
        auto notice = Watch(driver, "Error");
        // Yes is the default here, so the 0 shows that a failure does not fall back on the default
        // answer.
        EXPECT_EQ(QuestionBox(nullptr, 1, pair[0], pair[1], "x"), 0);
        driver.Finish();
        EXPECT_TRUE(notice->seen) << pair[0] << " " << pair[1];
    }
}

TEST(QuestionBox, ShowsTheQuestionBubble) {
    DialogDriver driver;
    auto box = Watch(driver, "Icon", [](DialogView& box) { box.Press(IDNO); });
    QuestionBoxText(nullptr, 1, "Icon", "?");
    driver.Finish();
    EXPECT_EQ(box->icon, ProgramIcon(IDI_QUESTION_BUBBLE));
}
