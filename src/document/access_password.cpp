// The enter, set and change password dialogs share one template writer and
// one procedure; each differs only in its items and in what OK checks.
#include "document/access_password.h"
#include "ui/dialog_styles.h"
#include "document/store/password_length.h"
#include "document/typed_password.h"

#include "document/store/cipher.h"
#include "document/store/document_store.h"
#include "document/store/text_encoding.h"
#include "resources/resource_ids.h"
#include "ui/icon_fit.h"
#include "ui/label_fit.h"
#include "ui/message_boxes.h"
#include "ui/shell_events.h"
#include "ui/strings.h"
#include "ui/template_block.h"
#include "win/app_values.h"
#include "win/handles.h"
#include "win/utf8_text.h"
#include "win/window_dpi.h"
#include "win/window_services.h"

#include <cstring>

namespace {

using namespace DialogStyles;

enum : uint16_t { kIconControl = 100, kNewEdit = 101, kVerifyEdit = 102, kCurrentEdit = 103 };
constexpr uint16_t kNoId = kUnaddressed;
// An entry holds 255 characters; the password is its first 254.
constexpr int kEntryLimit = 255;
// Room for 255 characters of UTF-8, four bytes at most each.
constexpr size_t kEntryRoom = 4 * kEntryLimit + 1;
constexpr int kAttempts = 3;

const DialogItem kAskItems[] = {
    {kIcon, 8, 6, 18, 20, kIconControl, kStaticClass, "#1001"},
    {kText, 34, 12, 32, 8, kNoId, kStaticClass, "&Password"},
    {kPasswordEntry, 70, 10, 90, 14, kNewEdit, kEditClass, " "},
    {kLine, 5, 30, 210, 1, kNoId, kStaticClass, " "},
    {kText, 34, 36, 117, 16, kNoId, kStaticClass,
     "Please enter your access password\rfor this document before continuing."},
    {kDefaultButton, 175, 10, 36, 14, IDOK, kButtonClass, "OK"},
    {kButton, 175, 38, 36, 14, IDCANCEL, kButtonClass, "Cancel"},
};

const DialogItem kSetItems[] = {
    {kIcon, 8, 6, 18, 20, kIconControl, kStaticClass, "#1001"},
    {kText, 34, 12, 32, 8, kNoId, kStaticClass, "&Password"},
    {kPasswordEntry, 70, 10, 90, 14, kNewEdit, kEditClass, " "},
    {kText, 34, 30, 21, 8, kNoId, kStaticClass, "&Verify"},
    {kPasswordEntry, 70, 28, 90, 14, kVerifyEdit, kEditClass, " "},
    {kLine, 5, 48, 210, 1, kNoId, kStaticClass, " "},
    {kIcon, 8, 55, 18, 20, kNoId, kStaticClass, "#2550"},
    {kText, 34, 55, 146, 42, kNoId, kStaticClass,
     "Please enter a document access password\rfor this file and then type it again to verify "
     "it.\r\rRemember the password you assign to this\rdocument, you will need it to access the "
     "file."},
    {kDefaultButton, 175, 10, 36, 14, IDOK, kButtonClass, "OK"},
    {kButton, 175, 28, 36, 14, IDCANCEL, kButtonClass, "Cancel"},
};

const DialogItem kChangeItems[] = {
    {kIcon, 8, 6, 18, 20, kIconControl, kStaticClass, "#1001"},
    {kText, 34, 12, 32, 8, kNoId, kStaticClass, "&Password"},
    {kPasswordEntry, 70, 10, 90, 14, kCurrentEdit, kEditClass, " "},
    {kLine, 5, 30, 210, 1, kNoId, kStaticClass, " "},
    {kText, 34, 40, 21, 8, kNoId, kStaticClass, "&New"},
    {kPasswordEntry, 70, 38, 90, 14, kNewEdit, kEditClass, " "},
    {kText, 34, 60, 21, 8, kNoId, kStaticClass, "&Verify"},
    {kPasswordEntry, 70, 58, 90, 14, kVerifyEdit, kEditClass, " "},
    {kLine, 5, 78, 210, 1, kNoId, kStaticClass, " "},
    {kIcon, 8, 85, 18, 20, kNoId, kStaticClass, "#2550"},
    {kText, 34, 85, 156, 42, kNoId, kStaticClass,
     "Enter the current document access password for\rthis file. Then type a new password and "
     "verify it.\r\rRemember the password you assign to this\rdocument, you will need it to "
     "access the file."},
    {kDefaultButton, 175, 10, 36, 14, IDOK, kButtonClass, "OK"},
    {kButton, 175, 38, 36, 14, IDCANCEL, kButtonClass, "Cancel"},
};

// The entries that get a length limit, start empty and are scrubbed at the end. A password entry
// added to a template must be listed here too, or its text would stay in the control.
const uint16_t kAskEdits[] = {kNewEdit};
const uint16_t kSetEdits[] = {kNewEdit, kVerifyEdit};
const uint16_t kChangeEdits[] = {kCurrentEdit, kNewEdit, kVerifyEdit};

struct PasswordDialog;
using AcceptStep = void (*)(HWND dialog, PasswordDialog& data);

// One dialog's record, handed over through the dialog parameter.
struct PasswordDialog {
    const char* caption;
    int16_t height;
    const DialogItem* items;
    size_t itemCount;
    const uint16_t* edits;
    size_t editCount;
    AcceptStep accept;
    uint32_t currentDigest; // the change dialog's current password
    int failures;
    int64_t result;
    TypedPassword* typed; // the accepted password, when the caller wants it
    // How the document keeps the digests of its current and its new
    // password: in a code page for a classic document, null for a
    // protected one, which digests the UTF-8 itself.
    const TextCodec* currentCodec;
    const TextCodec* newCodec;
};

// One entry's text as UTF-8 in normal form C, so that the same password
// typed composed or decomposed is the same password, cut to its first 254
// characters; wiped when it goes out of scope.
class EntryText {
  public:
    EntryText(HWND dialog, int id) {
        char typed[kEntryRoom] = {};
        GetDlgItemTextA(dialog, id, typed, sizeof typed);
        if (!Utf8FromAnsi(typed, typed, sizeof typed) || !NormalizeUtf8(typed, text_, sizeof text_))
            text_[0] = '\0';
        WipeMemory(typed, sizeof typed);
        length_ = CutToCharacters(text_, kMaxPasswordLength);
        memset(text_ + length_, 0, sizeof text_ - length_);
    }
    ~EntryText() { WipeMemory(text_, sizeof text_); }
    EntryText(const EntryText&) = delete;
    EntryText& operator=(const EntryText&) = delete;
    const char* get() const { return text_; }
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(text_); }
    size_t Length() const { return length_; }
    size_t Characters() const { return CountCharacters(text_, length_); }

