// clip: an account's password to the clipboard, cleared after a while.
#include "cli/commands/command_setup.h"
#include "cli/account_totp.h"
#include "cli/account_import.h"
#include "cli/clipboard.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"
#include "cli/interruption_watch.h"

#include <memory>

namespace {

#ifdef _WIN32
constexpr const char* kClipboardTool = "";
#else
constexpr const char* kClipboardTool = " (xclip or wl-copy)";
#endif

// The defaults stand for whatever the command line leaves out. A seconds value of 0 means the
// clipboard is never cleared.
struct ClipOptions {
    std::string name;
    unsigned seconds = 10;
    std::string attribute = "password";
    bool totp = false;
};

// The text clip copies, and what the messages call it.
int ClipText(CommandIo io, const DocumentOptions& options, const ClipOptions& clip,
             SecretString& text, std::string& what) {
    // A TOTP request is answered here and returns at once, so with --totp the attribute is not
    // looked at and no field is picked from a record.
    if (clip.totp) {
        what = "the TOTP code of \"" + TerminalSafe(clip.name) + "\"";
        return AccountTotpCode(io, options, clip.name, text);
    }
    AccountField field;
    // The field name is checked before the document is loaded, so a misspelt -a fails without a
    // password being asked.
    if (!FieldForName(clip.attribute, field))
        return Fail(io, kExitUsage,
                    "-a: \"" + TerminalSafe(clip.attribute) + "\" is none of " + FieldNames());
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    uint32_t index = 0;
    if (int code = FindAccount(io, options.path, document, clip.name, index))
        return code;
    // The bytes as a desktop program pastes them: UTF-8.
    const std::string_view kept = FieldText(document.Records()[index], field);
    // kept is only a view and document goes away on return, so the caller's text takes its own
    // copy of the bytes.
    text.assign(kept.data(), kept.size());
    what = "the " + std::string(field == AccountField::Password ? "password" : clip.attribute) +
           " of \"" + Shown(document.Records()[index].accountName) + "\"";
    return kExitOk;
}

int ClipCommand(CommandIo io, const DocumentOptions& options, const ClipOptions& clip) {
    SecretString text;
    std::string what;
    if (int code = ClipText(io, options, clip, text, what))
        return code;
    std::string error;
    const unsigned seconds = clip.seconds;
    // Watched before the copy: a signal at any point after it finds the
    // clipboard cleared.
    std::unique_ptr<InterruptionWatch> watch;
    // With 0 seconds watch stays null. The early return for that case below is what keeps
    // watch->Wait from being called on a null pointer.
    if (seconds)
        watch = std::make_unique<InterruptionWatch>();
    if (!CopyToClipboard(text, error))
        return Fail(io, kExitFailure, error);
    if (seconds == 0) {
        if (!options.quiet)
            io.err << "cofferly-cli: " << what << " is on the clipboard\n";
        return kExitOk;
    }
    if (!options.quiet)
        io.err << "cofferly-cli: " << what << " is on the clipboard; cleared in " << seconds
               << (seconds == 1 ? " second\n" : " seconds\n");
    // Flushed because the command now sits waiting; a note still in the buffer would show up only
    // after the clipboard was cleared.
    io.err.flush();
    // False means a signal ended the wait. The clipboard is cleared on both paths first, and only
    // then is the signal reported as a failure.
    const bool waited = watch->Wait(seconds);
    // Only our own text: whatever the user copied since stays.
    if (ClipboardHolds(text) && !ClearClipboard())
        return Fail(io, kExitFailure, "the clipboard could not be cleared");
    if (!waited)
        return Fail(io, kExitFailure,
                    "stopped by " + watch->Signal() + "; the clipboard no longer holds " + what);
    return kExitOk;
}

} // namespace

void AddClipCommand(CommandSetup& setup) {
    // Shared because the options outlive this function: the parser writes into them later, and the
    // stored run reads them later still.
    auto options = std::make_shared<ClipOptions>();
    CLI::App* clip = setup.app.add_subcommand(
        "clip", std::string("an account's password to the clipboard") + kClipboardTool +
                    ", cleared after SECONDS if it still holds it");
    AddDocument(clip, setup.document);
    clip->add_option("NAME", options->name, "the exact name, or the number from list --numbers")
        ->required();
    clip->add_option("SECONDS", options->seconds,
                     "seconds until it is cleared (default 10; 0: never)")
        ->check(CLI::Range(0u, 3600u));
    clip->add_option("-a,--attribute", options->attribute,
                     "this field instead of the password (" + FieldNames() + ")");
    clip->add_flag("-t,--totp", options->totp, "the current TOTP code instead of the password");
    // Parsing only stores the run; nothing is copied until the caller invokes it. The references
    // bind to the document and run that setup refers to, not to setup itself, so those two must
    // live until the run is over.
    clip->callback([io = setup.io, &document = setup.document, &run = setup.run, options] {
        run = [io, &document, options] { return ClipCommand(io, document, *options); };
    });
}
