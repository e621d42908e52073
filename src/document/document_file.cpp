#include "document/document_file.h"

#include "document/access_password.h"
#include "document/account_document.h"
#include "document/document_base.h"
#include "document/document_merging.h"
#include "document/document_events.h"
#include "document/document_key.h"
#include "document/file_commands.h"
#include "document/key_cost_question.h"
#include "document/remembered_protection.h"
#include "document/store/document_store.h"
#include "document/store/record_fields.h"
#include "document/typed_password.h"
#include "document/win32_code_page_converter.h"
#include "document/store/platform/win32_file_operations.h"
#include "document/work_area.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "win/file_checks.h"
#include "win/text_ops.h"

#include <cstring>
#include <optional>

namespace {

constexpr unsigned kTitle = IDS_PRODUCT;

Win32FileOperations platformFiles;
FileOperations* documentFiles = &platformFiles;
Win32CodePageConverter codePages;

// The words a message names a field by.
const char* FieldTitle(AccountField field) {
    switch (field) {
    case AccountField::AccountName: return "account name";
    case AccountField::LoginName: return "login name";
    case AccountField::Password: return "password";
    case AccountField::WebSite: return "web site";
    case AccountField::Comments: break;
    }
    return "comments";
}

class WaitCursor {
  public:
    WaitCursor() : previous_(SetCursor(Shape())) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    // The system's shared cursor, loaded once: under Wine each load costs
    // 0.12 ms, a twentieth of reading a full document.
    static HCURSOR Shape() {
        static const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
        return wait;
    }
    HCURSOR previous_;
};

// The store's memory from the areas the window keeps for the whole run.
class KeptWorkMemory : public WorkMemory {
  public:
    unsigned char* Take(WorkUse use, size_t size) override {
        std::optional<WorkArea>& area = areas_[static_cast<int>(use)];
        area.reset();
        area.emplace(KindOf(use), size);
        return area->Bytes();
    }
    void Release(WorkUse use) override { areas_[static_cast<int>(use)].reset(); }