  private:
    static size_t CountCharacters(const char* text, size_t length) {
        size_t count = 0;
        for (size_t i = 0; i < length; ++i)
            count += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        return count;
    }
    // The byte length of the first `most` characters.
    static size_t CutToCharacters(const char* text, size_t most) {
        size_t characters = 0;
        size_t i = 0;
        for (; text[i]; ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == most)
                break;
        return i;
    }
    char text_[kEntryRoom] = {};
    size_t length_ = 0;
};

// The refusal of a new classic password its code page cannot hold.
const char* NotClassicRefusal() {
    static char text[kStringBufferSize];
    if (!text[0])
        GetString(text, IDS_PASSWORD_NOT_CLASSIC);
    return text;
}

// The digest the document keeps of this entry; false when a classic
// document's code page cannot hold it.
bool EntryDigest(const EntryText& entry, const TextCodec* codec, uint32_t& digest) {
    if (!codec) {
        digest = Utf8PasswordDigest(entry.Bytes(), entry.Length());
        return true;
    }
    return DigestInCodePage(entry.Bytes(), entry.Length(), *codec, digest);
}

// Overwrites the edit's text where it lies, then its undo copy (which the
// first replacement fills with the old text), before emptying it.
void ScrubEdit(HWND dialog, int id) {
    HWND edit = GetDlgItem(dialog, id);
    char filler[kEntryLimit + 1];
    // Characters, as the control keeps them, not bytes of UTF-8.
    const int length = GetWindowTextLengthW(edit);
    if (length > 0 && length <= kEntryLimit) {
        memset(filler, '*', static_cast<size_t>(length));
        filler[length] = '\0';
        for (int pass = 0; pass < 2; ++pass) {
            SendMessageA(edit, EM_SETSEL, 0, -1);
            SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(filler));
        }
    }
    SetWindowTextA(edit, "");
    SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
}

