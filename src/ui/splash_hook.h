// Every dialog and box closes the splash box before it opens. The box belongs
// to the shell, which installs how to close it when it registers the box.
#pragma once

void SetCloseSplashHook(void (*closeSplash)());
// Runs the installed hook; nothing before one is installed.
void CloseSplash();
