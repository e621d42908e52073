// Tests that try thousands of damaged files or failed writes answer the
// program's boxes without waiting on them: while a BoxAnswers lives, every
// box that opens on this thread is handed to the answer as it starts, and
// ends with what the answer returns before it is ever shown.
#pragma once
#include <windows.h>

struct BoxShown {
    unsigned number; // the message number, 0 for a text given as such
    const char* caption;
    const char* text;
    int buttons; // 1 for an error or notice box, 2 for a question, 3 for Yes, No, Cancel
};

// Returns what the box's dialog ends with: 1 for OK; IDYES, IDNO or 0 for a
// question.
using BoxAnswer = INT_PTR (*)(const BoxShown& box);

class BoxAnswers {
  public:
    explicit BoxAnswers(BoxAnswer answer);
    ~BoxAnswers();
    BoxAnswers(const BoxAnswers&) = delete;
    BoxAnswers& operator=(const BoxAnswers&) = delete;

  private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    HHOOK hook_;
    BoxAnswer answer_;
};
