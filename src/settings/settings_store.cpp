#include "settings/settings_store.h"

#include "settings/settings_root.h"
#include "settings/stored_values.h"
#include "win/handles.h"

#include <cstdio>

namespace {

bool OpenForQuery(RegistryKey& key, const char* relative) {
    char path[kSettingsPathSize];
    return SettingsKeyPath(path, relative) && key.Open(HKEY_CURRENT_USER, path, KEY_QUERY_VALUE);
}

bool OpenForWrite(RegistryKey& key, const char* relative) {
    char path[kSettingsPathSize];
    return SettingsKeyPath(path, relative) && key.Create(HKEY_CURRENT_USER, path);
}

void WriteDword(const char* relative, const char* name, DWORD value) {
    RegistryKey key;
    if (OpenForWrite(key, relative))
        RegSetValueExA(key.Handle(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
}

} // namespace

int32_t ReadNumber(const char* relative, const char* name, int32_t defaultValue) {
    RegistryKey key;
    if (!OpenForQuery(key, relative))
        return defaultValue;
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = REG_NONE;
    LONG result = RegQueryValueExA(key.Handle(), name, nullptr, &type,
                                   reinterpret_cast<BYTE*>(&value), &size);
    key.Close();
    // A text of four bytes, or a value shorter than 4 bytes, is no number.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return defaultValue;
    return static_cast<int32_t>(value);
}

int ReadFlag(const char* relative, const char* name, int defaultValue) {
    return StoredFlag(ReadNumber(relative, name, defaultValue));
}

int WriteNumber(const char* relative, const char* name, int32_t value) {
    WriteDword(relative, name, static_cast<DWORD>(value));
    return 1;
}

int WriteFlag(const char* relative, const char* name, int value) {
    WriteDword(relative, name, StoredFlag(value));
    return 1;
}

int ReadText(const char* relative, const char* name, const char* defaultText, char* buffer,
             unsigned size) {
    if (size == 0)
        return 1;
    RegistryKey key;
    if (OpenForQuery(key, relative)) {
        DWORD received = size;
        DWORD type = REG_NONE;
        LONG result = RegQueryValueExA(key.Handle(), name, nullptr, &type,
                                       reinterpret_cast<BYTE*>(buffer), &received);
        key.Close();
        // A number where a text belongs is no text.
        const bool number = type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN || type == REG_QWORD;
        if (result == ERROR_SUCCESS && !number && FinishReceivedText(buffer, size, received))
            return 1;
    }
    snprintf(buffer, size, "%s", defaultText);
    return 1;
}

int WriteText(const char* relative, const char* name, const char* text) {
    RegistryKey key;
    if (OpenForWrite(key, relative))
        SetTextValue(key.Handle(), name, text);
    return 1;
}

bool SettingsExist() {
    RegistryKey key;
    return key.Open(HKEY_CURRENT_USER, SettingsRoot, KEY_QUERY_VALUE);
}
