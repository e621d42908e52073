// What add and edit share: the fields they take as options, and how an
// option's text becomes a field of the document's kind.
#pragma once
#include "cli/account_fields.h"
#include "cli/commands.h"
#include "cli/password_generator.h"

#include <string>

namespace CLI {
class App;
}

// One value for each field, reached by the field.
template <typename Value> struct PerField {
    Value& operator[](AccountField field) { return values[static_cast<size_t>(field)]; }
    const Value& operator[](AccountField field) const { return values[static_cast<size_t>(field)]; }
    Value values[kAccountFieldCount] = {};
};

// The fields that add and edit take as options (UTF-8), each with whether
// it was given; the password is never one of them.
struct AccountEdit {
    std::string account; // edit: the name, or the number from list --numbers
    PerField<std::string> text;
    PerField<bool> given;
    bool askPassword = false; // edit --password
    bool generated = false;   // a random password instead
    unsigned generate = 0;    // of this length; 0: --length's
    CharacterRules characters;
};

// --login, --url, --notes and --generate; --name too when `naming`.
void AddFieldOptions(CLI::App* command, AccountEdit& edit, bool naming);
// keepassxc-cli's generator options: -L, -l -U -n -s -e, -x, --exclude-similar, --every-group.
void AddCharacterOptions(CLI::App* command, CharacterRules& rules);
// Which of them the parsed command was given.
void NoteGiven(CLI::App* command, AccountEdit& edit);

// What no document takes, refused before the password is asked.
int CheckOption(CommandIo io, AccountField field, const std::string& utf8);

// A field's text from an option, as this document's kind takes it.
int TakeField(CommandIo io, const FieldRules& rules, AccountField field, const std::string& utf8,
              AccountRecord& record);

// The account's password: generated, or asked (twice on a terminal, three
// tries), or one line from the descriptor after the document's password.
int TakePassword(CommandIo io, const DocumentOptions& options, const FieldRules& rules,
                 const AccountEdit& edit, AccountRecord& record);
