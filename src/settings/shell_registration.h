// Registers the program with the shell: its document type, application path,
// help-file place, version and an information block in its own settings.
// Every write overwrites what is there; nothing is checked or reported, so a
// user who may not write the machine-wide keys still gets the settings saved.
#pragma once

// The "Orvane" profile entry, RegisterAppPaths and the information block.
int RegisterProductInfo(const char* product, const char* version);
// The version key, the App Paths key and the help-file entry.
int RegisterAppPaths(const char* product, const char* version);
// The class keys and the icon; withCommands adds the open and print commands
// and the "Extensions" profile entry.
int RegisterDocumentType(const char* extension, const char* typeName, int iconNumber,
                         bool withCommands);
