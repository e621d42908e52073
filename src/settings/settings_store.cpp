#include "settings/settings_store.h"

#include "settings/settings_root.h"
#include "settings/stored_values.h"
#include "win/handles.h"

#include <cstdio>
#include <cstring>

namespace {

bool OpenForQuery(RegistryKey& key, const char* relative) {
    char path[kSettingsPathSize];
    // The && keeps a path that did not fit away from the registry. Reading opens the key without
    // creating it.
    return SettingsKeyPath(path, relative) && key.Open(HKEY_CURRENT_USER, path, KEY_QUERY_VALUE);
}

bool OpenForWrite(RegistryKey& key, const char* relative) {
    char path[kSettingsPathSize];
    return SettingsKeyPath(path, relative) && key.Create(HKEY_CURRENT_USER, path);
}

// The key a batch holds open; values of other keys open their own.
struct OpenBatch {
    bool active = false;
    bool forWrite = false;
    char relative[kSettingsPathSize] = "";
    RegistryKey key;
};
OpenBatch batch;

// The key of one value: the batch's, or one opened for this value alone.
class ValueKey {
  public:
    ValueKey(const char* relative, bool forWrite) {
        if (batch.active && batch.forWrite == forWrite && strcmp(batch.relative, relative) == 0) {
            handle_ = batch.key.get();
            return;
        }
        if (forWrite ? OpenForWrite(own_, relative) : OpenForQuery(own_, relative))
            handle_ = own_.get();
    }
    HKEY get() const { return handle_; }

  private:
    RegistryKey own_;
    // Not closed through this member: the handle belongs to the batch or to own_.
    HKEY handle_ = nullptr;
};

void WriteDword(const char* relative, const char* name, DWORD value) {
    ValueKey key(relative, true);
    if (key.get())
        RegSetValueExA(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
}

} // namespace

SettingsKeyBatch::SettingsKeyBatch(const char* relative, Access access) {
    if (batch.active || strlen(relative) >= sizeof batch.relative)
        return; // an inner batch or an unfitting key reads value by value
    // Marks the object that claimed the record. An inner batch leaves this false, so its
    // destructor does not close the outer one's key.
    active_ = true;
    batch.active = true;
    batch.forWrite = access == Access::Write;
    snprintf(batch.relative, sizeof batch.relative, "%s", relative);
    if (batch.forWrite)
        OpenForWrite(batch.key, relative);
    else
        OpenForQuery(batch.key, relative);
}

SettingsKeyBatch::~SettingsKeyBatch() {
    if (!active_)
        return;
    batch.key.Close();
    batch.active = false;
    batch.relative[0] = '\0';
}

int32_t ReadNumber(const char* relative, const char* name, int32_t defaultValue) {
    ValueKey key(relative, false);
    if (!key.get())
        return defaultValue;
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = REG_NONE;
    LONG result =
        RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    // A text of four bytes, or a value shorter than 4 bytes, is no number.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return defaultValue;
    return static_cast<int32_t>(value);
}

int ReadFlag(const char* relative, const char* name, int defaultValue) {
    // The default passes through StoredFlag too, so a default of 5 would return 1.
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
    ValueKey key(relative, false);
    if (key.get()) {
        DWORD received = size;
        DWORD type = REG_NONE;
        LONG result = RegQueryValueExA(key.get(), name, nullptr, &type,
                                       reinterpret_cast<BYTE*>(buffer), &received);
        // A number where a text belongs is no text.
        const bool number = type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN || type == REG_QWORD;
        if (result == ERROR_SUCCESS && !number && FinishReceivedText(buffer, size, received))
            return 1;
    }
    snprintf(buffer, size, "%s", defaultText);
    return 1;
}

int WriteText(const char* relative, const char* name, const char* text) {
    ValueKey key(relative, true);
    if (key.get())
        SetTextValue(key.get(), name, text);
    return 1;
}

bool SettingsExist() {
    RegistryKey key;
    // Only the root key itself is looked for; a root without any values counts as existing
    // settings.
    return key.Open(HKEY_CURRENT_USER, SettingsRoot, KEY_QUERY_VALUE);
}
