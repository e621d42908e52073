// The program's own boxes. Error and notice boxes always return 0, so that a
// failing operation reports and returns failure in one step; questions return
// 1 for Yes and 0 otherwise.
#pragma once
#include <windows.h>

int NoticeBox(unsigned textNumber, ...);
int NoticeBoxText(const char* format, ...) __attribute__((format(printf, 1, 2)));
int ErrorBox(HWND owner, unsigned titleNumber, unsigned textNumber, ...);
int ErrorBoxText(HWND owner, const char* title, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int QuestionBox(HWND owner, int defaultYes, unsigned titleNumber, unsigned textNumber, ...);
int QuestionBoxText(HWND owner, int defaultYes, const char* title, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

int WarningBeep();
// The copy of the Sounds option that every box consults.
void SetBeepSwitch(int on);
int BeepSwitch();
