/*
 * Shows a modal dialog of facts about the document's file, built from a template in memory.
 * ShowFileProperties hands a PropertiesDialog over as the dialog parameter; at WM_INITDIALOG the
 * facts are gathered into it, copied to the controls, and the window is moved to its remembered
 * place. The facts come from the directory entry, the registry's entry for the extension and the
 * file's first bytes. The structure outlives the window, so the closing command can store the
 * position through it and an extracted icon can be destroyed once no control uses it.
 */
#include "document/file_properties.h"
#include "ui/dialog_styles.h"

#include "document/account_document.h"
#include "document/file_property_texts.h"
#include "resources/resource_ids.h"
#include "ui/icon_fit.h"
#include "ui/label_fit.h"
#include "ui/shell_events.h"
#include "ui/template_block.h"
#include "win/app_values.h"
#include "win/file_paths.h"
#include "win/handles.h"
#include "win/text_ops.h"
#include "win/window_position.h"
#include "win/window_dpi.h"
#include "win/window_services.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace DialogStyles;

enum : uint16_t {
    kIconField = 100,
    kNameField = 101,
    kTypeField = 102,
    kFolderField = 103,
    kSizeField = 104,
    kModeField = 105,
    kCreatedField = 106,
    kWrittenField = 107,
    kAccessedField = 108,
    kDosField = 109,
    kKindField = 110,
    kKeyField = 111,
};
constexpr uint16_t kNoId = kUnaddressed;

// Positions and sizes are in dialog units. Value fields start as a blank and are filled by id in
// FillFields, so a new row needs an id and an entry here and a line there; captions and separator
// lines are not written to and carry kNoId. The folder and key fields are 16 units high, room for
// two lines of 8.
const DialogItem kItems[] = {
    {kControl | SS_ICON, 11, 8, 18, 20, kIconField, kStaticClass, " "},
    {kRightText, 34, 10, 18, 8, kNoId, kStaticClass, "File:"},
    {kPlain, 60, 10, 150, 8, kNameField, kStaticClass, " "},
    {kRightText, 34, 20, 18, 8, kNoId, kStaticClass, "Type:"},
    {kPlain, 60, 20, 150, 8, kTypeField, kStaticClass, " "},
    {kSunkenLine, 6, 35, 214, 1, kNoId, kStaticClass, " "},
    {kRightText, 17, 40, 35, 8, kNoId, kStaticClass, "Location:"},
    {kPlain, 60, 40, 150, 16, kFolderField, kStaticClass, " "},
    {kRightText, 17, 60, 35, 8, kNoId, kStaticClass, "Size:"},
    {kPlain, 60, 60, 150, 8, kSizeField, kStaticClass, " "},
    {kRightText, 17, 70, 35, 8, kNoId, kStaticClass, "Mode:"},
    {kPlain, 60, 70, 150, 8, kModeField, kStaticClass, " "},
    {kSunkenLine, 5, 83, 214, 1, kNoId, kStaticClass, " "},
    {kRightText, 17, 90, 35, 8, kNoId, kStaticClass, "MS DOS:"},
    {kPlain, 60, 90, 150, 8, kDosField, kStaticClass, " "},
    {kRightText, 17, 105, 35, 8, kNoId, kStaticClass, "Created:"},
    {kPlain, 60, 105, 150, 8, kCreatedField, kStaticClass, " "},
    {kRightText, 17, 115, 35, 8, kNoId, kStaticClass, "Modified:"},
    {kPlain, 60, 115, 150, 8, kWrittenField, kStaticClass, " "},
    {kRightText, 17, 125, 35, 8, kNoId, kStaticClass, "Accessed:"},
    {kPlain, 60, 125, 150, 8, kAccessedField, kStaticClass, " "},
    {kSunkenLine, 5, 138, 214, 1, kNoId, kStaticClass, " "},
    {kRightText, 17, 145, 35, 8, kNoId, kStaticClass, "Kind:"},
    {kPlain, 60, 145, 150, 8, kKindField, kStaticClass, " "},
    {kRightText, 17, 155, 35, 8, kNoId, kStaticClass, "Key:"},
    {kPlain, 60, 155, 150, 16, kKeyField, kStaticClass, " "},
    {kSunkenLine, 5, 176, 214, 1, kNoId, kStaticClass, " "},
    {kControl | BS_PUSHBUTTON, 165, 183, 40, 14, IDOK, kButtonClass, "OK"},
};

// What the dialog needs, handed over through the dialog parameter.
struct PropertiesDialog {
    const char* path;
    WindowPosition* place;
    FileProperties properties;
};

