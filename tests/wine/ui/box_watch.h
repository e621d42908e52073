// Records what a box showed while a driver answers it.
#pragma once
#include "wine/support/dialog_driver.h"

#include <memory>
#include <string>

struct SeenBox {
    bool seen = false;
    std::string text;     // control 101
    HICON icon = nullptr; // control 100
    bool topMost = false;
    bool centred = false;
    bool noPrefix = false; // the text control shows "&" as typed
    HWND owner = nullptr;
    int focus = 0;
    bool yesIsDefault = false;
    bool noIsDefault = false;
    bool okIsDefault = false;
};

// A plain top-level window standing in for an owner, the main window or the
// splash box; destroyed with the test unless something else destroyed it.
class PlainWindow {
  public:
    explicit PlainWindow(const char* title);
    ~PlainWindow();
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;
    HWND get() const { return window_; }

  private:
    HWND window_;
};

// The shared handle of one of the program's icons, as the boxes load it.
HICON ProgramIcon(int id);

inline void PressOk(DialogView& box) {
    box.Press(IDOK);
}

// Expects the next box captioned caption, notes what it shows and answers
// it with answer (OK by default).
std::shared_ptr<SeenBox> Watch(DialogDriver& driver, const std::string& caption,
                               DialogDriver::Step answer = PressOk);

// A long text of repeated letters for the cut-off cases.
std::string Letters(size_t count);
