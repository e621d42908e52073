#include "accounts/account_commands.h"

#include "accounts/account_editor.h"
#include "accounts/clipboard_clearing.h"
#include "accounts/account_list.h"
#include "document/account_document.h"
#include "document/store/protected_format.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "win/text_ops.h"
#include "win/utf8_text.h"
#include "win/window_services.h"

#include <cstring>
#include <initializer_list>

namespace {

const char kPlainWebScheme[] = "http://";
const char kSecureWebScheme[] = "https://";

// Only a web address opens unasked: any other text may name a program that
// the shell would start.
bool IsWebAddress(const char* site) {
    for (const char* scheme : {kPlainWebScheme, kSecureWebScheme}) {
        if (std::strncmp(site, scheme, std::strlen(scheme)) == 0)
            return true;
    }
    return false;
}

// The record of the selected entry, or none.
const AccountRecord* SelectedRecord(const AccountForm& form, const AccountDocument& document,
                                    int* entry = nullptr) {
    int selected = SelectedEntry(form);
    if (entry)
        *entry = selected;
    if (selected < 1 || static_cast<uint32_t>(selected) > document.recordCount)
        return nullptr;
    return &document.records[selected - 1];
}

// Reads GetLastError at once, so callers must come here before CloseClipboard or any other call
// that may replace the error code.
int ClipboardError(HWND window, unsigned message) {
    return ErrorBox(window, IDS_PRODUCT, message, static_cast<int>(GetLastError()));
}

// A movable block that is freed unless the clipboard has taken it.
class ClipboardBlock {
  public:
    explicit ClipboardBlock(size_t size)
        : handle_(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size)) {}
    ~ClipboardBlock() {
        if (handle_)
            GlobalFree(handle_);
    }
    ClipboardBlock(const ClipboardBlock&) = delete;
    ClipboardBlock& operator=(const ClipboardBlock&) = delete;
    HGLOBAL get() const { return handle_; }
    void HandOver() { handle_ = nullptr; }

  private:
    HGLOBAL handle_;
};

// Registered formats that Windows 10 and later read before a copy goes into
// the clipboard history or the cloud clipboard: a copied password goes into
// neither. Older systems ignore them, so a refusal here is not an error.
void KeepOutOfHistory() {
    for (const char* format :
         {"ExcludeClipboardContentFromMonitorProcessing", "CanIncludeInClipboardHistory"}) {
        ClipboardBlock block(sizeof(DWORD)); // zero-filled: 0 means "no"
        UINT number = RegisterClipboardFormatA(format);
        if (block.get() && number && SetClipboardData(number, block.get()))
            block.HandOver();
    }
}

enum class ClipboardUse { Plain, Secret };

// The text is UTF-8; it goes on as CF_UNICODETEXT, which Windows turns into
// CF_TEXT for readers that ask for that. It is converted straight into the
// block, so that no other copy of a password is made.
int PutTextOnClipboard(HWND window, const char* text, ClipboardUse use) {
    // A UTF-8 byte gives at most one UTF-16 unit.
    size_t units = std::strlen(text) + 1;
    ClipboardBlock block(units * sizeof(wchar_t));
    if (!block.get())
        return ClipboardError(window, kMsgClipboardMemoryFailed);
    void* bytes = GlobalLock(block.get());
    if (!bytes)
        return ClipboardError(window, kMsgClipboardPointerFailed);
    bool converted = WideFromUtf8(text, static_cast<wchar_t*>(bytes), units);
    GlobalUnlock(block.get());
    if (!converted)
        return ClipboardError(window, kMsgClipboardMemoryFailed);
    if (!OpenClipboard(window))
        return ClipboardError(window, kMsgClipboardOpenFailed);
    if (!EmptyClipboard()) {
        int result = ClipboardError(window, kMsgClipboardAccessFailed);
        CloseClipboard();
        return result;
    }
    if (use == ClipboardUse::Secret)
        KeepOutOfHistory();
    if (!SetClipboardData(CF_UNICODETEXT, block.get())) {
        int result = ClipboardError(window, kMsgClipboardTextCopyFailed);
        CloseClipboard();
        return result;
    }
    block.HandOver();
    CloseClipboard();
    return 1;
}

} // namespace

