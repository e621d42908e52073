// The exit codes of cofferly-cli; the help text and docs/cli.md list them.
#pragma once

enum ExitCode : int {
    kExitOk = 0,
    kExitFailure = 1,         // anything else: out of memory, output lost
    kExitUsage = 2,           // bad arguments, no password given, a new password refused
    kExitNotFound = 3,        // the document (or the CSV file) does not exist
    kExitWrongPassword = 4,   // the password does not open the document
    kExitDamaged = 5,         // not a document, cut short, too many records
    kExitLocked = 6,          // in use by another program, access denied, marked read-only
    kExitWriteFailed = 7,     // writing failed; the document is unchanged
    kExitImportRefused = 8,   // the CSV does not fit or holds what a document cannot
    kExitNoSuchAccount = 9,   // no account of that name; search: none matches
    kExitExists = 10,         // new, import --new: the file exists; add: the account
    kExitChangedOutside = 11, // another program changed the document since it was read
};

// For the help text.
extern const char* const kExitCodeHelp;
