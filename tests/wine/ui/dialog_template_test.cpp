#include "ui/dialog_text.h"
#include "ui/template_block.h"
#include "support/box_template_layout.h"
#include "wine/support/dialog_driver.h"
#include "wine/ui/box_watch.h"

#include <gtest/gtest.h>

namespace {

INT_PTR CALLBACK EndOnAnyCommand(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND) {
        // The button's number becomes the dialog's result, so the caller can tell which one was
        // pressed.
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Returning TRUE for WM_INITDIALOG leaves the first focus to the dialog manager. Other messages
// get its default handling.
INT_PTR CALLBACK Modeless(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

} // namespace

// The platform reads the box template as written: every control where the
// template puts it, with its number and title.
TEST(DialogTmp, BuildsABoxThePlatformRunsAsLaidOut) {
    for (int buttons = 1; buttons <= 3; ++buttons) {
        SCOPED_TRACE(buttons);
        const std::vector<BoxControl> controls = BoxControls(kBoxButtonRows[buttons - 1]);
        const int last = controls.back().id;
        TemplateBlock block = DialogTmp(buttons);
        ASSERT_TRUE(block);
        EXPECT_EQ(GlobalSize(GlobalHandle(block.Bytes())), kBoxTemplateBlock);
        DialogDriver driver;
        driver.Expect("DialogTmp", [&](DialogView& box) {
            RECT client;
            GetClientRect(box.get(), &client);
            RECT whole = box.DialogUnitsToPixels(0, 0, kBoxFrame.width, kBoxFrame.height);
            EXPECT_EQ(client.right, whole.right - whole.left);
            EXPECT_EQ(client.bottom, whole.bottom - whole.top);
            int found = 0;
            for (HWND child = GetWindow(box.get(), GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT))
                ++found;
            EXPECT_EQ(found, int(controls.size()));
            for (const BoxControl& control : controls) {
                SCOPED_TRACE(control.id);
                ASSERT_TRUE(box.Item(control.id));
                // An icon's title names its picture, not a text to read back.
                if (control.id != kBoxIcon.id) {
                    EXPECT_EQ(box.Text(control.id), control.title);
                }
                EXPECT_TRUE(SameRect(
                    box.ItemRect(control.id),
                    box.DialogUnitsToPixels(control.x, control.y, control.width, control.height)));
            }
            box.Press(last);
        });
        INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), block.Template(),
                                                 nullptr, EndOnAnyCommand, 0);
        driver.Finish();
        EXPECT_EQ(result, last);
    }
}

TEST(TemplateBlock, IsFreedWhenItsOwnerEnds) {
    HGLOBAL handle;
    {
        TemplateBlock block = DialogTmp(1);
        ASSERT_TRUE(block);
        // Kept as a bare handle so that it can still be asked about after its owner is gone.
        handle = GlobalHandle(block.Bytes());
        // One lock is held for as long as the block lives, which keeps the pointer from Bytes
        // valid.
        EXPECT_EQ(GlobalFlags(handle) & GMEM_LOCKCOUNT, 1u);
        TemplateBlock moved = std::move(block);
        // The source of a move has to be empty, or two owners would free the same memory.
        EXPECT_FALSE(block);
        EXPECT_TRUE(moved);
    }
    // GlobalFlags answers GMEM_INVALID_HANDLE for a handle that has been freed.
    EXPECT_EQ(GlobalFlags(handle), UINT(GMEM_INVALID_HANDLE));
}

// A template of the general builder with an edit control, run modeless so
// that the text helpers can be seen at work.
class DialogTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        using namespace TemplateStyle;
        const DialogHeader header = {
            kPopup | kVisible | kCaption | kSetFont, 0, 0, 0, 200, 60, "Text"};
        const DialogItem items[] = {
            {kChild | kVisible, 5, 5, 100, 8, 104, kStaticClass, "label"},
            {kChild | kVisible | kBorder | kTabStop, 5, 20, 150, 12, 111, kEditClass, nullptr},
            {kChild | kVisible | kTabStop, 5, 40, 40, 14, 1, kButtonClass, "OK"},
        };
        block_ = BuildDialogTemplate(header, items, 3);
        ASSERT_TRUE(block_);
        EXPECT_EQ(GlobalSize(GlobalHandle(block_.Bytes())), kTemplateBlock);
        dialog_ = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), block_.Template(), nullptr,
                                             Modeless, 0);
        ASSERT_TRUE(dialog_);
    }
    void TearDown() override { DestroyWindow(dialog_); }

    TemplateBlock block_;
    HWND dialog_ = nullptr;
};

TEST_F(DialogTextTest, FormatsIntoControlsAndTheCaptionCutAt255) {
    DialogView view(dialog_);
    SetDlgItemFormat(dialog_, 104, "%s %d%%", "label", 50);
    EXPECT_EQ(view.Text(104), "label 50%");
    SetWindowFormat(dialog_, " Exit %s", "Cofferly");
    EXPECT_EQ(view.Caption(), " Exit Cofferly");

    std::string text = Letters(300);
    SetDlgItemFormat(dialog_, 104, "%s", text.c_str());
    EXPECT_EQ(view.Text(104), text.substr(0, 255));
    SetWindowFormat(dialog_, "%s", text.c_str());
    EXPECT_EQ(view.Caption(), text.substr(0, 255));
}

TEST_F(DialogTextTest, FocusDlgItemSelectsTheFieldAndFocusesIt) {
    DialogView view(dialog_);
    FocusDlgItem(dialog_, 111, "0.25");
    EXPECT_EQ(view.Text(111), "0.25");
    EXPECT_EQ(view.FocusId(), 111);
    DWORD start = 9, end = 9;
    SendDlgItemMessageA(dialog_, 111, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);

    SetFocus(view.Item(1));
    FocusDlgItem(dialog_, 111, nullptr);
    EXPECT_EQ(view.Text(111), "0.25");
    EXPECT_EQ(view.FocusId(), 111);
}
