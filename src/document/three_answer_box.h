// The document's three-answer questions (save the changes; overwrite
// another program's change): one box of the Yes, No and Cancel template,
// its first two buttons named as the question needs, and a fourth answer
// before them where the question has one.
#pragma once
#include <windows.h>

struct BoxMessage;

// The button of the answer before Yes.
constexpr int kLeadingAnswer = 8;

// The buttons' words, nullptr for the template's own; Cancel is the
// default when `cancelFirst`, with the focus on it. A `leading` answer
// comes first, the default with the focus.
struct ThreeAnswers {
    const char* yes;
    const char* no;
    bool cancelFirst;
    const char* leading = nullptr;
};

// IDYES, IDNO, IDCANCEL or kLeadingAnswer; Escape, the close box and a box
// that cannot be shown answer IDCANCEL.
int AskThreeAnswers(HWND owner, const BoxMessage& message, const ThreeAnswers& answers);
