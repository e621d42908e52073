// Scripts the modal dialogs and boxes that code under test opens on the
// test's own thread. A thread timer fires inside every modal loop; each tick
// looks for this thread's visible, enabled window with the next expected
// caption and runs that step on it once. A watchdog fails the test and closes
// what is open instead of letting a stray box hang the run.
//
//     DialogDriver driver;
//     driver.Expect("Cofferly", [](DialogView& box) {
//         EXPECT_EQ(box.Text(IDC_BOX_TEXT), "...");
//         box.Press(IDYES);
//     });
//     int answer = QuestionBox(nullptr, 1, 1000, 3013, "x");
//     driver.Finish(); // fails for every expected dialog that never came
#pragma once
#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <string>

// One open dialog as a step sees it. Presses and keys are posted, so they
// act once the step has returned, through the dialog's own message loop.
class DialogView {
  public:
    explicit DialogView(HWND window) : window_(window) {}

    HWND get() const { return window_; }
    HWND Item(int id) const { return GetDlgItem(window_, id); }
    std::string Caption() const;
    std::string Text(int id) const;
    void SetText(int id, const std::string& text) const;

    // WM_COMMAND with BN_CLICKED, as a click on the button sends it.
    void Press(int id) const;
    // WM_KEYDOWN and WM_KEYUP of a virtual key (VK_RETURN, VK_ESCAPE, VK_TAB,
    // ...) to the focused control, so that the dialog manager handles it.
    void Key(UINT virtualKey) const;
    // A typed character (WM_CHAR) to the focused control.
    void Char(char character) const;
    // Alt plus a letter (WM_SYSCHAR): presses the control whose mnemonic it is.
    void AltKey(char letter) const;
    // The close box (WM_SYSCOMMAND with SC_CLOSE), and a plain WM_CLOSE.
    void CloseBox() const;
    void Close() const;

    HICON Icon(int id) const; // the icon a static control holds (STM_GETICON)
    bool HasIcon(int id) const { return Icon(id) != nullptr; }
    bool IsDefaultButton(int id) const;
    LONG Style(int id) const;
    bool IsTopMost() const;
    bool IsEnabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    int FocusId() const; // the focused control's number, 0 when none of ours
    HWND Owner() const { return GetWindow(window_, GW_OWNER); }
    RECT WindowRect() const;
    // A control's place in the dialog's client area, and the same rectangle
    // converted from dialog units the way the template's values are.
    RECT ItemRect(int id) const;
    RECT DialogUnitsToPixels(int x, int y, int width, int height) const;

  private:
    HWND window_;
};

class DialogDriver {
  public:
    using Step = std::function<void(DialogView&)>;

    explicit DialogDriver(unsigned watchdogMs = 5000);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // The next dialog expected, by its exact caption; steps run in order,
    // each once, on the topmost matching window. After Finish, the first
    // new step starts the driver again.
    DialogDriver& Expect(const std::string& caption, Step step);
    // Runs this thread's message loop until every step has run or ms passed,
    // for dialogs that are not modal. Returns whether every step ran.
    bool Pump(unsigned ms);
    // Stops the driver; fails once for every step whose dialog never came.
    void Finish();

    size_t Remaining() const { return steps_.size(); }
    // The number of dialogs the watchdog had to close.
    int Rescued() const { return rescued_; }

  private:
    struct Expected {
        std::string caption;
        Step step;
    };

    void Start();
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD);
    void Tick();
    void GiveUp(DWORD now);
    void CloseStrays(DWORD now);
    void Rescue(HWND window);

    UINT_PTR timer_ = 0;
    unsigned watchdogMs_;
    DWORD lastProgress_;
    std::deque<Expected> steps_;
    std::map<HWND, DWORD> strays_;   // unexpected dialogs and when first seen
    std::map<HWND, int> closeTries_; // dialogs being closed by the watchdog
    int rescued_ = 0;
    bool finished_ = false;
};
