/*
 * Runs the registration code, by saving settings or by calling it directly, and reads back what it
 * left in the registry and in win.ini. ExpectText compares raw registry values, while ProfileText
 * fetches win.ini entries. Expected paths come from ProgramPath, the same text that the fixture
 * puts in App.modulePath before each test. RefuseMachineKeys stands in for the key-creating
 * function to bring about the per-user case, and PerUserKeys clears up after it. The fixture
 * deletes nothing but its own settings root, so the tests with made-up document types remove those
 * keys themselves.
 */
#include "resources/resource_ids.h"
#include "settings/registration_texts.h"
#include "settings/settings_io.h"
#include "settings/shell_registration.h"
#include "win/handles.h"
#include "wine/support/settings_fixture.h"
#include "wine/support/temp_folder.h"

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

using ShellRegistration = SettingsTest;

// Checks a text value and that its terminator was counted in its length.
void ExpectText(HKEY root, const std::string& key, const char* name, const std::string& text) {
    // A failure below is reported at a line of this helper, so the trace names the key and value.
    // A null name is the key's default value and can't be joined to a string.
    SCOPED_TRACE(key + " " + (name ? name : "(default)"));
    RawValue raw = QueryRaw(root, key, name);
    // ASSERT leaves this helper alone, so the calling test goes on to its next check.
    ASSERT_TRUE(raw.found);
    EXPECT_EQ(raw.type, static_cast<DWORD>(REG_SZ));
    // For "v3.5" the stored data must be five bytes, the last one zero.
    EXPECT_EQ(raw.bytes, text + '\0');
}

// The "(missing)" default tells an absent entry from one that is present but empty.
std::string ProfileText(const char* section, const char* entry) {
    char text[512] = "";
    GetProfileStringA(section, entry, "(missing)", text, sizeof text);
    return text;
}

// Cuts at the last backslash and drops it, so "c:\a\b.exe" gives "c:\a".
std::string Folder(const std::string& path) {
    return path.substr(0, path.rfind('\\'));
}

// EnumResourceNamesA passes its last argument through as ids, here a pointer to the caller's
// vector.
BOOL CALLBACK CollectIconId(HMODULE, LPCSTR, LPSTR name, LONG_PTR ids) {
    // A numbered resource carries its number in the pointer itself; any other name points to text
    // and has no number to collect.
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<ULONG_PTR>*>(ids)->push_back(
            reinterpret_cast<ULONG_PTR>(name));
    // FALSE would end the enumeration after the first icon.
    return TRUE;
}

// Refuses the machine-wide keys as Windows does for a standard user.
LONG RefuseMachineKeys(HKEY root, const char* path, HKEY* key) {
    if (root == HKEY_LOCAL_MACHINE || root == HKEY_CLASSES_ROOT)
        return ERROR_ACCESS_DENIED;
    // HKEY_CURRENT_USER reaches the real function, so the per-user keys are truly written and can
    // be read back.
    return CreateKeyForWriting(root, path, key);
}