  private:
    static WorkAreaKind KindOf(WorkUse use) {
        switch (use) {
        case WorkUse::ReadStaging: return WorkAreaKind::ReadStaging;
        case WorkUse::WriteImage: return WorkAreaKind::WriteImage;
        default: return WorkAreaKind::WriteReadBack;
        }
    }
    std::optional<WorkArea> areas_[static_cast<int>(WorkUse::Count)];
};

// Access for a read: 0 to give up silently, else whether it is read only.
bool ChooseReadAccess(HWND owner, AccountDocument& document, const AppSettings& settings,
                      int* readOnly) {
    *readOnly = document.readOnly;
    if (*readOnly || FileWritable(document.fileName))
        return true;
    if (settings.readOnly ||
        QuestionBox(owner, 1, kTitle, kMsgOpenReadOnlyQuestion, document.fileName)) {
        *readOnly = 1;
        return true;
    }
    return false;
}

void RememberDisk(AccountDocument& document, const FileIdentity& identity) {
    document.diskIdentity = identity;
    BoundedCopy(document.diskPath, sizeof document.diskPath, document.fileName);
}

StoreFault KeyFault(KeyResult result, const char* path) {
    if (result != KeyResult::OutOfMemory)
        return StoreFault::Of(StoreFailure::CipherFailed, path);
    StoreFault fault = StoreFault::Of(StoreFailure::KeyNoMemory, path);
    fault.size = uint64_t{kDefaultKdfMemoryKiB} * 1024;
    return fault;
}

// The box of a store fault: its message and the arguments the message
// takes, texts first. A message of one text takes two numbers after it; of
// two texts, one number; of three texts, none.
struct FaultBox {
    unsigned message;
    std::string texts[3];
    int textCount;
    uint64_t numbers[2];
};

FaultBox Texts(unsigned message, std::string text, uint64_t number = 0, uint64_t number2 = 0) {
    return {message, {std::move(text), {}, {}}, 1, {number, number2}};
}

FaultBox Texts(unsigned message, std::string text, std::string text2, uint64_t number) {
    return {message, {std::move(text), std::move(text2), {}}, 2, {number, 0}};
}

FaultBox RefusedText(unsigned message, const StoreFault& fault) {
    return {message, {fault.path, FieldTitle(fault.problem.field), fault.account}, 3, {0, 0}};
}

// Every store fault's box, one row each.
FaultBox BoxOf(const StoreFault& fault) {
    const std::string& path = fault.path;
    switch (fault.kind) {
    case StoreFailure::None: return Texts(kMsgFileIOError, path);
    case StoreFailure::OpenFailed:
    case StoreFailure::Refused:
    case StoreFailure::TemporaryFailed: return Texts(kMsgFileOpenFailed, path, fault.code);
    case StoreFailure::StatusFailed: return Texts(kMsgFileInfoFailed, path, fault.code);
    case StoreFailure::RewindFailed: return Texts(kMsgFileRewindFailed, path, fault.code);
    case StoreFailure::CloseFailed: return Texts(kMsgFileCloseFailed, path, fault.code);
    case StoreFailure::NoMemory: return Texts(kMsgNoMemory, "Temporary Buffer", fault.size);
    case StoreFailure::KeyNoMemory: return Texts(kMsgNoMemory, "Key Derivation", fault.size);
    case StoreFailure::CipherFailed: return Texts(IDS_PROTECTED_FAILED, path);
    case StoreFailure::UnknownCodePage: return Texts(IDS_UNKNOWN_CODE_PAGE, path, fault.codePage);
    case StoreFailure::HeaderReadFailed:
    case StoreFailure::HeaderCut: return Texts(kMsgHeaderReadFailed, path, fault.code);
    case StoreFailure::NotADocument: return Texts(kMsgBadSignature, path, "Cofferly", 0);
    case StoreFailure::WrongPassword: return Texts(kMsgWrongPassword, path);
    case StoreFailure::TooManyRecords:
        return Texts(IDS_TOO_MANY_RECORDS, path, fault.records, kMaxRecords);
    case StoreFailure::LegacyReadOnly:
        return Texts(IDS_UNLOCK_LEGACY, path, kCurrentMajorVersion, kCurrentMinorVersion);
    case StoreFailure::FileTooShort:
        return Texts(IDS_FILE_TOO_SHORT, path, fault.size, fault.expected);
    case StoreFailure::RecordReadFailed:
        return Texts(kMsgRecordReadFailed, path, fault.record, fault.code);
    case StoreFailure::ProtectedReadFailed: return Texts(kMsgDataReadFailed, path, fault.code);
    case StoreFailure::ProtectedDamaged:
        return Texts(IDS_PROTECTED_DAMAGED, path, static_cast<uint64_t>(fault.detail));
    case StoreFailure::TextNotClassic: return RefusedText(IDS_TEXT_NOT_CLASSIC, fault);
    case StoreFailure::TextTooLong: return RefusedText(IDS_TEXT_TOO_LONG, fault);
    case StoreFailure::BackupFailed: return Texts(kMsgFileCreateFailed, fault.backup, fault.code);
    case StoreFailure::HeaderWriteFailed: return Texts(kMsgHeaderWriteFailed, path, fault.code);
    case StoreFailure::RecordWriteFailed:
        return Texts(kMsgRecordWriteFailed, path, fault.record, fault.code);
    case StoreFailure::FlushFailed: return Texts(kMsgFlushFailed, path, fault.code);
    case StoreFailure::ReadBackFailed: return Texts(kMsgDataReadFailed, path, fault.code);
    case StoreFailure::ReadBackDiffers: return Texts(kMsgDataWriteFailed, path, fault.code);
    // The message names the temporary file, then the document and the call
    // that failed.
    case StoreFailure::ReplaceFailed:
        return Texts(kMsgRenameFailed, fault.temporary, path + " (MoveFileEx)", fault.code);
    case StoreFailure::Locked: return Texts(kMsgFileOpenFailed, path, fault.code);
    }
    return Texts(kMsgFileIOError, path);
}

KeyResult DeriveNewKey(const DocumentKey& kept, const TypedPassword& typed, ProtectedKey& key) {
    WaitCursor wait;
    const KeyResult result =
        DeriveNewProtectedKey(typed.Bytes(), typed.Length(), kDefaultKdfParameters, kept.Random(),
                              kept.RandomContext(), key);
    WipeSpentStack();
    return result;
}

// A classic document opened before StrongProtection was turned on has no
// key yet: its password, asked once and checked as at its opening, gives
// one. False when the user cancels or the password is refused.
bool KeyForClassicDocument(HWND mainWindow, const AccountDocument& document,
                           const DocumentKey& kept, ProtectedKey& key) {
    TypedPassword typed;
    const TextCodec codec = DocumentTextCodec(document);
    const int64_t digest = AskAccessPassword(mainWindow, &typed, &codec);
    if (digest == kPasswordCancelled)
        return false;
    if (static_cast<uint32_t>(digest) != document.header.passwordDigest) {
        ErrorBox(mainWindow, kTitle, kMsgWrongPassword, document.fileName);
        return false;
    }
    return DeriveNewDocumentKey(mainWindow, document, kept, typed, key);
}

} // namespace

