// Each settings test gets a root key of its own below HKEY_CURRENT_USER,
// removed with everything in it afterwards, and known application values:
// the desktop rectangle and the real program's path.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

// A value as the registry holds it.
struct RawValue {
    bool found;
    DWORD type;
    std::string bytes;

    DWORD Dword() const;
};

RawValue QueryRaw(HKEY root, const std::string& key, const char* name);
// key relative to SettingsRoot.
RawValue QueryStored(const std::string& key, const char* name);
void StoreRaw(const std::string& key, const char* name, DWORD type, const std::string& bytes);
void StoreDword(const std::string& key, const char* name, DWORD value);
DWORD ValueCount(const std::string& key);

// The program beside the tests folder, lower case as start-up takes it.
std::string ProgramPath();

// A settings root of its own below the tests' key for as long as it lives,
// removed with everything in it afterwards: for tests whose code writes
// settings on the side, such as the protected documents that reads note.
class OwnSettingsRoot {
  public:
    OwnSettingsRoot();
    ~OwnSettingsRoot();
    OwnSettingsRoot(const OwnSettingsRoot&) = delete;
    OwnSettingsRoot& operator=(const OwnSettingsRoot&) = delete;
    const std::string& Root() const { return root_; }

  private:
    std::string root_;
    char savedRoot_[256];
};

class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest();
    ~SettingsTest() override;

    std::string root_;

  private:
    char savedRoot_[256];
    char savedModulePath_[256];
    RECT savedDesktop_;
};
