// Tests that try thousands of damaged files or failed writes answer the
// boxes without showing them: the hook sees what a box would show and
// returns what its dialog would end with (1 for OK; IDYES or 0 for a
// question). Nothing is installed in the program.
#pragma once
#include <windows.h>

struct BoxShown {
    unsigned number; // the message number, 0 for a text given as such
    const char* caption;
    const char* text;
    int buttons; // 1 for an error or notice box, 2 for a question
};

using BoxAnswerHook = INT_PTR (*)(const BoxShown& box);

void SetBoxAnswerHook(BoxAnswerHook hook);
BoxAnswerHook InstalledBoxAnswerHook();
