// Reading a password: from the terminal without echo, or for scripts one
// line from a file descriptor (its line break not part of the password).
// Never from an argument, which other users see in the process list.
#pragma once
#include "cli/secret_memory.h"

#include <string>

constexpr int kTerminal = -1;

// A document's password is put in normal form C, so that one typed with
// its accents composed or decomposed is the same; an account's is kept as
// typed, since the site it is for compares its bytes.
enum class PasswordForm { Nfc, AsTyped };

// One line of UTF-8; false with a one-line message. The text may be longer
// than the dialogs take; the caller decides.
bool ReadPassword(int fd, const char* prompt, SecretString& password, std::string& error,
                  PasswordForm form = PasswordForm::Nfc);

// A question at the terminal answered y or yes (any case); false with a
// message when there is no terminal to ask.
bool AskYesNo(const char* question, bool& yes, std::string& error);