void ScrubEdits(HWND dialog, const PasswordDialog& data) {
    for (size_t i = 0; i < data.editCount; ++i)
        ScrubEdit(dialog, data.edits[i]);
}

// Every way out of a running dialog comes through here, so the entries are scrubbed on success and
// on cancel alike. The dialog ends with IDOK even when cancelled: IDOK tells RunPasswordDialog
// that the dialog ran, and data.result tells how it went.
void Finish(HWND dialog, PasswordDialog& data, int64_t result) {
    ScrubEdits(dialog, data);
    if (data.typed && result == kPasswordCancelled)
        data.typed->Clear();
    data.result = result;
    EndDialog(dialog, IDOK);
}

// Shows the refusal with its closing phrase, then lets the user try again
// or, after the third refusal, ends the dialog as cancelled.
void Refuse(HWND dialog, PasswordDialog& data, const char* refusal, const char* lastPhrase,
            const char* againPhrase, int focusId) {
    // Read before the count goes up: failures is 0, 1 and 2 at the three refusals, so 2 marks the
    // last one and picks the closing phrase.
    const bool last = data.failures == kAttempts - 1;
    ErrorBoxText(dialog, "Invalid Password", "%s%s", refusal, last ? lastPhrase : againPhrase);
    ScrubEdits(dialog, data);
    ++data.failures;
    // The scrubbing has emptied all entries, so the focus goes to the one where typing has to
    // start again.
    SetFocus(GetDlgItem(dialog, focusId));
    if (data.failures >= kAttempts)
        Finish(dialog, data, kPasswordCancelled);
}

void AcceptEntered(HWND dialog, PasswordDialog& data) {
    uint32_t digest = 0;
    {
        EntryText text(dialog, kNewEdit);
        // A classic document's code page may not hold it; the read then
        // refuses it as a wrong password.
        EntryDigest(text, data.currentCodec, digest);
        if (data.typed)
            data.typed->Set(text.get(), text.Length());
    }
    Finish(dialog, data, digest);
}

// The new entries' refusal (mismatch before length), or null when they are
// acceptable; *digest then holds the new password's digest, and `typed`
// (when given) the password.
const char* CheckNewEntries(HWND dialog, const char* mismatch, const char* tooShort,
                            const PasswordDialog& data, uint32_t* digest) {
    EntryText first(dialog, kNewEdit);
    EntryText second(dialog, kVerifyEdit);
    if (strcmp(first.get(), second.get()) != 0)
        return mismatch;
    if (first.Characters() < kMinPasswordLength)
        return tooShort;
    if (!EntryDigest(first, data.newCodec, *digest))
        return NotClassicRefusal();
    if (data.typed)
        data.typed->Set(first.get(), first.Length());
    return nullptr;
}

void AcceptNew(HWND dialog, PasswordDialog& data) {
    uint32_t digest = 0;
    const char* refusal =
        CheckNewEntries(dialog, "\rThe passwords you entered do not match!\r\r",
                        "\rThe password you entered is too short!\rPasswords must be at least 4 "
                        "characters.\r\r",
                        data, &digest);
    if (refusal)
        return Refuse(dialog, data, refusal, "Document access canceled", "Please enter them again",
                      kNewEdit);
    ErrorBoxText(dialog, "Password Assigned", "%s",
                 "\rThe document access password has been\rassigned. Please remember this "
                 "password.\r\rYou will need it to access this document.");
    Finish(dialog, data, digest);
}

bool CurrentMatches(HWND dialog, const PasswordDialog& data) {
    EntryText current(dialog, kCurrentEdit);
    uint32_t digest = 0;
    return EntryDigest(current, data.currentCodec, digest) && digest == data.currentDigest;
}

void AcceptChange(HWND dialog, PasswordDialog& data) {
    const char* lastPhrase = "Document access password NOT changed";
    if (!CurrentMatches(dialog, data))
        return Refuse(dialog, data, "\rThe access password you entered is not correct!\r\r",
                      lastPhrase, "Please enter it again", kCurrentEdit);
    uint32_t digest = 0;
    const char* refusal =
        CheckNewEntries(dialog, "\rThe new passwords you entered do not match!\r\r",
                        "\rThe new password you entered is too short!\rPasswords must be at least "
                        "4 characters.\r\r",
                        data, &digest);
    if (refusal)
        return Refuse(dialog, data, refusal, lastPhrase, "Please enter them again", kCurrentEdit);
    ErrorBoxText(dialog, "New Password Assigned", "%s",
                 "\rThe document access password has been\rchanged. Please remember this "
                 "password.\r\rYou will need it to access this document.");
    Finish(dialog, data, digest);
}

