#include "settings/shell_registration.h"

#include "settings/registration_texts.h"
#include "settings/settings_store.h"
#include "win/app_values.h"
#include "win/handles.h"

#include <string>

namespace {

// name nullptr writes the key's default value.
void WriteKeyText(HKEY root, const std::string& path, const char* name, const std::string& text) {
    RegistryKey key;
    if (key.Create(root, path.c_str()))
        SetTextValue(key.Handle(), name, text.c_str());
}

std::string UpperCase(std::string text) {
    CharUpperBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// The system's 8.3 form; the long path stands in when there is none.
std::string ShortPath(const char* path) {
    char buffer[256];
    DWORD length = GetShortPathNameA(path, buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer)
        return path;
    return buffer;
}

} // namespace

int RegisterProductInfo(const char* product, const char* version) {
    WriteProfileStringA("Orvane", product, version);
    RegisterAppPaths(product, version);
    WriteText("Abstract", "Warning", WarningText(product, version).c_str());
    WriteText("Application", "Program", product);
    WriteText("Application", "Version", version);
    for (const MakerDetail& detail : kMakerDetails)
        WriteText("Application", detail.name, detail.text);
    return 1;
}

int RegisterAppPaths(const char* product, const char* version) {
    const std::string program = App.modulePath;
    WriteKeyText(HKEY_LOCAL_MACHINE, VersionKey(product), nullptr, version);
    const std::string appPaths = AppPathsKey(UpperCase(ProgramFileName(program)));
    WriteKeyText(HKEY_LOCAL_MACHINE, appPaths, nullptr, program);
    WriteKeyText(HKEY_LOCAL_MACHINE, appPaths, "Path", ProgramFolder(program));
    WriteKeyText(HKEY_LOCAL_MACHINE, kHelpFilesKey, HelpValueName(program).c_str(),
                 ProgramFolder(program));
    return 1;
}

int RegisterDocumentType(const char* extension, const char* typeName, int iconNumber,
                         bool withCommands) {
    const std::string program = App.modulePath;
    const std::string className = DocumentClassName(extension);
    WriteKeyText(HKEY_CLASSES_ROOT, ExtensionKey(extension), nullptr, className);
    WriteKeyText(HKEY_CLASSES_ROOT, className, nullptr, typeName);
    WriteKeyText(HKEY_CLASSES_ROOT, className + "\\DefaultIcon", nullptr,
                 DefaultIconText(program, iconNumber));
    if (!withCommands)
        return 1;
    const std::string command = ShellCommandText(program);
    WriteKeyText(HKEY_CLASSES_ROOT, className + "\\Shell\\Open\\Command", nullptr, command);
    WriteKeyText(HKEY_CLASSES_ROOT, className + "\\Shell\\Print\\Command", nullptr, command);
    WriteProfileStringA("Extensions", extension,
                        ExtensionsEntryText(ShortPath(program.c_str()), extension).c_str());
    return 1;
}
