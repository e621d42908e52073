// The current TOTP code of an account, as show -t, clip -t and totp give it.
#pragma once
#include "cli/commands.h"
#include "cli/secret_memory.h"

#include <string>

// Reads the document, finds the account and its key in the notes, and
// computes the code for now. Returns kExitOk or the exit code after reporting.
int AccountTotpCode(CommandIo io, const DocumentOptions& options, const std::string& account,
                    SecretString& code);
