/*
 * Gives the options tests their shared ground: readers and setters that a driver step uses on the
 * open property sheet, known global settings, redirected shell folders and a shortcut reader. The
 * page functions work on the live sheet, so they belong inside a step, while the sheet is up. The
 * fixture constructor resets the ProgramSettings options and Document, which outlive a single
 * test. The shell-folder guard saves six registry values before it changes them and writes them
 * back when it is destroyed.
 */
#include "options_fixture.h"

#include "document/account_document.h"
#include "app/program_records.h"
#include "settings/settings_io.h"
#include "ui/message_boxes.h"
#include "win/handles.h"

#include <commctrl.h>
#include <objbase.h>
#include <shobjidl.h>

#include <cstring>

// The leading space is part of the caption that the tests pass to the driver. The extern
// declaration in the header gives this const external linkage.
const char kSheetCaption[] = " Cofferly Options";

namespace {

const char kShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kUserShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const char* const kPlaces[] = {"Programs", "Desktop", "Startup"};

// A failed ASSERT_TRUE records the failure and returns from this function alone; the caller
// carries on.
void Write(const char* key, const char* value, const std::string& text) {
    RegistryKey handle;
    ASSERT_TRUE(handle.Create(HKEY_CURRENT_USER, key));
    SetTextValue(handle.get(), value, text.c_str());
}

// Opens the key instead of creating it, so removing a value from an absent key does not leave an
// empty key behind.
void Remove(const char* key, const char* value) {
    RegistryKey handle;
    if (handle.Open(HKEY_CURRENT_USER, key, KEY_SET_VALUE))
        RegDeleteValueA(handle.get(), value);
}

} // namespace

HWND CurrentPage(const DialogView& sheet) {
    return PropSheet_GetCurrentPageHwnd(sheet.get());
}

int CurrentPageIndex(const DialogView& sheet) {
    return TabCtrl_GetCurSel(PropSheet_GetTabControl(sheet.get()));
}

// The control copies each caption into a local buffer, which holds 63 characters and the
// terminator.
std::vector<std::string> TabCaptions(const DialogView& sheet) {
    HWND tabs = PropSheet_GetTabControl(sheet.get());
    std::vector<std::string> captions;
    for (int i = 0; i < TabCtrl_GetItemCount(tabs); ++i) {
        char text[64] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        captions.push_back(text);
    }
    return captions;
}

void SelectPage(const DialogView& sheet, int index) {
    PropSheet_SetCurSel(sheet.get(), nullptr, index);
}

bool Ticked(HWND page, int box) {
    return IsDlgButtonChecked(page, box) == BST_CHECKED;
}

// CheckDlgButton sets the state without sending BN_CLICKED to the page. A test that needs the page
// to react to the click has to send WM_COMMAND itself.
void SetTicked(HWND page, int box, bool on) {
    CheckDlgButton(page, box, on ? BST_CHECKED : BST_UNCHECKED);
}

OptionsTest::OptionsTest() {
    // Zero stands for off, so just the settings that must start otherwise are listed below. The 30
    // and 8 are also the values that the refusal test expects to come back.
    std::memset(&ProgramSettings.options, 0, sizeof ProgramSettings.options);
    ProgramSettings.options.tips = 1;
    ProgramSettings.options.sounds = 1;
    ProgramSettings.options.timeOut = 30;
    ProgramSettings.options.confirm = 1;
    ProgramSettings.options.randomSize = 8;
    ProgramSettings.options.optionsSheet = {100, 120, 375, 500, 1};
    std::memset(&Document, 0, sizeof Document);
    SetBeepSwitch(0);
}

OptionsTest::~OptionsTest() {
    SetBeepSwitch(0);
}

PrefixShellFolders::PrefixShellFolders() {
    for (const char* key : {kShellFolders, kUserShellFolders}) {
        for (const char* place : kPlaces) {
            // Must come before Write replaces the value. The bar joins key and place into one map
            // key and occurs in neither, so the destructor can split at the first one.
            saved_[std::string(key) + "|" + place] = QueryRaw(HKEY_CURRENT_USER, key, place);
            std::string folder = root_.File(place);
            // Both tables use the same three folders; on the second pass the folder exists already
            // and the call's failure does not matter.
            CreateDirectoryA(folder.c_str(), nullptr);
            Write(key, place, folder);
        }
    }
}

// Runs before root_ is destroyed, so the registry stops pointing into the temporary folder first.
// A value that did not exist is removed again; others get back their raw type and bytes, so an
// expandable string stays one.
PrefixShellFolders::~PrefixShellFolders() {
    for (const auto& entry : saved_) {
        std::string key = entry.first.substr(0, entry.first.find('|'));
        std::string place = entry.first.substr(entry.first.find('|') + 1);
        const RawValue& raw = entry.second;
        RegistryKey handle;
        if (!raw.found)
            Remove(key.c_str(), place.c_str());
        else if (handle.Create(HKEY_CURRENT_USER, key.c_str()))
            RegSetValueExA(handle.get(), place.c_str(), 0, raw.type,
                           reinterpret_cast<const BYTE*>(raw.bytes.data()),
                           static_cast<DWORD>(raw.bytes.size()));
    }
}

// Programs shortcuts go one folder deeper than the others: "Desktop" gives root\Desktop\, while
// "Programs" gets a further subfolder after root\Programs\.
std::string PrefixShellFolders::Folder(const char* value) const {
    std::string folder = root_.File(value) + "\\";
    return std::string(value) == "Programs" ? folder + "Orvane\\" : folder;
}

// Leaves the "User Shell Folders" table alone. The destructor undoes the change for the names in
// kPlaces, since those are the ones saved.
void PrefixShellFolders::Point(const char* value, const char* folder) {
    if (folder)
        Write(kShellFolders, value, folder);
    else
        Remove(kShellFolders, value);
}

LinkContents ReadLink(const std::string& path) {
    LinkContents contents = {false, {}, {}};
    // S_FALSE, for COM already initialized on this thread, counts as success and also needs its
    // CoUninitialize below.
    if (FAILED(CoInitialize(nullptr)))
        return contents;
    IShellLinkA* link = nullptr;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        WCHAR wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
        char target[MAX_PATH] = "";
        char description[MAX_PATH] = "";
        // The chain stops at the first failure, so loaded means that file, target and description
        // were all read; buffers not reached stay empty.
        contents.loaded = SUCCEEDED(file->Load(wide, STGM_READ)) &&
                          SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) &&
                          SUCCEEDED(link->GetDescription(description, MAX_PATH));
        contents.target = target;
        contents.description = description;
    }
    // Either pointer may still be null if creation or the query failed. Both must be released
    // before CoUninitialize.
    if (file)
        file->Release();
    if (link)
        link->Release();
    CoUninitialize();
    return contents;
}
