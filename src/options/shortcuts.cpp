/*
 * Finds, creates and deletes the program's shell links. A place number is turned into a folder
 * through the user's registry table, then into a full link path, and creation, deletion and the
 * existence test all start from that path, so they agree on the file. Path buffers are
 * kShortcutPathSize characters, and a path that does not fit is given up and emptied instead of
 * shortened. Links are written through COM, with the failing step reported to the user. Requests
 * ticked on the Explorer page arrive together and are cleared once carried out.
 */
#include "options/shortcuts.h"

#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "ui/message_boxes.h"
#include "win/app_values.h"
#include "win/file_checks.h"
#include "win/handles.h"
#include "win/text_ops.h"

#include <objbase.h>
#include <shobjidl.h>

#include <cstring>

namespace {

const char kShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kSetupTitle[] = "Setup";

// The default matches ShortcutFolder, where any place other than desktop and Startup also gets the
// group folder appended.
const char* FolderValue(int place) {
    switch (place) {
    case kDesktopPlace: return "Desktop";
    case kStartupPlace: return "Startup";
    default: return "Programs";
    }
}

// Shortcut names come from the string resources, as the product name.
void ProductName(char* buffer, size_t size) {
    if (!LoadStringA(App.instance, IDS_PRODUCT, buffer, static_cast<int>(size)))
        BoundedCopy(buffer, size, "Cofferly");
}

// Appends text; false when it does not fit, since a cut path names some
// other file.
bool Append(char* buffer, const char* text) {
    // The buffer must already hold a terminated text, which keeps the remaining size at 1 or more.
    // On a failed fit it may hold a cut path, so the callers empty it.
    size_t used = strlen(buffer);
    return BoundedCopy(buffer + used, kShortcutPathSize - used, text) == strlen(text);
}

// Pairs CoInitialize with CoUninitialize. The closing call is made only after a successful start,
// as an unmatched one would upset the thread's COM count; copying is barred because a copy would
// close twice.
struct ComLibrary {
    ComLibrary() : ready(SUCCEEDED(CoInitialize(nullptr))) {}
    ~ComLibrary() {
        if (ready)
            CoUninitialize();
    }
    ComLibrary(const ComLibrary&) = delete;
    ComLibrary& operator=(const ComLibrary&) = delete;
    bool ready;
};

// Releases the interface on every way out of SaveLink, and does nothing if the pointer was never
// filled.
template <typename Interface> struct Released {
    ~Released() {
        if (pointer)
            pointer->Release();
    }
    Interface* pointer = nullptr;
};

// A null method means success; otherwise it names the step that failed, for the message in
// CreateShortcut.
struct Failure {
    const char* method;
    HRESULT result;
};

// Needs COM started by the caller. Each step depends on the one before, so the first failure ends
// it and nothing is saved unless target and description were both set.
Failure SaveLink(const char* path) {
    char description[kShortcutPathSize];
    ProductName(description, sizeof description);
    Released<IShellLinkA> link;
    Released<IPersistFile> file;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkA, reinterpret_cast<void**>(&link.pointer));
    if (FAILED(result))
        return {"CoCreateInstance", result};
    result =
        link.pointer->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.pointer));
    if (FAILED(result))
        return {"QueryInterface", result};
    if (FAILED(result = link.pointer->SetPath(App.modulePath)))
        return {"SetPath", result};
    if (FAILED(result = link.pointer->SetDescription(description)))
        return {"SetDescription", result};
    // IPersistFile takes a wide path. The -1 converts the terminator too, and a result that does
    // not fit counts as a failed save.
    WCHAR widePath[kShortcutPathSize];
    if (!MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, kShortcutPathSize))
        return {"Save", HRESULT_FROM_WIN32(GetLastError())};
    if (FAILED(result = file.pointer->Save(widePath, TRUE)))
        return {"Save", result};
    return {nullptr, S_OK};
}

} // namespace

