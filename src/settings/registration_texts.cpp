/*
 * Holds the fixed texts of the shell registration and composes the others from a program path,
 * product name or extension. The functions only return strings and write nothing themselves.
 */
#include "settings/registration_texts.h"

#include "win/file_paths.h"

const char kProductText[] = "Cofferly for Windows 95/NT";
const char kVersionText[] = "v3.5";
// Kept without a full stop: ExtensionKey and ExtensionsEntryText put one in front, while
// DocumentClassName needs the bare letters.
const char kDocumentExtension[] = "cfy";
const char kDocumentTypeName[] = "Cofferly Account Document";
const char kHelpFilesKey[] = "Software\\Microsoft\\Windows\\Help";

// Placeholders: the program publishes no personal contact data.
const MakerDetail kMakerDetails[kMakerDetailCount] = {
    {"Author", "The Cofferly developers"},
    {"Company", "The Cofferly developers"},
    {"Address", "Not published"},
    {"Post Office", "Not published"},
    {"Telephone", "Not published"},
    {"CompuServe", "Not published"},
    {"AOL", "Not published"},
    {"WebSite", "Not published"},
    {"Email", "Not published"},
};

std::string ProgramFileName(const std::string& programPath) {
    return PathFileName(programPath);
}

std::string ProgramBaseName(const std::string& programPath) {
    // Strip from the file name only: a dot in a folder name is no extension.
    return PathStripExtension(ProgramFileName(programPath));
}

std::string ProgramFolder(const std::string& programPath) {
    std::string folder = PathFolder(programPath);
    // "c:\apps\" loses its backslash, but the three characters of "c:\" stay, since "c:" alone
    // would mean the current folder of that drive. An empty folder is left alone too.
    if (folder.size() > 3)
        folder.pop_back();
    return folder;
}

std::string ExtensionKey(const std::string& extension) {
    return "." + extension;
}

std::string DocumentClassName(const std::string& extension) {
    return extension + "file";
}

// The shell counts icons from 0, so ",2" after the path picks the third.
std::string DefaultIconText(const std::string& programPath, int iconNumber) {
    return programPath + "," + std::to_string(iconNumber);
}

// The quotes keep a path with blanks together as one argument.
std::string ShellCommandText(const std::string& programPath) {
    return "\"" + programPath + "\" \"%1\"";
}

std::string VersionKey(const std::string& product) {
    return "Software\\Orvane\\" + product + "\\Version";
}

// The name is used as given; the caller supplies the capitals.
std::string AppPathsKey(const std::string& upperFileName) {
    return "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + upperFileName;
}

std::string HelpValueName(const std::string& programPath) {
    return ProgramBaseName(programPath) + ".hlp";
}

std::string WarningText(const std::string& product, const std::string& version) {
    return "These settings are used by " + product + " " + version +
           ". Do NOT modify these settings manually!";
}

std::string ExtensionsEntryText(const std::string& shortPath, const std::string& extension) {
    return shortPath + " ^." + extension;
}