// Removes the per-user keys a refused registration leaves, however it ends.
struct PerUserKeys {
    ~PerUserKeys() {
        // Each key goes with its subkeys. The result is ignored, because a registration that
        // stopped halfway may not have made all of them.
        for (const char* key :
             {"Software\\Classes\\.cfyuser", "Software\\Classes\\cfyuserfile",
              "Software\\Orvane\\Cofferly for Windows 95/NT\\Version",
              "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\COFFERLY.EXE"})
            RegDeleteTreeA(HKEY_CURRENT_USER, key);
        // Other programs keep values in this key too, so the one value is deleted and not the key.
        RegistryKey help;
        if (help.Open(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\Help", KEY_SET_VALUE))
            RegDeleteValueA(help.get(), "cofferly.hlp");
        // A null text deletes the entry.
        WriteProfileStringA("Extensions", "cfyuser", nullptr);
    }
};

} // namespace

TEST_F(ShellRegistration, RefusedMachineKeysAreWrittenForTheUserInstead) {
    PerUserKeys cleanup;
    EXPECT_EQ(RegisterProductInfo(kProductText, kVersionText, RefuseMachineKeys), 1);
    // Icon number 2 is expected back as ",2" after the program's path, and true asks for the Open
    // and Print commands.
    EXPECT_EQ(RegisterDocumentType("cfyuser", "Cofferly User Document", 2, true, RefuseMachineKeys),
              1);
    const std::string program = ProgramPath();
    // Both parts are quoted so that a space in the program's path or the document's name doesn't
    // split the command line.
    const std::string command = "\"" + program + "\" \"%1\"";
    const std::string classes = "Software\\Classes\\";
    ExpectText(HKEY_CURRENT_USER, classes + ".cfyuser", nullptr, "cfyuserfile");
    ExpectText(HKEY_CURRENT_USER, classes + "cfyuserfile", nullptr, "Cofferly User Document");
    ExpectText(HKEY_CURRENT_USER, classes + "cfyuserfile\\DefaultIcon", nullptr, program + ",2");
    ExpectText(HKEY_CURRENT_USER, classes + "cfyuserfile\\Shell\\Open\\Command", nullptr, command);
    ExpectText(HKEY_CURRENT_USER, classes + "cfyuserfile\\Shell\\Print\\Command", nullptr, command);
    ExpectText(HKEY_CURRENT_USER, "Software\\Orvane\\Cofferly for Windows 95/NT\\Version", nullptr,
               "v3.5");
    const std::string appPaths =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\COFFERLY.EXE";
    ExpectText(HKEY_CURRENT_USER, appPaths, nullptr, program);
    ExpectText(HKEY_CURRENT_USER, appPaths, "Path", Folder(program));
    ExpectText(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\Help", "cofferly.hlp",
               Folder(program));
    // Windows merges these into HKCR; Wine 8 does not, so HKCR is not read here.
    EXPECT_FALSE(QueryRaw(HKEY_LOCAL_MACHINE, "Software\\Classes\\.cfyuser", nullptr).found);
}

TEST_F(ShellRegistration, SavingRegistersTheDocumentTypeWithItsIconAndCommands) {
    // A default record will do: the checks look at what saving registers, not at the settings
    // saved.
    SaveSettings(SettingsRecord{});
    const std::string program = ProgramPath();
    const std::string command = "\"" + program + "\" \"%1\"";
    ExpectText(HKEY_CLASSES_ROOT, ".cfy", nullptr, "cfyfile");
    ExpectText(HKEY_CLASSES_ROOT, "cfyfile", nullptr, "Cofferly Account Document");
    ExpectText(HKEY_CLASSES_ROOT, "cfyfile\\DefaultIcon", nullptr, program + ",2");
    ExpectText(HKEY_CLASSES_ROOT, "cfyfile\\Shell\\Open\\Command", nullptr, command);
    ExpectText(HKEY_CLASSES_ROOT, "cfyfile\\Shell\\Print\\Command", nullptr, command);

    // The win.ini entry is expected with the short form of the path. GetShortPathNameA returns 0
    // for a file that doesn't exist, hence the message below.
    char shortPath[256];
    DWORD length = GetShortPathNameA(program.c_str(), shortPath, sizeof shortPath);
    ASSERT_GT(length, 0u) << "the program must be built beside the tests";
    // In the Extensions section, ^ stands for the document's name without its extension.
    EXPECT_EQ(ProfileText("Extensions", "cfy"), std::string(shortPath) + " ^.cfy");
}

// Ties the number written to DefaultIcon to the resource it should show: adding or reordering
// icons can shift the positions without changing any registry text.
TEST_F(ShellRegistration, TheIconNumberNamesTheDocumentIcon) {
    // The shell counts a program's icons from 0 in resource order; the tests
    // carry the program's resources.
    std::vector<ULONG_PTR> icons;
    EnumResourceNamesA(GetModuleHandleA(nullptr), RT_GROUP_ICON, CollectIconId,
                       reinterpret_cast<LONG_PTR>(&icons));
    // Stops the test here when the list is too short, since the next line indexes it.
    ASSERT_GT(icons.size(), static_cast<size_t>(kDocumentIconNumber));
    EXPECT_EQ(icons[kDocumentIconNumber], static_cast<ULONG_PTR>(IDI_DOCUMENT));
}

TEST_F(ShellRegistration, TheShellFindsTheProgramForADocument) {
    SaveSettings(SettingsRecord{});
    TempFolder folder;
    // The space in the name checks that the lookup copes with one.
    const std::string document = folder.File("my accounts.cfy");
    // FindExecutableA needs a file that exists; its content doesn't matter.
    ASSERT_TRUE(WriteWholeFile(document, "x"));
    char found[MAX_PATH] = "";
    HINSTANCE result = FindExecutableA(document.c_str(), nullptr, found);
    // Values up to 32 are error codes.
    EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32);
    // ProgramPath is lower case and the shell may answer in another case, so case is ignored.
    EXPECT_EQ(lstrcmpiA(found, ProgramPath().c_str()), 0) << found;
}

