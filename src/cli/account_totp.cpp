/*
 * Turns an account argument into its current TOTP code: it loads the document, finds the record,
 * takes the key from the Comments text and computes the code for the system clock's time. The
 * first step that fails ends the call with its exit code.
 */
#include "cli/account_totp.h"

#include "cli/command_support.h"
#include "cli/exit_codes.h"
#include "cli/totp.h"

#include <ctime>

int AccountTotpCode(CommandIo io, const DocumentOptions& options, const std::string& account,
                    SecretString& code) {
    LoadedDocument document;
    // This int hides the SecretString parameter of the same name.
    if (int code = LoadWithPassword(io, options, document))
        return code;
    uint32_t index = 0;
    if (int code = FindAccount(io, options.path, document, account, index))
        return code;
    TotpKey key;
    std::string error;
    const std::string_view notes = FieldText(document.Records()[index], AccountField::Comments);
    if (!FindTotpKey(notes, key, error))
        return Fail(io, kExitFailure,
                    "\"" + Shown(document.Records()[index].accountName) + "\": " + error);
    const std::string computed = TotpCode(key, static_cast<uint64_t>(std::time(nullptr)));
    if (computed.empty())
        return Fail(io, kExitFailure, "the TOTP code could not be computed");
    code.assign(computed.data(), computed.size());
    return kExitOk;
}