int ShortcutFolder(int place, char* buffer) {
    buffer[0] = '\0';
    RegistryKey key;
    if (!key.Open(HKEY_CURRENT_USER, kShellFolders, KEY_QUERY_VALUE))
        return 0;
    DWORD type = REG_NONE;
    // Goes in as the buffer's size in bytes and comes back as the size read. A longer value makes
    // the query fail, which is treated like a missing one.
    DWORD size = kShortcutPathSize;
    LONG read = RegQueryValueExA(key.get(), FolderValue(place), nullptr, &type,
                                 reinterpret_cast<BYTE*>(buffer), &size);
    key.Close();
    if (read != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        buffer[0] = '\0';
        return 0;
    }
    // A stored text need not carry its terminator.
    buffer[size < kShortcutPathSize ? size : kShortcutPathSize - 1] = '\0';
    size_t length = strlen(buffer);
    if (length == 0)
        return 0;
    // Callers add their own backslash, so "C:\Desktop\" becomes "C:\Desktop" here and no path gets
    // two in a row.
    if (buffer[length - 1] == '\\')
        buffer[length - 1] = '\0';
    if (place != kDesktopPlace && place != kStartupPlace && !Append(buffer, "\\Orvane")) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}

// With the folder "C:\Desktop" and the name "Cofferly" this gives "C:\Desktop\Cofferly.lnk".
// Because the name comes from the string resources, a changed product name no longer finds links
// made under the old one.
int ShortcutPath(int place, char* buffer) {
    if (!ShortcutFolder(place, buffer))
        return 0;
    char name[kShortcutPathSize];
    ProductName(name, sizeof name);
    if (!Append(buffer, "\\") || !Append(buffer, name) || !Append(buffer, ".lnk")) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}

bool ShortcutExists(int place) {
    char path[kShortcutPathSize];
    return ShortcutPath(place, path) && FileExists(path);
}

int CreateShortcut(HWND owner, int place) {
    char folder[kShortcutPathSize];
    char path[kShortcutPathSize];
    if (!ShortcutFolder(place, folder) || !ShortcutPath(place, path))
        return 0;
    Failure failure;
    {
        // The inner block ends COM before any message box opens. SaveLink has released its
        // interfaces by then, which must happen before CoUninitialize.
        ComLibrary com;
        if (place != kDesktopPlace && place != kStartupPlace)
            CreateDirectoryA(folder, nullptr); // the group may be there already
        failure = SaveLink(path);
    }
    if (!failure.method)
        return 1;
    return ErrorBoxText(owner, kSetupTitle, "\rFile '%s'\r\rMethod (%s) error detected\rCode %u",
                        App.modulePath, failure.method, static_cast<unsigned>(failure.result));
}

int DeleteShortcut(HWND owner, int place) {
    char path[kShortcutPathSize];
    if (!ShortcutPath(place, path))
        return 0;
    // Only the link goes; the Start menu group's folder stays.
    if (DeleteFileA(path))
        return 1;
    return ErrorBoxText(owner, kSetupTitle, "\rFile '%s'\r\rCould not be deleted (error:%u)", path,
                        static_cast<unsigned>(GetLastError()));
}

int ApplyShortcutRequests(HWND owner, ShortcutRequests& requests) {
    if (requests.addStartMenu)
        CreateShortcut(owner, kStartMenuPlace);
    if (requests.addDesktop)
        CreateShortcut(owner, kDesktopPlace);
    if (requests.addStartup)
        CreateShortcut(owner, kStartupPlace);
    if (requests.removeStartMenu)
        DeleteShortcut(owner, kStartMenuPlace);
    if (requests.removeDesktop)
        DeleteShortcut(owner, kDesktopPlace);
    if (requests.removeStartup)
        DeleteShortcut(owner, kStartupPlace);
    // Resets the whole structure, sheetPosition included; ShowOptions sets that pointer again in
    // its working copy before each sheet.
    requests = {};
    return 1;
}