TEST_F(ShellRegistration, SavingRegistersTheApplicationPathHelpFolderAndVersion) {
    SaveSettings(SettingsRecord{});
    const std::string program = ProgramPath();
    ExpectText(HKEY_LOCAL_MACHINE, "Software\\Orvane\\Cofferly for Windows 95/NT\\Version", nullptr,
               "v3.5");
    const std::string appPaths =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\COFFERLY.EXE";
    ExpectText(HKEY_LOCAL_MACHINE, appPaths, nullptr, program);
    ExpectText(HKEY_LOCAL_MACHINE, appPaths, "Path", Folder(program));
    ExpectText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\Help", "cofferly.hlp",
               Folder(program));
    EXPECT_EQ(ProfileText("Orvane", "Cofferly for Windows 95/NT"), "v3.5");
    // Reads the same entry again by file name, to show that both profile functions see one
    // win.ini. The empty default can't be mistaken for the version.
    char viaFile[64] = "";
    GetPrivateProfileStringA("Orvane", "Cofferly for Windows 95/NT", "", viaFile, sizeof viaFile,
                             "win.ini");
    EXPECT_STREQ(viaFile, "v3.5");
}

TEST_F(ShellRegistration, TheInformationBlockLandsInTheProgramsOwnSettings) {
    // Without a third argument the function uses its default way of creating keys.
    RegisterProductInfo(kProductText, kVersionText);
    ExpectText(HKEY_CURRENT_USER, root_ + "\\Abstract", "Warning",
               "These settings are used by Cofferly for Windows 95/NT v3.5. Do NOT modify these "
               "settings manually!");
    const std::string application = root_ + "\\Application";
    ExpectText(HKEY_CURRENT_USER, application, "Program", "Cofferly for Windows 95/NT");
    ExpectText(HKEY_CURRENT_USER, application, "Version", "v3.5");
    for (const MakerDetail& detail : kMakerDetails)
        ExpectText(HKEY_CURRENT_USER, application, detail.name, detail.text);
    // The 2 are Program and Version; the total catches any value written beyond those checked
    // above.
    EXPECT_EQ(ValueCount("Application"), 2u + kMakerDetailCount);
}

TEST_F(ShellRegistration, ADocumentTypeWithoutCommandsGetsOnlyItsClassAndIcon) {
    RegisterDocumentType("cfytest", "Cofferly Test Document", 0, false);
    ExpectText(HKEY_CLASSES_ROOT, ".cfytest", nullptr, "cfytestfile");
    ExpectText(HKEY_CLASSES_ROOT, "cfytestfile", nullptr, "Cofferly Test Document");
    ExpectText(HKEY_CLASSES_ROOT, "cfytestfile\\DefaultIcon", nullptr, ProgramPath() + ",0");
    // The false passed above must leave out both the shell command and the win.ini entry.
    EXPECT_FALSE(QueryRaw(HKEY_CLASSES_ROOT, "cfytestfile\\Shell\\Open\\Command", nullptr).found);
    EXPECT_EQ(ProfileText("Extensions", "cfytest"), "(missing)");
    // These keys lie outside the fixture's root. A failed check above doesn't end the test, so
    // they are deleted even then.
    RegDeleteTreeA(HKEY_CLASSES_ROOT, "cfytestfile");
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".cfytest");
}