int CopyTextToClipboard(HWND window, const char* text) {
    return PutTextOnClipboard(window, text, ClipboardUse::Plain);
}

int OpenWebSite(HWND window, const char* address) {
    if (!ShellOpen(window, address)) {
        WarningBeep();
        return 0;
    }
    return 1;
}

int CopyPassword(const AccountForm& form, const AccountDocument& document, uint32_t clearSeconds) {
    const AccountRecord* record = SelectedRecord(form, document);
    if (!record || !record->password[0]) {
        WarningBeep();
        return 0;
    }
    if (!PutTextOnClipboard(form.window, record->password, ClipboardUse::Secret))
        return 0;
    ClearClipboardLater(form.window, clearSeconds);
    return 1;
}

int VisitAccountUrl(const AccountForm& form, const AccountDocument& document,
                    uint32_t clearSeconds) {
    const AccountRecord* record = SelectedRecord(form, document);
    if (!record || !record->webSite[0]) {
        WarningBeep();
        return 0;
    }
    if (record->password[0])
        CopyPassword(form, document, clearSeconds);
    if (!IsWebAddress(record->webSite) &&
        !QuestionBox(form.window, 1, IDS_PRODUCT, IDS_BAD_URL, record->webSite))
        return 0;
    return OpenWebSite(form.window, record->webSite);
}

namespace {

// A protected document, or one its next save makes protected, takes the
// wider texts at once.
EditorLimits LimitsOf(const AccountDocument& document) {
    return document.header.signature == kProtectedSignature || document.strongProtection
               ? EditorLimits::Protected
               : EditorLimits::Classic;
}

} // namespace

int AddAccount(const AccountForm& form, AccountDocument& document, AppSettings& settings) {
    if (document.recordCount >= kMaxRecords) {
        WarningBeep();
        return 0;
    }
    AccountRecord& slot = document.records[document.recordCount];
    std::memset(&slot, 0, sizeof slot);
    if (!EditAccount(form.window, slot, 1, settings, LimitsOf(document)))
        return 0;
    ArmHideTime(document, settings);
    document.recordCount += 1;
    LRESULT entry = SendTextMessageUtf8(form.list, CB_ADDSTRING, 0, slot.accountName);
    SendMessageA(form.list, CB_SETCURSEL, entry, 0);
    ShowAccount(form, &slot);
    document.modified = 1;
    document.sortOrder = kSortNone;
    SetFocus(form.list);
    return 1;
}

int EditSelectedAccount(const AccountForm& form, AccountDocument& document, AppSettings& settings) {
    int entry = 0;
    const AccountRecord* selected = SelectedRecord(form, document, &entry);
    if (!selected)
        return 0;
    AccountRecord& record = document.records[entry - 1];
    if (!EditAccount(form.window, record, 0, settings, LimitsOf(document)))
        return 0;
    ArmHideTime(document, settings);
    SendTextMessageUtf8(form.list, CB_INSERTSTRING, entry, record.accountName);
    SendMessageA(form.list, CB_DELETESTRING, entry + 1, 0);
    SendMessageA(form.list, CB_SETCURSEL, entry, 0);
    ShowAccount(form, &record);
    document.modified = 1;
    document.sortOrder = kSortNone;
    return 1;
}

int DeleteAccount(const AccountForm& form, AccountDocument& document) {
    int entry = 0;
    const AccountRecord* selected = SelectedRecord(form, document, &entry);
    if (!selected)
        return 0;
    if (!QuestionBox(form.window, 1, IDS_PRODUCT, IDS_CONFIRM_DELETE, selected->accountName))
        return 0;
    SendMessageA(form.list, CB_DELETESTRING, entry, 0);
    SendMessageA(form.list, CB_SETCURSEL, 0, 0);
    ShowAccount(form, nullptr);
    std::memmove(&document.records[entry - 1], &document.records[entry],
                 (document.recordCount - entry) * sizeof(AccountRecord));
    // The slot that fell out of use would keep a copy of a password.
    std::memset(&document.records[document.recordCount - 1], 0, sizeof(AccountRecord));
    document.modified = 1;
    document.recordCount -= 1;
    return 1;
}
