// open: one document for many commands, its password asked once and its
// key derived once; the password itself is wiped as soon as the key is had.
#include "cli/commands/command_setup.h"
#include "cli/command_support.h"
#include "cli/command_words.h"
#include "cli/document_session.h"
#include "cli/exit_codes.h"
#include "cli/interruption_watch.h"
#include "win/file_paths.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Runs a session on one document: it is read once with its password, and what later commands need
// goes into a DocumentSession. A loop then reads a line at a time, splits it into words and hands
// them with the session to the runCommand callback. The loop ends on quit or exit, the end of the
// input, the idle limit, a signal or a read failure; a line that cannot be split only gives a
// message.
struct OpenOptions {
    // A session left alone this long closes, its key wiped.
    unsigned idleSeconds = 600;
};

#ifdef _WIN32
// Asks about descriptor 0, the same one the session loop reads its commands from.
bool InputIsTerminal() {
    return _isatty(0) != 0;
}
#else
bool InputIsTerminal() {
    return isatty(0) != 0;
}
#endif

// The session's key from the document just read; the password goes first.
int StartSession(CommandIo io, const DocumentOptions& options, DocumentSession& session,
                 uint32_t& accounts) {
    LoadedDocument document;
    const int code = LoadWithPassword(io, options, document);
    // Given back wiped at once: only the key stays.
    SecretString().swap(document.password);
    // Looked at only after the swap, so the password is given up when the read failed too.
    if (code)
        return code;
    session.path = options.path;
    session.kind = document.kind;
    session.digest = document.digest;
    session.codePage = options.codePage;
    accounts = static_cast<uint32_t>(document.Count());
    // Only a protected document has its key copied, and without that copy the session does not
    // start. For a classic one the key is left unset.
    if (document.kind == DocumentKind::Protected && !CopyProtectedKey(document.key, session.key))
        return Fail(io, kExitFailure, "no memory of its own for the session's key");
    return kExitOk;
}

int OpenCommand(CommandIo io, const DocumentOptions& options, const OpenOptions& open,
                SessionCommand runCommand) {
    DocumentSession session;
    uint32_t accounts = 0;
    if (int code = StartSession(io, options, session, accounts))
        return code;
    // Held from here: a signal ends the session through its own end.
    InterruptionWatch watch;
    const bool terminal = InputIsTerminal();
    const std::string name = PathFileName(options.path, kAnySeparator);
    if (!options.quiet)
        io.err << "cofferly-cli: " << TerminalSafe(name) << " is open (" << accounts
               << (accounts == 1 ? " account" : " accounts")
               << "): its commands without the file, help for the list, quit to end\n";
    for (;;) {
        // The prompt is only for someone typing; piped commands get none. It goes to the error
        // stream, so the output holds just what the commands print, and is flushed because no
        // newline follows it.
        if (terminal) {
            io.err << TerminalSafe(name) << "> ";
            io.err.flush();
        }
        // Declared inside the loop, as the words are, so no command's text stays held while the
        // next one is awaited.
        SecretString line;
        switch (watch.ReadLine(0, open.idleSeconds, line)) {
        case LineWait::Line: break;
        case LineWait::End: return kExitOk;
        // Closing on the idle limit or a signal gives a message but still exits with kExitOk; of
        // the ways a wait can end, only a failed read counts as a failure.
        case LineWait::IdleTimeout:
            return Fail(io, kExitOk,
                        "closed after " + std::to_string(open.idleSeconds) +
                            " seconds without a command; its key is wiped");
        case LineWait::Interrupted:
            return Fail(io, kExitOk, "closed by " + watch.Signal() + "; its key is wiped");
        case LineWait::Failed: return Fail(io, kExitFailure, "the commands could not be read");
        }
        std::vector<SecretString> words;
        std::string error;
        if (!SplitCommandWords(line, words, error)) {
            Fail(io, kExitUsage, error);
            continue;
        }
        // A blank line is skipped here, which also makes the front() below valid.
        if (words.empty())
            continue;
        // Only the first word is looked at, so quit followed by other words ends the session as
        // well.
        if (words.front() == "quit" || words.front() == "exit")
            return kExitOk;
        // No result is taken from the command: one that fails does not end the session or change
        // its exit code.
        runCommand(words, session, io);
        // Flushed after each command, so a program driving the session through a pipe gets the
        // answer before it sends the next line.
        io.out.flush();
        io.err.flush();
    }
}

} // namespace

void AddOpenCommand(CommandSetup& setup) {
    auto options = std::make_shared<OpenOptions>();
    CLI::App* open = setup.app.add_subcommand(
        "open", "a session on one document: the password asked once, then its commands without "
                "the file, one a line, until quit or the end of the input");
    AddDocument(open, setup.document);
    open->add_option("--idle", options->idleSeconds,
                     "seconds without a command after which the session closes (default 600; 0: "
                     "never)");
    open->footer("\nIn the session: a command's words as after \"cofferly-cli COMMAND FILE\" "
                 "(show -s NAME, ls, add -g NAME...); quotes group words. Each change is written "
                 "at once; a change by another program since is refused, and the next command "
                 "reads the file again. Only the derived key is kept, in memory of its own that "
                 "is never swapped and is wiped when the session ends (quit, the end of the "
                 "input, Ctrl+C, the idle limit). passwd, convert, merge and new run outside a "
                 "session.");
    // The callback holds its own copy of runInSession, while the document options are captured by
    // reference and must outlive the run.
    open->callback([io = setup.io, &document = setup.document, &run = setup.run, options,
                    runCommand = setup.runInSession] {
        run = [io, &document, options, runCommand] {
            return OpenCommand(io, document, *options, runCommand);
        };
    });
}
