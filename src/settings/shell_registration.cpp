#include "settings/shell_registration.h"

#include "settings/registration_texts.h"
#include "settings/settings_store.h"
#include "win/app_values.h"
#include "win/handles.h"

#include <string>

namespace {

// The per-user place of a machine-wide key.
std::string PerUserPath(HKEY root, const std::string& path) {
    // HKEY_CLASSES_ROOT is a merged view whose per-user part lies under Software\Classes, so
    // ".abc" becomes "Software\Classes\.abc". Other paths stay the same below the new root.
    return root == HKEY_CLASSES_ROOT ? "Software\\Classes\\" + path : path;
}

// name nullptr writes the key's default value.
void WriteKeyText(CreateKeyCall create, HKEY root, const std::string& path, const char* name,
                  const std::string& text) {
    HKEY opened = nullptr;
    LONG result = create(root, path.c_str(), &opened);
    RegistryKey key(result == ERROR_SUCCESS ? opened : nullptr);
    if (key.get())
        result = SetTextValue(key.get(), name, text.c_str());
    // A standard user may not write HKLM or HKCR; the shell reads the user's
    // own keys as well.
    if (result == ERROR_ACCESS_DENIED && root != HKEY_CURRENT_USER)
        WriteKeyText(create, HKEY_CURRENT_USER, PerUserPath(root, path), name, text);
}

std::string UpperCase(std::string text) {
    CharUpperBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// The system's 8.3 form; the long path stands in when there is none.
std::string ShortPath(const char* path) {
    char buffer[256];
    // The call returns 0 on failure and the needed size when the buffer is too small, so 255
    // characters is the longest short path accepted.
    DWORD length = GetShortPathNameA(path, buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer)
        return path;
    return buffer;
}

} // namespace

LONG CreateKeyForWriting(HKEY root, const char* path, HKEY* key) {
    // KEY_SET_VALUE alone allows writing values; nothing can be read through this handle.
    return RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                           key, nullptr);
}

int RegisterProductInfo(const char* product, const char* version, CreateKeyCall create) {
    // This entry and the WriteText calls below do not pass through create, so a substituted
    // function does not intercept them.
    WriteProfileStringA("Orvane", product, version);
    RegisterAppPaths(product, version, create);
    WriteText("Abstract", "Warning", WarningText(product, version).c_str());
    WriteText("Application", "Program", product);
    WriteText("Application", "Version", version);
    for (const MakerDetail& detail : kMakerDetails)
        WriteText("Application", detail.name, detail.text);
    return 1;
}

int RegisterAppPaths(const char* product, const char* version, CreateKeyCall create) {
    const std::string program = App.modulePath;
    WriteKeyText(create, HKEY_LOCAL_MACHINE, VersionKey(product), nullptr, version);
    const std::string appPaths = AppPathsKey(UpperCase(ProgramFileName(program)));
    WriteKeyText(create, HKEY_LOCAL_MACHINE, appPaths, nullptr, program);
    WriteKeyText(create, HKEY_LOCAL_MACHINE, appPaths, "Path", ProgramFolder(program));
    // The key is shared between programs; the value name derived from the program path tells the
    // entries apart.
    WriteKeyText(create, HKEY_LOCAL_MACHINE, kHelpFilesKey, HelpValueName(program).c_str(),
                 ProgramFolder(program));
    return 1;
}

int RegisterDocumentType(const char* extension, const char* typeName, int iconNumber,
                         bool withCommands, CreateKeyCall create) {
    const std::string program = App.modulePath;
    const std::string className = DocumentClassName(extension);
    // The extension key holds just the class name; the type's description, icon and commands hang
    // below the class key.
    WriteKeyText(create, HKEY_CLASSES_ROOT, ExtensionKey(extension), nullptr, className);
    WriteKeyText(create, HKEY_CLASSES_ROOT, className, nullptr, typeName);
    WriteKeyText(create, HKEY_CLASSES_ROOT, className + "\\DefaultIcon", nullptr,
                 DefaultIconText(program, iconNumber));
    // Commands registered by an earlier call stay in place, as nothing is deleted here.
    if (!withCommands)
        return 1;
    const std::string command = ShellCommandText(program);
    WriteKeyText(create, HKEY_CLASSES_ROOT, className + "\\Shell\\Open\\Command", nullptr, command);
    WriteKeyText(create, HKEY_CLASSES_ROOT, className + "\\Shell\\Print\\Command", nullptr,
                 command);
    WriteProfileStringA("Extensions", extension,
                        ExtensionsEntryText(ShortPath(program.c_str()), extension).c_str());
    return 1;
}
