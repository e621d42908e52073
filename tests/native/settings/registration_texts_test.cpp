/*
 * Checks the texts used to register the program and its document type: parts of the program's
 * path, key names, command lines, the settings warning and the maker's details. Most are built
 * from a path or product text passed in, and the results are compared character for character.
 */
#include "settings/registration_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The base ends at the file name's last dot, so co.ffer.ly.exe gives co.ffer.ly, and the dot in
// my.tools is not mistaken for an extension. A drive root keeps its backslash because "c:" alone
// means the current folder on that drive.
TEST(RegistrationTexts, ProgramPathSplitsIntoFileBaseAndFolder) {
    struct Case {
        const char* path;
        const char* file;
        const char* base;
        const char* folder;
    } cases[] = {
        {"c:\\tools\\cofferly\\cofferly.exe", "cofferly.exe", "cofferly", "c:\\tools\\cofferly"},
        {"c:\\cofferly.exe", "cofferly.exe", "cofferly", "c:\\"}, // a drive root keeps it
        {"c:\\my.tools\\cofferly", "cofferly", "cofferly", "c:\\my.tools"},
        {"d:\\a\\co.ffer.ly.exe", "co.ffer.ly.exe", "co.ffer.ly", "d:\\a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ProgramFileName(c.path), c.file);
        EXPECT_EQ(ProgramBaseName(c.path), c.base);
        EXPECT_EQ(ProgramFolder(c.path), c.folder);
    }
}

TEST(RegistrationTexts, DocumentTypeTextsPointAtTheProgram) {
    const std::string program = "c:\\program files\\cofferly\\cofferly.exe";
    EXPECT_EQ(ExtensionKey(kDocumentExtension), ".cfy");
    EXPECT_EQ(DocumentClassName(kDocumentExtension), "cfyfile");
    EXPECT_EQ(DefaultIconText(program, kDocumentIconNumber),
              "c:\\program files\\cofferly\\cofferly.exe,2");
    // The program is quoted because its folder contains a space, and %1, which the shell replaces
    // with the document's path, because that may contain one too.
    EXPECT_EQ(ShellCommandText(program), "\"c:\\program files\\cofferly\\cofferly.exe\" \"%1\"");
    // This form has no quotes, and the short path given here contains no space. The caret stands
    // for the document's name without its extension.
    EXPECT_EQ(ExtensionsEntryText("C:\\PROGRA~1\\COFFERLY\\COFFERLY.EXE", kDocumentExtension),
              "C:\\PROGRA~1\\COFFERLY\\COFFERLY.EXE ^.cfy");
}

TEST(RegistrationTexts, MachineKeysAndInformationBlock) {
    EXPECT_EQ(VersionKey(kProductText), "Software\\Orvane\\Cofferly for Windows 95/NT\\Version");
    EXPECT_EQ(AppPathsKey("COFFERLY.EXE"),
              "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\COFFERLY.EXE");
    EXPECT_EQ(HelpValueName("c:\\x.y\\cofferly.exe"), "cofferly.hlp");
    EXPECT_EQ(WarningText(kProductText, kVersionText),
              "These settings are used by Cofferly for Windows 95/NT v3.5. Do NOT modify these "
              "settings manually!");

    const char* order[] = {"Author",     "Company", "Address", "Post Office", "Telephone",
                           "CompuServe", "AOL",     "WebSite", "Email"};
    // The order array needs a name for each of the kMakerDetailCount entries, since the loop
    // indexes both.
    for (unsigned i = 0; i < kMakerDetailCount; ++i) {
        EXPECT_STREQ(kMakerDetails[i].name, order[i]);
        EXPECT_GT(strlen(kMakerDetails[i].text), 0u) << order[i];
    }
}
