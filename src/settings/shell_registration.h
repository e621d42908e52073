// Registers the program with the shell: its document type, application path,
// help-file place, version and an information block in its own settings.
// Every write overwrites what is there; nothing is checked or reported, so a
// user who may not write the machine-wide keys still gets the settings saved.
// Where a machine-wide key is refused, the same key is written for the user
// alone (HKEY_CURRENT_USER, and Software\Classes there for the classes).
#pragma once
#include <windows.h>

// Opens a key for writing, creating it and any missing parents, and returns
// the registry's result; a test puts in one that refuses some roots.
using CreateKeyCall = LONG (*)(HKEY root, const char* path, HKEY* key);
LONG CreateKeyForWriting(HKEY root, const char* path, HKEY* key);

// The "Orvane" profile entry, RegisterAppPaths and the information block.
int RegisterProductInfo(const char* product, const char* version,
                        CreateKeyCall create = CreateKeyForWriting);
// The version key, the App Paths key and the help-file entry.
int RegisterAppPaths(const char* product, const char* version,
                     CreateKeyCall create = CreateKeyForWriting);
// The class keys and the icon; withCommands adds the open and print commands
// and the "Extensions" profile entry.
int RegisterDocumentType(const char* extension, const char* typeName, int iconNumber,
                         bool withCommands, CreateKeyCall create = CreateKeyForWriting);
