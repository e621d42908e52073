// Wine's own cost of starting a process: a window program that ends at once,
// for putting the start-up time down to the part no program can save.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return 0;
}