bool DeriveNewDocumentKey(HWND owner, const AccountDocument& document, const DocumentKey& kept,
                          TypedPassword& typed, ProtectedKey& key) {
    const KeyResult result = DeriveNewKey(kept, typed, key);
    typed.Clear();
    if (result == KeyResult::Ok)
        return true;
    ShowStoreFault(owner, KeyFault(result, document.fileName));
    return false;
}

TextCodec DocumentTextCodec(const AccountDocument& document) {
    return {document.textCodePage ? document.textCodePage : kCodePage1252, &codePages};
}

TextCodec LegacyTextCodec(const AppSettings& settings) {
    return {settings.legacyCodePage ? settings.legacyCodePage : kCodePage1252, &codePages};
}

FileOperations& DocumentFiles() {
    return *documentFiles;
}

void SetDocumentFiles(FileOperations* files) {
    documentFiles = files ? files : &platformFiles;
}

int ShowStoreFault(HWND owner, const StoreFault& fault) {
    // Every message takes its texts first; numbers it does not use are
    // passed all the same and ignored.
    const FaultBox box = BoxOf(fault);
    const unsigned number = static_cast<unsigned>(box.numbers[0]);
    const unsigned number2 = static_cast<unsigned>(box.numbers[1]);
    const char* text = box.texts[0].c_str();
    if (box.textCount == 3)
        return ErrorBox(owner, kTitle, box.message, text, box.texts[1].c_str(),
                        box.texts[2].c_str());
    if (box.textCount == 2)
        return ErrorBox(owner, kTitle, box.message, text, box.texts[1].c_str(), number);
    return ErrorBox(owner, kTitle, box.message, text, number, number2);
}

int ReadDocument(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                 const AppSettings& settings) {
    if (!FileExists(document.fileName))
        return ErrorBox(mainWindow, kTitle, kMsgFileNotFound, document.fileName);
    TypedPassword typed;
    int64_t digest = AskAccessPassword(mainWindow, &typed);
    if (digest == kPasswordCancelled)
        return 0;
    return ReadDocumentWithDigest(mainWindow, document, key, settings,
                                  static_cast<uint32_t>(digest), &typed);
}

