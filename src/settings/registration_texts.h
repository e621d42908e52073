// The names and value texts of the shell registration, built from the
// program's path. Writing them: settings/shell_registration.h.
#pragma once
#include <string>

extern const char kProductText[];       // "Cofferly for Windows 95/NT"
extern const char kVersionText[];       // "v3.5"
extern const char kDocumentExtension[]; // "cfy"
extern const char kDocumentTypeName[];  // "Cofferly Account Document"
enum : int { kDocumentIconNumber = 2 }; // icon 1002, counted over the program's icons

// Everything after the last backslash.
std::string ProgramFileName(const std::string& programPath);
// The file name without its last full stop and what follows.
std::string ProgramBaseName(const std::string& programPath);
// Up to the last backslash; a drive root such as "c:\" keeps its backslash.
std::string ProgramFolder(const std::string& programPath);

std::string ExtensionKey(const std::string& extension);      // ".cfy"
std::string DocumentClassName(const std::string& extension); // "cfyfile"
std::string DefaultIconText(const std::string& programPath, int iconNumber);
// The open and print command: the quoted path, a blank and the quoted %1.
std::string ShellCommandText(const std::string& programPath);

std::string VersionKey(const std::string& product);
std::string AppPathsKey(const std::string& upperFileName);
extern const char kHelpFilesKey[];
std::string HelpValueName(const std::string& programPath);

std::string WarningText(const std::string& product, const std::string& version);
// Data of the profile's "Extensions" entry: "short path ^.extension".
std::string ExtensionsEntryText(const std::string& shortPath, const std::string& extension);

// The maker's details in the information block, in the order written.
struct MakerDetail {
    const char* name;
    const char* text;
};
enum : unsigned { kMakerDetailCount = 9 };
extern const MakerDetail kMakerDetails[kMakerDetailCount];
