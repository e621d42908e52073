/*
 * Gives each test a registry root of its own and offers helpers that read and write raw values
 * there. The constructors save the global SettingsRoot, delete any leftover key and then switch to
 * the new root; the destructors delete the key and put the saved state back. SettingsTest does the
 * same for App.modulePath and App.desktop. Since these are process-wide, objects that overlap must
 * end in the reverse of the order they began.
 */
#include "wine/support/settings_fixture.h"

#include "settings/settings_root.h"
#include "win/app_values.h"
#include "win/handles.h"

#include <cstdio>
#include <cstring>

namespace {

const char kTestParent[] = "Software\\Cofferly tests";

std::string Full(const std::string& key) {
    return std::string(SettingsRoot) + "\\" + key;
}

} // namespace

// Data of any size but four bytes gives 0, so check found and type where 0 is a possible value.
DWORD RawValue::Dword() const {
    DWORD value = 0;
    if (bytes.size() == sizeof value)
        memcpy(&value, bytes.data(), sizeof value);
    return value;
}

RawValue QueryRaw(HKEY root, const std::string& key, const char* name) {
    RawValue raw = {false, REG_NONE, {}};
    RegistryKey handle;
    DWORD size = 0;
    // The first query asks for type and size alone. A missing key or value returns here with found
    // false.
    if (!handle.Open(root, key.c_str(), KEY_QUERY_VALUE) ||
        RegQueryValueExA(handle.get(), name, nullptr, &raw.type, nullptr, &size) != ERROR_SUCCESS)
        return raw;
    // An empty value gives size 0, and bytes[0] is then still valid as the string's terminator.
    raw.bytes.resize(size);
    raw.found = RegQueryValueExA(handle.get(), name, nullptr, &raw.type,
                                 reinterpret_cast<BYTE*>(&raw.bytes[0]), &size) == ERROR_SUCCESS;
    raw.bytes.resize(size);
    return raw;
}

RawValue QueryStored(const std::string& key, const char* name) {
    return QueryRaw(HKEY_CURRENT_USER, Full(key), name);
}

void StoreRaw(const std::string& key, const char* name, DWORD type, const std::string& bytes) {
    RegistryKey handle;
    // ASSERT returns from this helper only, so the calling test carries on without the value.
    ASSERT_TRUE(handle.Create(HKEY_CURRENT_USER, Full(key).c_str()));
    EXPECT_EQ(RegSetValueExA(handle.get(), name, 0, type,
                             reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
}

void StoreDword(const std::string& key, const char* name, DWORD value) {
    StoreRaw(key, name, REG_DWORD,
             std::string(reinterpret_cast<const char*>(&value), sizeof value));
}

// A key that can't be opened counts as 0 values, the same as an empty one.
DWORD ValueCount(const std::string& key) {
    RegistryKey handle;
    DWORD count = 0;
    if (handle.Open(HKEY_CURRENT_USER, Full(key).c_str(), KEY_QUERY_VALUE))
        RegQueryInfoKeyA(handle.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                         nullptr, nullptr, nullptr, nullptr);
    return count;
}

std::string ProgramPath() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string tests(path, length);
    // Takes off the file name, then the tests folder: "C:\out\tests\t.exe" becomes "C:\out\tests",
    // then "C:\out\" plus the program's name.
    tests.erase(tests.rfind('\\'));
    std::string program = tests.substr(0, tests.rfind('\\') + 1) + "cofferly.exe";
    CharLowerBuffA(&program[0], static_cast<DWORD>(program.size()));
    return program;
}

OwnSettingsRoot::OwnSettingsRoot() {
    static unsigned counter = 0;
    char root[128];
    // The process number keeps parallel runs apart and the counter separates objects within one
    // run; "-side-" avoids the names SettingsTest makes.
    snprintf(root, sizeof root, "%s\\%lu-side-%u", kTestParent, GetCurrentProcessId(), ++counter);
    root_ = root;
    // Must come before SetSettingsRoot, or the old root would be lost.
    snprintf(savedRoot_, sizeof savedRoot_, "%s", SettingsRoot);
    RegDeleteTreeA(HKEY_CURRENT_USER, root); // left over from a crashed run
    SetSettingsRoot(root);
}

OwnSettingsRoot::~OwnSettingsRoot() {
    RegDeleteTreeA(HKEY_CURRENT_USER, root_.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, kTestParent); // refused while other tests use it
    SetSettingsRoot(savedRoot_);
}

SettingsTest::SettingsTest() {
    static unsigned counter = 0;
    char root[128];
    snprintf(root, sizeof root, "%s\\%lu-%u", kTestParent, GetCurrentProcessId(), ++counter);
    root_ = root;
    snprintf(savedRoot_, sizeof savedRoot_, "%s", SettingsRoot);
    snprintf(savedModulePath_, sizeof savedModulePath_, "%s", App.modulePath);
    savedDesktop_ = App.desktop;

    RegDeleteTreeA(HKEY_CURRENT_USER, root); // left over from a crashed run
    SetSettingsRoot(root);
    snprintf(App.modulePath, sizeof App.modulePath, "%s", ProgramPath().c_str());
    // A fixed desktop makes results independent of the screen the tests run on.
    App.desktop = {0, 0, 1024, 768};
}

SettingsTest::~SettingsTest() {
    RegDeleteTreeA(HKEY_CURRENT_USER, root_.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, kTestParent); // refused while other tests use it
    SetSettingsRoot(savedRoot_);
    snprintf(App.modulePath, sizeof App.modulePath, "%s", savedModulePath_);
    App.desktop = savedDesktop_;
}
