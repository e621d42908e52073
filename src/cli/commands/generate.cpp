// generate: a random password, drawn like the program's editor draws one.
#include "cli/commands/command_setup.h"
#include "accounts/random_password.h"
#include "accounts/system_random.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"

namespace {

int GenerateCommand(CommandIo io, unsigned length) {
    // As large as an account's password field, so the result fits one. It is printed as a C string
    // and therefore has to end with a NUL inside these bytes.
    char password[sizeof(AccountRecord::password)];
    if (!GenerateRandomPassword(length, SystemRandomBytes, nullptr, password, sizeof password))
        return Fail(io, kExitFailure, "the system's random source failed");
    io.out << password << '\n';
    WipeMemory(password, sizeof password);
    // The flush is part of the result: a full disk or a closed pipe shows up here, and the command
    // must not report success for a password that was not written.
    return io.out.flush() ? kExitOk : kExitFailure;
}

} // namespace

void AddGenerateCommand(CommandSetup& setup) {
    auto length = std::make_shared<unsigned>(8);
    CLI::App* generate = setup.app.add_subcommand(
        "generate", "a random password of letters and digits, drawn like the program's editor");
    generate
        ->add_option("--length", *length,
                     "characters, " + RangeText(kRandomLengthRange) + " (default 8)")
        ->check(RangeCheck(kRandomLengthRange));
    generate->callback([io = setup.io, &run = setup.run, length] {
        run = [io, length] { return GenerateCommand(io, *length); };
    });
}
