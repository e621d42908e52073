// clip: an account's password to the clipboard, cleared after a while.
#include "cli/commands/command_setup.h"
#include "cli/clipboard.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"

#include <chrono>
#include <thread>

namespace {

#ifdef _WIN32
constexpr const char* kClipboardTool = "";
#else
constexpr const char* kClipboardTool = " (xclip or wl-copy)";
#endif

int ClipCommand(CommandIo io, const DocumentOptions& options, const std::string& name,
                unsigned seconds) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    uint32_t index = 0;
    if (int code = FindAccount(io, options.path, document, name, index))
        return code;
    // The bytes as a desktop program pastes them: UTF-8.
    const std::string_view kept = FieldText(document.Records()[index], AccountField::Password);
    const SecretString password(kept.data(), kept.size());
    std::string error;
    if (!CopyToClipboard(password, error))
        return Fail(io, kExitFailure, error);
    const std::string shown = Shown(document.Records()[index].AccountName);
    if (seconds == 0) {
        io.err << "cofferly-cli: the password of \"" << shown << "\" is on the clipboard\n";
        return kExitOk;
    }
    io.err << "cofferly-cli: the password of \"" << shown << "\" is on the clipboard; cleared in "
           << seconds << (seconds == 1 ? " second\n" : " seconds\n");
    io.err.flush();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    // Only our own text: whatever the user copied since stays.
    if (ClipboardHolds(password) && !ClearClipboard())
        return Fail(io, kExitFailure, "the clipboard could not be cleared");
    return kExitOk;
}

} // namespace

void AddClipCommand(CommandSetup& setup) {
    struct Options {
        std::string name;
        unsigned seconds = 10;
    };
    auto options = std::make_shared<Options>();
    CLI::App* clip = setup.app.add_subcommand(
        "clip", std::string("an account's password to the clipboard") + kClipboardTool +
                    ", cleared after SECONDS if it still holds it");
    AddDocument(clip, setup.document);
    clip->add_option("NAME", options->name, "the exact name, or the number from list --numbers")
        ->required();
    clip->add_option("SECONDS", options->seconds,
                     "seconds until it is cleared (default 10; 0: never)")
        ->check(CLI::Range(0u, 3600u));
    clip->callback([io = setup.io, &document = setup.document, &run = setup.run, options] {
        run = [io, &document, options] {
            return ClipCommand(io, document, options->name, options->seconds);
        };
    });
}
