/*
 * Runs the system's open and save dialogs and makes them reopen where the user last left them.
 * Each request loads its texts, fills one OPENFILENAMEA and shows the dialog, while a hook moves
 * the window and records its place through a pointer carried in that structure. The caller's path
 * and the remembered filter change only after OK, because the dialogs work on a local buffer.
 */
#include "document/file_dialogs.h"

#include "document/account_document.h"
#include "ui/shell_events.h"
#include "ui/strings.h"
#include "win/file_paths.h"
#include "win/text_ops.h"
#include "win/window_position.h"
#include "win/window_services.h"

#include <commdlg.h>

#include <string>

namespace {

// Kept for the life of the process, one for each dialog.
DWORD openFilterIndex = 1;
// Both indexes count from 1, as the dialog counts its filter pairs.
DWORD saveFilterIndex = 1;

void OnFileDialogNotify(HWND hookDialog, const OFNOTIFYA& notice) {
    // The hook is a child of the explorer-style dialog; the place is the
    // parent's.
    HWND dialog = GetParent(hookDialog);
    // The pointer that DescribeDialog stored; it refers to the caller's own WindowPosition, so
    // what is recorded here reaches the caller directly.
    auto* place = reinterpret_cast<WindowPosition*>(notice.lpOFN->lCustData);
    switch (notice.hdr.code) {
    case CDN_INITDONE:
        MoveToRememberedPlace(dialog, *place, PrimaryScreen(), kFileDialogPlaceMargin, nullptr,
                              SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    // Sent while the dialog window still exists, so its place can be read. Cancel sends no such
    // notice and leaves the remembered place alone.
    case CDN_FILEOK: StorePlacement(dialog, *place); break;
    }
}

// The cast holds because the dialog is explorer-style and no template adds controls of its own
// that could send other notices.
UINT_PTR CALLBACK FileDialogHook(HWND hookDialog, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_NOTIFY)
        OnFileDialogNotify(hookDialog, *reinterpret_cast<const OFNOTIFYA*>(lParam));
    return 0; // never vetoes a choice
}

// The filter text with its separator (its last character) turned into the
// zeros between the dialog's pairs. False when the text cannot be loaded.
bool LoadFilter(char (&filter)[kStringBufferSize], unsigned number) {
    const int length = GetString(filter, number);
    if (length <= 0)
        return false;
    // Read before the loop, which overwrites this last character too. With "Text|*.txt|" the bars
    // at 4 and 10 become zeros, and the string's own terminator at 11 supplies the second zero
    // that ends the list.
    const char separator = filter[length - 1];
    for (int i = 0; i < length; ++i) {
        if (filter[i] == separator)
            filter[i] = '\0';
    }
    return true;
}

// A drive root such as C:\ keeps its backslash.
std::string InitialFolder(const char* path) {
    // PathFolder leaves the trailing backslash on: "C:\Docs\" becomes "C:\Docs", while "C:\" has
    // just 3 characters and stays. Cut to "C:" it would mean the current folder of that drive.
    std::string folder = PathFolder(path);
    if (folder.size() > 3)
        folder.pop_back();
    return folder;
}

// The dialog structure points into these buffers without copying them, so the object must outlive
// the dialog call.
struct DialogTexts {
    char filter[kStringBufferSize];
    char title[kStringBufferSize];
    std::string folder;
};

// A missing title is tolerated, but without a filter no dialog is shown, and the caller returns
// false just as it does for Cancel.
bool PrepareDialog(DialogTexts& texts, const char* path, unsigned filterNumber,
                   unsigned titleNumber) {
    CloseSplash();
    if (!GetString(texts.title, titleNumber))
        texts.title[0] = '\0';
    if (!LoadFilter(texts.filter, filterNumber))
        return false;
    texts.folder = InitialFolder(path);
    return true;
}

OPENFILENAMEA DescribeDialog(HWND owner, DialogTexts& texts, char* file, DWORD filterIndex,
                             DWORD flags, WindowPosition& place) {
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = texts.filter;
    dialog.nFilterIndex = filterIndex;
    dialog.lpstrFile = file;
    // The buffer behind `file` must really have this many characters, since the dialog writes the
    // chosen path into it.
    dialog.nMaxFile = kFileNameSize;
    dialog.lpstrInitialDir = texts.folder.empty() ? nullptr : texts.folder.c_str();
    dialog.lpstrTitle = texts.title;
    dialog.Flags = flags | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_PATHMUSTEXIST;
    dialog.lpfnHook = FileDialogHook;
    dialog.lCustData = reinterpret_cast<LPARAM>(&place);
    return dialog;
}

// Paints the area the dialog covered at once, before the command goes on to work that may keep the
// message loop waiting.
void RepaintOwner(HWND owner) {
    if (owner)
        UpdateWindow(owner);
}

} // namespace

bool AskOpenFileName(HWND owner, char* path, unsigned filterNumber, unsigned titleNumber,
                     int* readOnly, WindowPosition& place) {
    DialogTexts texts;
    if (!PrepareDialog(texts, path, filterNumber, titleNumber))
        return false;
    // Starts empty, so no name is proposed; the old path only supplies the initial folder.
    char file[kFileNameSize] = {};
    DWORD flags = OFN_FILEMUSTEXIST;
    if (!readOnly)
        flags |= OFN_HIDEREADONLY;
    else if (*readOnly)
        flags |= OFN_READONLY;
    OPENFILENAMEA dialog = DescribeDialog(owner, texts, file, openFilterIndex, flags, place);
    const BOOL chosen = GetOpenFileNameA(&dialog);
    RepaintOwner(owner);
    if (!chosen)
        return false;
    BoundedCopy(path, kFileNameSize, file);
    openFilterIndex = dialog.nFilterIndex;
    // The dialog reports the final state of its read-only box in the same flags that set it.
    if (readOnly)
        *readOnly = (dialog.Flags & OFN_READONLY) ? 1 : 0;
    return true;
}

bool AskSaveFileName(HWND owner, char* path, unsigned filterNumber, unsigned titleNumber,
                     unsigned extensionNumber, WindowPosition& place) {
    DialogTexts texts;
    if (!PrepareDialog(texts, path, filterNumber, titleNumber))
        return false;
    char extension[kStringBufferSize];
    if (!GetString(extension, extensionNumber))
        extension[0] = '\0';
    char file[kFileNameSize];
    // The proposal is edited in a copy, so Cancel leaves the caller's path intact.
    BoundedCopy(file, sizeof file, path);
    OPENFILENAMEA dialog = DescribeDialog(owner, texts, file, saveFilterIndex,
                                          OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, place);
    // With a null pointer the dialog appends no extension.
    dialog.lpstrDefExt = extension[0] ? extension : nullptr;
    const BOOL chosen = GetSaveFileNameA(&dialog);
    RepaintOwner(owner);
    if (!chosen)
        return false;
    BoundedCopy(path, kFileNameSize, file);
    saveFilterIndex = dialog.nFilterIndex;
    return true;
}
