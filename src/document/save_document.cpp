// Save, Save As, File Password and Read Only: the commands that change how
// the open document stands on disk.
#include "document/access_password.h"
#include "document/account_document.h"
#include "document/document_events.h"
#include "document/document_file.h"
#include "document/document_key.h"
#include "document/failed_command.h"
#include "document/file_commands.h"
#include "document/file_dialogs.h"
#include "document/store/text_encoding.h"
#include "document/typed_password.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "win/file_checks.h"
#include "win/text_ops.h"

namespace {

constexpr unsigned kTitle = IDS_PRODUCT;

// A command can arrive without the menu (another program, a stale
// accelerator): the document must be in a state the command is offered in.
bool Refused(bool offered) {
    if (!offered)
        WarningBeep();
    return !offered;
}

// A document under a new password is protected when it is protected
// already or StrongProtection is on.
bool BecomesProtected(const AccountDocument& document, const DocumentKey& key) {
    return key.Valid() || document.strongProtection;
}

// Writes the document under the password just given: protected with a new
// key when it becomes protected.
int WriteWithNewPassword(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                         DialogPositions& places, TypedPassword& typed) {
    if (!BecomesProtected(document, key)) {
        typed.Clear();
        return WriteDocument(mainWindow, document, key, places);
    }
    ProtectedKey fresh;
    if (!DeriveNewDocumentKey(mainWindow, document, key, typed, fresh))
        return 0;
    return WriteDocument(mainWindow, document, key, places, &fresh);
}

} // namespace

int SaveDocument(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                 DialogPositions& places) {
    if (Refused(document.loaded && !document.readOnly && document.modified))
        return 0;
    return WriteDocument(mainWindow, document, key, places);
}

int SaveDocumentAs(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                   DialogPositions& places) {
    UndoUnlessDone undo(document, kPartName | kPartDigest | kPartCodePage);
    if (AskSaveFileName(mainWindow, document.fileName, IDS_FILE_FILTER, IDS_SAVE_AS_CAPTION,
                        IDS_EXTENSION, places.putFileDialog)) {
        // A new file with a new password: a classic one is written in code
        // page 1252, whatever its old file was written in.
        document.textCodePage = kCodePage1252;
        const TextCodec classic = DocumentTextCodec(document);
        TypedPassword typed;
        const int64_t digest = SetAccessPassword(
            mainWindow, &typed, BecomesProtected(document, key) ? nullptr : &classic);
        if (digest != kPasswordCancelled) {
            document.header.passwordDigest = static_cast<uint32_t>(digest);
            if (WriteWithNewPassword(mainWindow, document, key, places, typed))
                return undo.Done();
        }
    }
    return 0;
}

int ChangeFilePassword(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                       DialogPositions& places) {
    if (Refused(document.loaded && !document.readOnly && !document.modified))
        return 0;
    const uint32_t previousDigest = document.header.passwordDigest;
    UndoUnlessDone undo(document, kPartDigest | kPartCodePage);
    const TextCodec current = DocumentTextCodec(document);
    const TextCodec fresh{kCodePage1252, current.converter};
    TypedPassword typed;
    const int64_t digest =
        ChangeAccessPassword(mainWindow, previousDigest, &typed, key.Valid() ? nullptr : &current,
                             BecomesProtected(document, key) ? nullptr : &fresh);
    if (digest == kPasswordCancelled)
        return 0;
    // The new password's digest is of code page 1252, and so the texts.
    document.header.passwordDigest = static_cast<uint32_t>(digest);
    document.textCodePage = kCodePage1252;
    if (WriteWithNewPassword(mainWindow, document, key, places, typed))
        return undo.Done();
    return 0;
}

int ToggleReadOnly(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                   DialogPositions& places) {
    if (Refused(document.loaded) || !SaveIfModified(mainWindow, document, key, places))
        return 0;
    if (!document.readOnly) {
        document.readOnly = 1;
    } else if (FileWritable(document.fileName)) {
        document.readOnly = 0;
    } else {
        return ErrorBox(mainWindow, kTitle, kMsgFileWriteProtected, document.fileName);
    }
    NotifyDocumentChanged(mainWindow, document, DocumentChange::Saved);
    return 1;
}
