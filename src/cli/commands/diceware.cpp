// diceware: a passphrase of words from the EFF's long list.
#include "cli/commands/command_setup.h"
#include "accounts/system_random.h"
#include "cli/command_support.h"
#include "cli/eff_word_list.h"
#include "cli/exit_codes.h"
#include "cli/password_generator.h"
#include "document/store/password_length.h"
#include "document/store/record_fields.h"

#include <cstdio>

namespace {

// Draws the phrase, measures it against the field it is meant for, and prints it only if it fits.
// A phrase that is too long is refused whole, not cut, since a cut one would no longer have the
// entropy reported.
int DicewareCommand(CommandIo io, unsigned words, const std::string& separator, bool any) {
    const std::vector<std::string> list = ParseWordList(kEffWordList);
    SecretString phrase;
    if (!GeneratePassphrase(list, words, separator, SystemRandomBytes, nullptr, phrase))
        return Fail(io, kExitFailure, "the system's random source failed");
    char entropy[32];
    // Six words from a list of 7776 give 6 x 12.925 bits, printed as 77.5. The separator adds
    // nothing to it.
    snprintf(entropy, sizeof entropy, "%.1f", DrawnEntropy(list.size(), words));
    // An account's password field, as every kind of document has it.
    const size_t width = any ? kMaxPasswordLength : ClassicFieldLimit(AccountField::Password);
    if (phrase.size() > width)
        return Fail(
            io, kExitUsage,
            std::to_string(words) + " words came to " + std::to_string(phrase.size()) +
                " characters; " + (any ? "a document's password" : "a password field") + " holds " +
                std::to_string(width) +
                (any ? "" : " (fewer words, or --any-length for a document's own password)"));
    // Added after the length check, so the line break does not count against the limit.
    phrase.push_back('\n');
    Write(io.out, phrase);
    // The note goes to standard error, so that standard output carries the phrase alone and can be
    // piped.
    io.err << "cofferly-cli: " << words << " words of " << list.size() << ": " << entropy
           << " bits of entropy\n";
    return FinishOutput(io);
}

} // namespace

void AddDicewareCommand(CommandSetup& setup) {
    struct Options {
        unsigned words = 6;
        std::string separator = " ";
        bool any = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* diceware = setup.app.add_subcommand(
        "diceware", "a passphrase of N words from the EFF's long word list (7776 words, "
                    "12.9 bits each)");
    // One value under two spellings: "diceware 8" and "diceware -w 8" fill the same field.
    diceware->add_option("N,-w,--words", options->words, "how many words (default 6)")
        ->check(CLI::Range(1u, 40u));
    diceware->add_option("--separator", options->separator, "between the words (default a space)");
    diceware->add_flag("--any-length", options->any,
                       "no limit of a password field (for a document's own password, at most "
                       "254 characters)");
    diceware->callback([io = setup.io, &run = setup.run, options] {
        run = [io, options] {
            return DicewareCommand(io, options->words, options->separator, options->any);
        };
    });
}
