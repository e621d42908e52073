// An open registry key that closes itself.
#pragma once
#include <windows.h>

class RegistryKey {
  public:
    RegistryKey() = default;
    ~RegistryKey() { Close(); }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Opens an existing key; returns false when it is missing or refused.
    bool Open(HKEY root, const char* path, REGSAM access) {
        Close();
        if (RegOpenKeyExA(root, path, 0, access, &key_) != ERROR_SUCCESS)
            key_ = nullptr;
        return key_ != nullptr;
    }
    // Opens the key for writing, creating it and any missing parents.
    bool Create(HKEY root, const char* path) {
        Close();
        if (RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                            &key_, nullptr) != ERROR_SUCCESS)
            key_ = nullptr;
        return key_ != nullptr;
    }
    void Close() {
        if (key_)
            RegCloseKey(key_);
        key_ = nullptr;
    }
    HKEY Handle() const { return key_; }

  private:
    HKEY key_ = nullptr;
};

// Stores text as REG_SZ with its terminator counted; name nullptr is the
// key's default value.
inline LONG SetTextValue(HKEY key, const char* name, const char* text) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(lstrlenA(text) + 1));
}
