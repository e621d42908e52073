/*
 * Tests the dialog driver itself: nested boxes, a box nobody expected, a wrong box and a missing
 * one. The failing cases wrap the driver's whole life in EXPECT_NONFATAL_FAILURE, which demands
 * exactly one failure containing the given text. A driver that reported the same problem twice
 * would thus fail here too.
 */
#include "ui/message_boxes.h"
#include "ui/template_block.h"
#include "wine/support/dialog_driver.h"
#include "wine/ui/box_watch.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A box whose OK first raises a notice of its own, then ends with 7.
INT_PTR CALLBACK NoticeOnOk(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // The notice runs its own modal loop inside this handler, so the outer box is still open while
    // the driver answers the inner one.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        NoticeBoxText("inner");
        EndDialog(dialog, 7);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

} // namespace

TEST(DialogDriver, DrivesABoxOpenedFromAnotherBox) {
    TemplateBlock block = DialogTmp(1);
    ASSERT_TRUE(block);
    DialogDriver driver;
    // Expected in the order the boxes open: pressing OK in the first is what raises the second.
    driver.Expect("DialogTmp", PressOk);
    auto inner = Watch(driver, "Error");
    INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), block.Template(), nullptr,
                                             NoticeOnOk, 0);
    driver.Finish();
    EXPECT_EQ(result, 7);
    EXPECT_EQ(inner->text, "inner");
}

TEST(DialogDriver, ClosesAnUnexpectedBoxAndFails) {
    // Lives outside the macro's block because the driver is gone when the count is checked.
    int rescued = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            DialogDriver driver(300);
            NoticeBoxText("nobody expects this");
            driver.Finish();
            rescued = driver.Rescued();
        },
        "unexpected dialog \"Error\" [nobody expects this]");
    EXPECT_EQ(rescued, 1);
}

// The watchdog's report has to cover the step that never ran; a further failure from Finish would
// break the count of one.
TEST(DialogDriver, ClosesTheWrongBoxAndFailsWhenTheExpectedOneDoesNotCome) {
    EXPECT_NONFATAL_FAILURE(
        {
            DialogDriver driver(300);
            driver.Expect("Cofferly", PressOk);
            NoticeBoxText("a notice instead");
            driver.Finish();
        },
        "expected dialog \"Cofferly\" did not appear");
}

// No box opens, so no modal loop runs and Finish has to report the leftover step.
TEST(DialogDriver, FailsAtTheEndForABoxThatNeverCame) {
    EXPECT_NONFATAL_FAILURE(
        {
            DialogDriver driver;
            driver.Expect("Never", PressOk);
            driver.Finish();
        },
        "expected dialog \"Never\" never appeared");
}
