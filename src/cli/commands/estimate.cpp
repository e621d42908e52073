// estimate: how hard one password is to guess, read like a password is
// read: from the terminal without echo, or a descriptor; never an argument.
#include "cli/commands/command_setup.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"
#include "cli/password_strength.h"

#include <cstdio>

namespace {

struct EstimateOptions {
    int fd = kTerminal;
    std::string argument;
};

int EstimateCommand(CommandIo io, const EstimateOptions& options) {
    // The argument is declared as an option just to be refused here, with an explanation the
    // parser's own error for an unexpected word would not give.
    if (!options.argument.empty())
        return Fail(io, kExitUsage,
                    "estimate takes the password on the terminal or with --password-fd N, not as "
                    "an argument (keepassxc-cli's way), which every user's process list shows");
    SecretString password;
    std::string error;
    if (!ReadPassword(options.fd, "Password to estimate: ", password, error, PasswordForm::AsTyped))
        return Fail(io, kExitUsage, error);
    const StrengthEstimate estimate = EstimateStrength(password);
    size_t characters = 0;
    // Counts characters, not bytes: in UTF-8 the bytes after a character's first have the form
    // 10xxxxxx and are passed over. "é" is C3 A9; C3 & C0 is C0 and counts, A9 & C0 is 80 and does
    // not, so the length is 1.
    for (const char c : password)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    char bits[16];
    snprintf(bits, sizeof bits, "%.1f", estimate.bits);
    // An estimate of exactly kWeakBits is "not weak". The two crack times come from the same bits
    // and differ just in the rate: 1e10 guesses a second against 100.
    io.out << "Length " << characters << ", entropy " << bits << " bits"
           << (estimate.patterns ? "" : " (length and character classes only)") << ", "
           << (estimate.bits < kWeakBits ? "weak" : "not weak") << '\n'
           << "Crack time: " << CrackTime(estimate.bits, 1e10)
           << " offline (ten billion guesses a second), " << CrackTime(estimate.bits, 100)
           << " online (a hundred a second)\n";
    return FinishOutput(io);
}

} // namespace

void AddEstimateCommand(CommandSetup& setup) {
    // Shared with the stored run, which reads the options after this function has returned.
    auto options = std::make_shared<EstimateOptions>();
    CLI::App* estimate = setup.app.add_subcommand(
        "estimate", "the entropy and crack time of one password, read like a password");
    estimate->add_option("PASSWORD", options->argument,
                         "refused: keepassxc-cli takes it here, where other users can see it");
    estimate
        ->add_option("--password-fd", options->fd,
                     "read it from this file descriptor, one line (0 is standard input)")
        ->check(CLI::NonNegativeNumber);
    estimate->callback([io = setup.io, &run = setup.run, options] {
        run = [io, options] { return EstimateCommand(io, *options); };
    });
}