BOOL InitPasswordDialog(HWND dialog, PasswordDialog* data) {
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(data));
    SendDlgItemMessageA(
        dialog, kIconControl, STM_SETICON,
        reinterpret_cast<WPARAM>(LoadIconA(App.instance, MAKEINTRESOURCEA(IDI_DOCUMENT))), 0);
    for (size_t i = 0; i < data->editCount; ++i) {
        SendDlgItemMessageA(dialog, data->edits[i], EM_LIMITTEXT, kEntryLimit, 0);
        SetDlgItemTextA(dialog, data->edits[i], "");
    }
    data->result = 0;
    data->failures = 0;
    PullBackGrownIcons(dialog, WindowDpi(dialog));
    WidenCutLabels(dialog, WindowDpi(dialog));
    SetTopMost(dialog, 1);
    return TRUE; // the dialog manager focuses the first entry
}

BOOL PasswordCommand(HWND dialog, int command) {
    auto* data = reinterpret_cast<PasswordDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    // Controls can send WM_COMMAND while the dialog is being created, before WM_INITDIALOG has
    // stored the record.
    if (!data)
        return FALSE;
    switch (command) {
    case IDOK: data->accept(dialog, *data); return TRUE;
    // Esc and the caption's close button arrive here as well, because the dialog manager turns
    // both into IDCANCEL.
    case IDCANCEL: Finish(dialog, *data, kPasswordCancelled); return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK PasswordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return InitPasswordDialog(dialog, reinterpret_cast<PasswordDialog*>(lParam));
    case WM_COMMAND: return PasswordCommand(dialog, LOWORD(wParam));
    }
    return FALSE;
}

int64_t RunPasswordDialog(HWND owner, PasswordDialog& data) {
    CloseSplash();
    const DialogHeader header = {kModalDialog, 0, 36, 24, 220, data.height, data.caption};
    TemplateBlock block = BuildDialogTemplate(header, data.items, data.itemCount);
    INT_PTR shown =
        block ? DialogBoxIndirectParamA(App.instance, block.Template(), owner, PasswordDialogProc,
                                        reinterpret_cast<LPARAM>(&data))
              : 0;
    if (shown == IDOK)
        return data.result;
    if (data.typed)
        data.typed->Clear();
    return kPasswordCancelled;
}

template <size_t ItemCount, size_t EditCount>
PasswordDialog Describe(const char* caption, int16_t height, const DialogItem (&items)[ItemCount],
                        const uint16_t (&edits)[EditCount], AcceptStep accept) {
    return PasswordDialog{caption, height, items, ItemCount, edits,   EditCount, accept,
                          0,       0,      0,     nullptr,   nullptr, nullptr};
}

} // namespace

int64_t AskAccessPassword(HWND owner, TypedPassword* typed, const TextCodec* codec) {
    PasswordDialog data =
        Describe("Document Access Password", 60, kAskItems, kAskEdits, AcceptEntered);
    data.typed = typed;
    data.currentCodec = codec;
    return RunPasswordDialog(owner, data);
}

int64_t SetAccessPassword(HWND owner, TypedPassword* typed, const TextCodec* codec) {
    PasswordDialog data =
        Describe("Set Document Access Password", 100, kSetItems, kSetEdits, AcceptNew);
    data.typed = typed;
    data.newCodec = codec;
    return RunPasswordDialog(owner, data);
}

int64_t ChangeAccessPassword(HWND owner, uint32_t currentDigest, TypedPassword* typed,
                             const TextCodec* currentCodec, const TextCodec* newCodec) {
    PasswordDialog data =
        Describe("Change Document Access Password", 130, kChangeItems, kChangeEdits, AcceptChange);
    data.currentDigest = currentDigest;
    data.typed = typed;
    data.currentCodec = currentCodec;
    data.newCodec = newCodec;
    return RunPasswordDialog(owner, data);
}
