// One flag, number or text below SettingsRoot in HKEY_CURRENT_USER, read with
// a default that stands in for a missing or unfitting value. Nothing is
// cached: each call opens the key, handles one value and closes it (unless
// a SettingsKeyBatch holds it open). Writes
// report success whatever the registry does with them.
#pragma once
#include <cstdint>

int ReadFlag(const char* key, const char* name, int defaultValue);
int WriteFlag(const char* key, const char* name, int value);
int32_t ReadNumber(const char* key, const char* name, int32_t defaultValue);
int WriteNumber(const char* key, const char* name, int32_t value);
// buffer of size bytes; a text that does not fit gives the default, cut to
// the buffer if need be.
int ReadText(const char* key, const char* name, const char* defaultText, char* buffer,
             unsigned size);
int WriteText(const char* key, const char* name, const char* text);
// True once anything has been written below the root.
bool SettingsExist();

// While one lives, the values of its key are read (or written) through one
// open key instead of opening the key for every value; order and results
// stay those of value-by-value access. Batches do not nest.
class SettingsKeyBatch {
  public:
    enum class Access { Read, Write };
    SettingsKeyBatch(const char* relative, Access access);
    ~SettingsKeyBatch();
    SettingsKeyBatch(const SettingsKeyBatch&) = delete;
    SettingsKeyBatch& operator=(const SettingsKeyBatch&) = delete;

  private:
    bool active_ = false;
};