int ReadDocumentWithDigest(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                           const AppSettings& settings, uint32_t digest, TypedPassword* typed) {
    const char* path = document.fileName;
    int readOnly;
    if (!ChooseReadAccess(mainWindow, document, settings, &readOnly))
        return 0;

    KdfParameters costly;
    if (!AgreeToKeyCost(mainWindow, DocumentFiles(), path, &costly))
        return 0;

    // Everything is read into a staging area first, and the key into a
    // fresh one, so that a failure leaves the open document untouched.
    KeptWorkMemory memory;
    ReadOutcome read;
    ProtectedKey opened;
    {
        WaitCursor wait;
        DerivingKeyBox deriving(mainWindow, path, costly.memoryKiB ? &costly : nullptr);
        ReadRequest request{path, digest, readOnly != 0};
        request.legacy = LegacyTextCodec(settings);
        if (typed) {
            request.password = typed->Bytes();
            request.passwordLength = typed->Length();
        }
        request.key = &opened;
        read = ReadDocumentFile(DocumentFiles(), memory, request);
        if (read.kind == DocumentKind::Protected)
            WipeSpentStack();
        // Keyed now, while the password is at hand, so that the next save
        // is protected and asks nothing. Without the key (no memory for it)
        // the document still opens, and its next save asks for the password.
        if (!read.fault && read.kind == DocumentKind::Classic && settings.strongProtection &&
            typed && typed->Given() && DeriveNewKey(key, *typed, opened) != KeyResult::Ok)
            opened.Clear();
        if (typed)
            typed->Clear();
    }
    // An earlier release's document becomes whatever its next save writes.
    const bool protect = opened.Valid();
    if (read.legacy && !QuestionBox(mainWindow, 1, kTitle, IDS_CONVERT_LEGACY, path,
                                    protect ? kProtectedMajorVersion : kCurrentMajorVersion,
                                    protect ? kProtectedMinorVersion : kCurrentMinorVersion))
        return 0;
    if (read.fault)
        return ShowStoreFault(mainWindow, read.fault);
    if (!AgreeToReadKind(mainWindow, path, read.kind, read.identity))
        return 0;

    // Success: take the staged document over.
    const DocumentHeader& header = read.header;
    const uint32_t previousCount = document.recordCount;
    DecodeStagedRecords(read, document.records);
    if (previousCount > header.recordCount)
        memset(document.records + header.recordCount, 0,
               (previousCount - header.recordCount) * sizeof(AccountRecord));
    document.header = header;
    document.selectedIndex = 0;
    document.recordCount = header.recordCount;
    document.sortOrder = kSortNone;
    document.loaded = 1;
    document.modified = read.legacy ? 1 : 0;
    document.readOnly = readOnly;
    document.autoSave = settings.autoSave;
    document.strongProtection = settings.strongProtection;
    // A classic document is written back in the code page it was read in,
    // so that its password's digest still opens it.
    document.textCodePage =
        read.kind == DocumentKind::Classic ? read.texts.codePage : kCodePage1252;
    if (opened.Valid())
        key.Keep(std::move(opened));
    else
        key.Clear();
    RememberDisk(document, read.identity);
    document.temporariesCleared = 0;
    OpenDocumentBase().Keep(document, key);
    NotifyDocumentChanged(mainWindow, document, DocumentChange::Opened);
    OfferConflictCopies(mainWindow, document, key);
    return 1;
}

int WriteDocument(HWND mainWindow, AccountDocument& document, DocumentKey& key,
                  DialogPositions& places, ProtectedKey* newKey) {
    FileOperations& files = DocumentFiles();
    ProtectedKey converted;
    if (!newKey && !key.Valid() && document.strongProtection) {
        if (!KeyForClassicDocument(mainWindow, document, key, converted))
            return 0;
        newKey = &converted;
    }
    WriteRequest request;
    request.path = document.fileName;
    request.digest = document.header.passwordDigest;
    request.previous = document.header;
    request.records = document.records;
    request.count = document.recordCount;
    request.key = newKey ? newKey : key.Key();
    request.classic = DocumentTextCodec(document);
    request.random = key.Random();
    request.randomContext = key.RandomContext();
    // What was remembered of one file says nothing of another; the save
    // dialog has asked before another is replaced.
    const bool sameFile = lstrcmpiA(document.diskPath, document.fileName) == 0;
    if (sameFile)
        request.expected = document.diskIdentity;
    request.sweepTemporaries = !sameFile || !document.temporariesCleared;
    // Someone else's change is seen by the write before anything is
    // written, backup included, in the one read the backup needs; held
    // without sharing from then on, the file cannot change again unseen
    // before it is replaced.
    bool changed = false;
    MergedCopy merged;
    for (;;) {
        FileIdentity now = {};
        if (changed) {
            switch (AskChangedOutside(mainWindow, document)) {
            case ChangedOutsideAnswer::Merge:
                if (!MergeDiskCopy(mainWindow, document, key, merged))
                    return 0;
                // The merged document, over the file as the merge read it.
                request.digest = document.header.passwordDigest;
                request.previous = document.header;
                request.count = document.recordCount;
                request.classic = DocumentTextCodec(document);
                request.expected = merged.identity;
                if (merged.key.Valid()) {
                    newKey = &merged.key;
                    request.key = newKey;
                }
                changed = false;
                continue;
            case ChangedOutsideAnswer::Overwrite: break;
            case ChangedOutsideAnswer::SaveAs:
                return SaveDocumentAs(mainWindow, document, key, places);
            case ChangedOutsideAnswer::Cancel: return 0;
            }
            // What the user agreed to overwrite, as it is now.
            CompareWithDisk(files, request.path, request.expected, now);
            request.expected = now;
            changed = false;
        }
        WriteOutcome written;
        {
            WaitCursor wait;
            KeptWorkMemory memory;
            written = WriteDocumentFile(files, memory, request);
        }
        if (written.changedOutside) {
            changed = true; // asked, and again when changed since the answer
            continue;
        }
        // A text a classic document cannot keep: saved protected instead,
        // or not at all, the document staying open and changed.
        if (written.fault.kind == StoreFailure::TextNotClassic && !request.key) {
            if (!QuestionBox(mainWindow, 1, kTitle, IDS_TEXT_NOT_CLASSIC, document.fileName,
                             FieldTitle(written.fault.problem.field),
                             written.fault.account.c_str()) ||
                !KeyForClassicDocument(mainWindow, document, key, converted))
                return 0;
            newKey = &converted;
            request.key = newKey;
            continue;
        }
        if (written.fault) {
            document.temporariesCleared = 0;
            return ShowStoreFault(mainWindow, written.fault);
        }
        RememberDisk(document, written.identity);
        document.temporariesCleared = 1;
        document.header = written.header;
        if (request.key)
            RememberProtected(document.fileName, written.identity);
        OpenDocumentBase().Keep(document, key);
        break;
    }
    if (newKey)
        key.Keep(std::move(*newKey));
    document.modified = 0;
    document.loaded = 1;
    document.readOnly = 0;
    NotifyDocumentChanged(mainWindow, document, DocumentChange::Saved);
    return 1;
}

