// totp: an account's current TOTP code, from the key in its notes.
#include "cli/commands/command_setup.h"
#include "cli/account_totp.h"
#include "cli/command_support.h"

void AddTotpCommand(CommandSetup& setup) {
    // The parser keeps a reference to this string and fills it after this function has returned.
    // The lambdas hold copies of the pointer, so the string lives as long as the command can still
    // run.
    auto name = std::make_shared<std::string>();
    CLI::App* totp = setup.app.add_subcommand(
        "totp", "an account's current TOTP code (RFC 6238), from the \"TOTP:\" line or "
                "otpauth:// URI in its notes that the importers keep");
    AddDocument(totp, setup.document);
    totp->add_option("NAME", *name, "the exact name, or the number from list --numbers")
        ->required();
    totp->callback([io = setup.io, &document = setup.document, &run = setup.run, name] {
        run = [io, &document, name] {
            // Held as a secret and written with its line break in one call; a failure returns
            // before anything is printed.
            SecretString code;
            if (int failed = AccountTotpCode(io, document, *name, code))
                return failed;
            code.push_back('\n');
            Write(io.out, code);
            return FinishOutput(io);
        };
    });
}
