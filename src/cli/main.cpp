// cofferly-cli: the document commands without the window.
#include "cli/cli_app.h"
#include "cli/core_dumps.h"

#include <iostream>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>
#include <vector>
#else
#include "document/store/platform/posix_file_operations.h"

#include <csignal>
#endif

#ifdef _WIN32
namespace {

// The arguments as UTF-8 from their UTF-16 form: the ANSI ones are in the
// system's code page, which loses every character outside it.
std::vector<std::string> Utf8Arguments() {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 0; wide && i < count; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(size > 0 ? static_cast<size_t>(size) : 1, '\0');
        if (size > 0)
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, &argument[0], size, nullptr, nullptr);
        argument.resize(argument.size() - 1);
        arguments.push_back(std::move(argument));
    }
    LocalFree(wide);
    return arguments;
}

} // namespace
#endif

int main(int argc, char** argv) {
    KeepSecretsOutOfCoreDumps();
#ifdef _WIN32
    // Everything printed is UTF-8, and so is every argument.
    SetConsoleOutputCP(CP_UTF8);
    const std::vector<std::string> arguments = Utf8Arguments();
    std::vector<const char*> utf8;
    for (const std::string& argument : arguments)
        utf8.push_back(argument.c_str());
    std::ios::sync_with_stdio(false);
    if (!utf8.empty())
        return RunCli(static_cast<int>(utf8.size()), utf8.data(), std::cout, std::cerr);
#else
    RemoveTemporaryOnSignals();
    // A reader that went away is a failed write, said and ended with exit 1
    // like a full disk, not a silent death by signal.
    signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
#endif
    return RunCli(argc, argv, std::cout, std::cerr);
}