namespace {

OtherCopyRead ReadCopyWith(const AccountDocument& document, const char* path, uint32_t digest,
                           const ProtectedKey* opening, TypedPassword* typed, OtherCopy& copy,
                           StoreFault& fault) {
    KeptWorkMemory memory;
    ReadRequest request{path, digest, true};
    request.legacy = DocumentTextCodec(document);
    request.knownKey = opening;
    if (typed) {
        request.password = typed->Bytes();
        request.passwordLength = typed->Length();
        request.key = &copy.key;
    }
    ReadOutcome read;
    {
        WaitCursor wait;
        read = ReadDocumentFile(DocumentFiles(), memory, request);
        if (read.kind == DocumentKind::Protected && typed)
            WipeSpentStack();
    }
    fault = read.fault;
    if (fault)
        return OtherCopyRead::Refused;
    const uint32_t count = read.header.recordCount;
    copy.block = GlobalBlock::Allocate((count ? count : 1) * sizeof(AccountRecord),
                                       GlobalBlock::Contents::Secret);
    if (!copy.block) {
        fault = StoreFault::Of(StoreFailure::NoMemory, path);
        fault.size = count * sizeof(AccountRecord);
        return OtherCopyRead::Refused;
    }
    DecodeStagedRecords(read, reinterpret_cast<AccountRecord*>(copy.block.Bytes()));
    copy.count = count;
    copy.header = read.header;
    copy.kind = read.kind;
    copy.textCodePage = read.kind == DocumentKind::Classic ? read.texts.codePage : kCodePage1252;
    copy.identity = read.identity;
    return OtherCopyRead::Read;
}

} // namespace

OtherCopyRead ReadOtherCopy(HWND owner, const AccountDocument& document, const DocumentKey& key,
                            const char* path, bool ask, bool report, OtherCopy& copy) {
    StoreFault fault;
    OtherCopyRead result = ReadCopyWith(document, path, document.header.passwordDigest, key.Key(),
                                        nullptr, copy, fault);
    // A classic copy is opened by the digest alone; a protected one needs
    // the kept key, or else its password.
    if (result == OtherCopyRead::Refused && fault.kind == StoreFailure::WrongPassword && ask) {
        TypedPassword typed;
        const TextCodec codec = DocumentTextCodec(document);
        const int64_t digest = AskAccessPassword(owner, &typed, &codec);
        if (digest == kPasswordCancelled)
            return OtherCopyRead::Cancelled;
        result = ReadCopyWith(document, path, static_cast<uint32_t>(digest), nullptr, &typed, copy,
                              fault);
        copy.otherPassword = result == OtherCopyRead::Read &&
                             copy.header.passwordDigest != document.header.passwordDigest;
        // A classic copy under a new password, merged into a protected
        // document: the merged document is keyed by that password.
        if (result == OtherCopyRead::Read && copy.otherPassword && !copy.key.Valid() &&
            key.Valid() && !DeriveNewDocumentKey(owner, document, key, typed, copy.key))
            return OtherCopyRead::Refused;
        typed.Clear();
    }
    if (result == OtherCopyRead::Refused && report && fault.kind != StoreFailure::None)
        ShowStoreFault(owner, fault);
    return result;
}
