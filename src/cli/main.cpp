// cofferly-cli: the document commands without the window.
#include "cli/cli_app.h"
#include "cli/core_dumps.h"

#include <iostream>

#ifdef _WIN32
#include <windows.h>
#else
#include "cli/posix_file_operations.h"
#endif

int main(int argc, char** argv) {
    KeepSecretsOutOfCoreDumps();
#ifdef _WIN32
    // Everything printed is UTF-8.
    SetConsoleOutputCP(CP_UTF8);
#else
    RemoveTemporaryOnSignals();
#endif
    std::ios::sync_with_stdio(false);
    return RunCli(argc, argv, std::cout, std::cerr);
}