// The default value of a key under HKEY_CLASSES_ROOT; empty when missing.
void ReadClassValue(const char* key, char* value, DWORD size) {
    value[0] = '\0';
    RegistryKey opened;
    if (!opened.Open(HKEY_CLASSES_ROOT, key, KEY_QUERY_VALUE))
        return;
    DWORD type = 0;
    // Holds back one byte for the terminator, since registry strings may be stored without one. A
    // value that does not fit makes the query fail and comes out empty, not cut.
    DWORD got = size - 1;
    if (RegQueryValueExA(opened.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value),
                         &got) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        value[0] = '\0';
        return;
    }
    value[std::min<DWORD>(got, size - 1)] = '\0';
}

HICON TypeIcon(const char* className, const char* description, char* typeName,
               size_t typeNameSize) {
    // The longest class name, 255 characters, with the 12 of "\DefaultIcon" and the terminator
    // takes 268 bytes, within the 272 here.
    char key[kPropertyTextSize + 16];
    char location[kPropertyTextSize];
    BoundedFormat(key, sizeof key, "%s\\DefaultIcon", className);
    ReadClassValue(key, location, sizeof location);
    char file[MAX_PATH];
    int index = 0;
    if (!SplitIconLocation(location, file, sizeof file, &index))
        return nullptr;
    HICON icon = ExtractIconA(App.instance, file, static_cast<UINT>(index));
    // ExtractIconA answers 1 for a file that is not an executable.
    if (!icon || icon == reinterpret_cast<HICON>(1))
        return nullptr;
    // The description replaces the caller's default name only once there is an icon to go with it,
    // so the two shown come from the same class.
    BoundedCopy(typeName, typeNameSize, description);
    return icon;
}

void FillFields(HWND dialog, const FileProperties& p) {
    // After a failed gathering typeIcon is null, and the program's own document icon stands in.
    HICON icon = p.typeIcon ? p.typeIcon : LoadIconA(App.instance, MAKEINTRESOURCEA(IDI_DOCUMENT));
    SendDlgItemMessageA(dialog, kIconField, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    SetDlgItemTextA(dialog, kNameField, p.name);
    SetDlgItemTextA(dialog, kTypeField, p.typeName);
    SetDlgItemTextA(dialog, kFolderField, p.folder);
    SetDlgItemTextA(dialog, kSizeField, p.sizeText);
    SetDlgItemTextA(dialog, kModeField, AccessModeText(p.readOnlyAttribute));
    SetDlgItemTextA(dialog, kDosField, p.dosName);
    SetDlgItemTextA(dialog, kCreatedField, p.createdText);
    SetDlgItemTextA(dialog, kWrittenField, p.writtenText);
    SetDlgItemTextA(dialog, kAccessedField, p.accessedText);
    SetDlgItemTextA(dialog, kKindField, p.kindText);
    SetDlgItemTextA(dialog, kKeyField, p.keyText);
}

// Its first bytes, read while another program may hold it open.
void GatherDocumentKind(const char* path, FileProperties& p) {
    FileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    unsigned char bytes[kKindProbeSize];
    DWORD got = 0;
    // A file that cannot be opened or read leaves both texts empty, as the memset in
    // GatherFileProperties made them. A short file is no failure: got tells FormatDocumentKind how
    // many bytes are valid.
    if (!file || !ReadFile(file.get(), bytes, sizeof bytes, &got, nullptr))
        return;
    FormatDocumentKind(bytes, got, p.kindText, sizeof p.kindText, p.keyText, sizeof p.keyText);
}

BOOL InitProperties(HWND dialog, PropertiesDialog* data) {
    // Kept for PropertiesCommand, because WM_COMMAND does not carry the dialog parameter.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(data));
    GatherFileProperties(data->path, data->properties); // a missing file shows empty fields
    FillFields(dialog, data->properties);
    // The adjustments run after the fields are filled: an SS_ICON control resizes itself to the
    // icon it is given, and the labels have their final text only then.
    PullBackGrownIcons(dialog, WindowDpi(dialog));
    WidenCutLabels(dialog, WindowDpi(dialog));
    MoveToRememberedPlace(dialog, *data->place, PrimaryScreen(), kPlaceMargin, nullptr,
                          SWP_NOZORDER);
    return TRUE;
}

BOOL PropertiesCommand(HWND dialog, int command) {
    auto* data = reinterpret_cast<PropertiesDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    // The pointer is null for a command that comes before WM_INITDIALOG has stored it. Esc arrives
    // as IDCANCEL and closes the dialog just as OK does, storing the place too.
    if (!data || (command != IDOK && command != IDCANCEL))
        return FALSE;
    StorePlacement(dialog, *data->place);
    EndDialog(dialog, IDOK);
    return TRUE;
}

INT_PTR CALLBACK PropertiesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return InitProperties(dialog, reinterpret_cast<PropertiesDialog*>(lParam));
    case WM_COMMAND: return PropertiesCommand(dialog, LOWORD(wParam));
    }
    return FALSE;
}

} // namespace

