// The document's three-answer questions (save the changes; overwrite
// another program's change): one box of the Yes, No and Cancel template,
// its first two buttons named as the question needs.
#pragma once
#include <windows.h>

struct BoxMessage;

// The buttons' words, nullptr for the template's own; Cancel is the
// default when `cancelFirst`, with the focus on it.
struct ThreeAnswers {
    const char* yes;
    const char* no;
    bool cancelFirst;
};

// IDYES, IDNO or IDCANCEL; Escape, the close box and a box that cannot be
// shown answer IDCANCEL.
int AskThreeAnswers(HWND owner, const BoxMessage& message, const ThreeAnswers& answers);
