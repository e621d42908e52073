/*
 * Keeps one program-wide function pointer that RunBox consults; setting nullptr removes the hook.
 */
#include "ui/box_answer_hook.h"

namespace {
BoxAnswerHook boxAnswerHook = nullptr;
} // namespace

void SetBoxAnswerHook(BoxAnswerHook hook) {
    boxAnswerHook = hook;
}

BoxAnswerHook InstalledBoxAnswerHook() {
    return boxAnswerHook;
}
