/*
 * Keeps one callback for closing the splash box; a later installation replaces the earlier one.
 */
#include "ui/splash_hook.h"

namespace {
void (*closeSplashHook)() = nullptr;
} // namespace

void SetCloseSplashHook(void (*closeSplash)()) {
    closeSplashHook = closeSplash;
}

void CloseSplash() {
    if (closeSplashHook)
        closeSplashHook();
}