// Follows two registry steps: the extension's key names a class, and that class's key holds the
// description. A missing class, description or usable icon ends at the default name and the logo.
HICON LookupFileType(const char* extension, char* typeName, size_t typeNameSize, int* owned) {
    *owned = 0;
    BoundedCopy(typeName, typeNameSize, "Document");
    char key[kPropertyTextSize];
    FileTypeKeyName(extension, key, sizeof key);
    char className[kPropertyTextSize];
    ReadClassValue(key, className, sizeof className);
    if (className[0]) {
        char description[kPropertyTextSize];
        ReadClassValue(className, description, sizeof description);
        if (description[0]) {
            if (HICON icon = TypeIcon(className, description, typeName, typeNameSize)) {
                *owned = 1;
                return icon;
            }
        }
    }
    // This icon is shared by the system and must not be destroyed, so *owned stays 0.
    return LoadIconA(nullptr, IDI_WINLOGO);
}

void FormatFileTime(const FILETIME& time, char* output, size_t outputSize) {
    output[0] = '\0';
    FILETIME local;
    SYSTEMTIME fields;
    // Zero is tested by itself because file times count from the start of 1601, and an unrecorded
    // time would otherwise be treated as that date.
    if ((time.dwLowDateTime == 0 && time.dwHighDateTime == 0) ||
        !FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &fields))
        return;
    const CalendarTime calendar = {fields.wYear, fields.wMonth,  fields.wDay,
                                   fields.wHour, fields.wMinute, fields.wSecond};
    FormatCalendarTime(calendar, output, outputSize);
}

bool GatherFileProperties(const char* path, FileProperties& p) {
    // Zeroing makes the texts empty strings, but it also forgets typeIcon without destroying it,
    // so an owned icon from an earlier call has to be released first.
    memset(&p, 0, sizeof p);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    // The entry has been copied into found, so the search can be closed before it is used.
    FindClose(search);
    BoundedCopy(p.name, sizeof p.name, PathFileName(path).c_str());
    BoundedCopy(p.folder, sizeof p.folder, PathFolder(path).c_str());
    // The alternate name is empty when the file has no separate short name; its ordinary name is
    // then shown, in upper case like a short one.
    BoundedCopy(p.dosName, sizeof p.dosName,
                found.cAlternateFileName[0] ? found.cAlternateFileName : p.name);
    CharUpperA(p.dosName);
    char extension[kPropertyTextSize];
    FileExtension(path, extension, sizeof extension);
    p.typeIcon = LookupFileType(extension, p.typeName, sizeof p.typeName, &p.typeIconOwned);
    p.size = found.nFileSizeLow;
    p.created = found.ftCreationTime;
    p.written = found.ftLastWriteTime;
    p.accessed = found.ftLastAccessTime;
    FormatFileTime(p.created, p.createdText, sizeof p.createdText);
    FormatFileTime(p.accessed, p.accessedText, sizeof p.accessedText);
    FormatFileTime(p.written, p.writtenText, sizeof p.writtenText);
    p.readOnlyAttribute = (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 1 : 0;
    FormatSizeText(p.size, p.sizeText, sizeof p.sizeText);
    GatherDocumentKind(path, p);
    return true;
}

int ShowFileProperties(HWND mainWindow, const AccountDocument& document, WindowPosition& place) {
    CloseSplash();
    const DialogHeader header = {kModalDialogWithoutClose, 0, 40, 50, 225, 203, " File Properties"};
    TemplateBlock block = BuildDialogTemplate(header, kItems, sizeof kItems / sizeof kItems[0]);
    if (!block)
        return 0;
    PropertiesDialog data = {document.fileName, &place, {}};
    // Returns only after the dialog has ended, so the local data and the caller's place stay valid
    // while the dialog procedure uses their addresses.
    DialogBoxIndirectParamA(App.instance, block.Template(), mainWindow, PropertiesProc,
                            reinterpret_cast<LPARAM>(&data));
    block.Release();
    // The icon control uses the handle until the window closes, so it is taken over for release
    // only here. The shared logo icon, and the null one of a missing file, are left alone because
    // typeIconOwned is 0 for both.
    OwnedIcon extracted(data.properties.typeIconOwned ? data.properties.typeIcon : nullptr);
    if (mainWindow)
        UpdateWindow(mainWindow);
    return 1;
}
