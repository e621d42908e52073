/*
 * Rewrites two characters of the caller's text in place, leaving its length unchanged.
 */
#include "ui/box_text.h"

#include "win/text_ops.h"

int BreakAfterCall(char* text) {
    int at = FindSubString(text, "): ");
    if (at == kNoMatch)
        return 0;
    text[at + 1] = '\r';
    text[at + 2] = '\r';
    return 1;
}
