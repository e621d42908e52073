/*
 * Merges a second copy of the document into the open one, either the file on disk or the conflict
 * copies found beside it. Both entry points run through one routine, which reads the copy, merges
 * into a block of its own and overwrites the live records only once the merge has succeeded. The
 * disk route supplies the last known state as a base when there is one, and leaves saving to its
 * caller. The conflict route has no base, and it must save each result before it renames the copy
 * that went into it.
 */
#include "document/document_merging.h"

#include "document/account_document.h"
#include "document/document_base.h"
#include "document/document_events.h"
#include "document/document_file.h"
#include "document/document_key.h"
#include "document/store/conflict_copies.h"
#include "document/store/document_merge.h"
#include "document/store/record_fields.h"
#include "resources/resource_ids.h"
#include "settings/app_settings.h"
#include "ui/box_dialog.h"
#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "ui/strings.h"
#include "win/file_paths.h"
#include "win/text_ops.h"
#include "win/handles.h"

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr unsigned kTitle = IDS_PRODUCT;

std::string Fetched(unsigned number) {
    char text[kStringBufferSize] = "";
    GetString(text, number);
    return text;
}

// Names in quotes, one after another, as long as the box has room.
std::string QuotedNames(const std::vector<std::string>& names, const char* separator) {
    std::string text;
    for (const std::string& name : names) {
        // Names may fill at most half of the box text, which leaves room for the message around
        // them; the first name that would pass that ends the list with "...".
        if (text.size() + name.size() > kBoxTextSize / 2) {
            text += separator;
            text += "...";
            break;
        }
        text += text.empty() ? "" : separator;
        text += "\"" + name + "\"";
    }
    return text;
}

// A message's text formatted into kBoxTextSize characters; empty when the
// message cannot be fetched.
void MessageText(char* text, unsigned number, ...) {
    va_list arguments;
    va_start(arguments, number);
    if (!FormatBoxText(text, number, arguments))
        text[0] = '\0';
    va_end(arguments);
}

// The sentence about accounts kept twice and the one about the password are prepared first and
// passed to the summary as strings. Each is empty when it doesn't apply, so one message serves
// every outcome.
void ShowSummary(HWND owner, const char* document, const char* other, const MergeSummary& summary,
                 bool newerPassword) {
    char kept[kBoxTextSize] = "";
    if (summary.keptTwice)
        MessageText(kept, IDS_MERGE_KEPT_TWICE, QuotedNames(summary.keptTwiceNames, ", ").c_str());
    const std::string password = newerPassword ? Fetched(IDS_MERGE_NEWER_PASSWORD) : "";
    char title[kStringBufferSize];
    char text[kBoxTextSize];
    // Without a title no box appears, but the merge stands, because the document was changed
    // before this call.
    if (!GetString(title, kTitle))
        return;
    MessageText(text, IDS_MERGE_SUMMARY, document, other, summary.added, summary.changed,
                summary.removed, summary.keptTwice, kept, password.c_str());
    RunBox(owner, 1, OkBoxProc, {IDI_DOCUMENT, title, text, IDOK, IDS_MERGE_SUMMARY});
}

// Merges the copy at `path` into the document; the summary is shown.
bool MergeCopy(HWND owner, AccountDocument& document, const DocumentKey& key, const char* path,
               const MergeSide* base, MergedCopy& merged) {
    OtherCopy copy;
    if (ReadOtherCopy(owner, document, key, path, true, true, copy) != OtherCopyRead::Read)
        return false;
    // A protected side makes the result protected.
    const bool protect = key.Valid() || copy.key.Valid() || copy.kind == DocumentKind::Protected;
    // The name limit follows the format the result will be saved in, not the one the document has
    // now: a classic document merged with a protected copy gets the wide limit.
    const NameRoom room = protect ? NameRoom{WideFieldLimit(AccountField::AccountName), false}
                                  : NameRoom{ClassicFieldLimit(AccountField::AccountName), true};
    // The merge reads document.records while it writes, so its result needs separate memory. The
    // block has room for kMaxRecords whatever the two sides hold.
    GlobalBlock result =
        GlobalBlock::Allocate(kMaxRecords * sizeof(AccountRecord), GlobalBlock::Contents::Secret);
    if (!result) {
        ErrorBox(owner, kTitle, kMsgNoMemory, "Merge",
                 static_cast<unsigned>(kMaxRecords * sizeof(AccountRecord)));
        return false;
    }
    auto* records = reinterpret_cast<AccountRecord*>(result.Bytes());
    const MergeOutcome outcome = MergeDocuments(base, {document.records, document.recordCount},
                                                {copy.Records(), copy.count}, room, records);
    // Up to here the document has not been touched, so returning leaves it as it was.
    if (outcome.fault == MergeFault::TooManyAccounts) {
        ErrorBox(owner, kTitle, IDS_MERGE_TOO_MANY, document.fileName, path, outcome.count,
                 kMaxRecords);
        return false;
    }
    // The old count is needed after the copy to find leftover records. If 10 accounts become 8,
    // the records at 8 and 9 still hold old account data and are wiped.
    const uint32_t previous = document.recordCount;
    memcpy(document.records, records, outcome.count * sizeof(AccountRecord));
    if (previous > outcome.count)
        WipeMemory(document.records + outcome.count,
                   (previous - outcome.count) * sizeof(AccountRecord));
    document.recordCount = outcome.count;
    // Positions from before the merge no longer refer to the same accounts, so the selection
    // returns to the first record and the list counts as unsorted.
    document.selectedIndex = 0;
    document.sortOrder = kSortNone;
    document.modified = 1;
    // The copy was opened with a different password, so the document takes over that password's
    // digest, together with the code page the copy was read in. The summary tells the user about
    // it.
    if (copy.otherPassword) {
        document.header.passwordDigest = copy.header.passwordDigest;
        document.textCodePage = copy.textCodePage;
    }
    merged.identity = copy.identity;
    // Handed over rather than put into the document's kept key, which is const here: the save that
    // follows passes it on as its new key.
    if (copy.key.Valid())
        merged.key = std::move(copy.key);
    // Sent before the summary, so that listeners already know the new records while the box is
    // open.
    NotifyDocumentChanged(owner, document, DocumentChange::Opened);
    ShowSummary(owner, document.fileName, path, outcome.summary, copy.otherPassword);
    return true;
}

// Takes a folder that ends in its separator, since the pattern is made by appending "*". The list
// is complete before the caller renames anything, so renaming cannot disturb the search. A failed
// search gives an empty list.
std::vector<std::string> FolderFileNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// The size passed in counts the terminating zero, hence the extra character in the buffer. A
// failure gives an empty name.
std::string ComputerName() {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = "";
    DWORD size = sizeof name;
    return GetComputerNameA(name, &size) ? name : "";
}

} // namespace

bool MergeDiskCopy(HWND owner, AccountDocument& document, const DocumentKey& key,
                   MergedCopy& merged) {
    const DocumentBase& base = OpenDocumentBase();
    // Without a known base the merge gets a null pointer, which is not the same as a known base
    // with no records: that one is passed as a side with a count of 0.
    if (!base.Known())
        return MergeCopy(owner, document, key, document.fileName, nullptr, merged);
    // An empty base still asks for room for one record, so the request is never for zero bytes.
    GlobalBlock clear = GlobalBlock::Allocate(
        (base.Count() ? base.Count() : 1) * sizeof(AccountRecord), GlobalBlock::Contents::Secret);
    if (!clear) {
        ErrorBox(owner, kTitle, kMsgNoMemory, "Merge",
                 static_cast<unsigned>(base.Count() * sizeof(AccountRecord)));
        return false;
    }
    auto* records = reinterpret_cast<AccountRecord*>(clear.Bytes());
    // The base is kept masked and is made readable only in this block, which has to live until
    // MergeCopy returns because the side below points into it.
    base.Unmask(records);
    const MergeSide side{records, base.Count()};
    return MergeCopy(owner, document, key, document.fileName, &side, merged);
}

void OfferConflictCopies(HWND owner, AccountDocument& document, DocumentKey& key) {
    // Each merge is followed by a save, so a document that is read-only or not loaded is left
    // alone.
    if (!document.loaded || document.readOnly)
        return;
    // Copied because a save can turn into a save under another name and change document.fileName,
    // while the conflict copies stay in the original folder.
    const std::string path = document.fileName;
    const std::string folder = PathFolder(path, kAnySeparator);
    const std::vector<ConflictCopy> copies = FindConflictCopies(
        PathFileName(path, kAnySeparator), FolderFileNames(folder), ComputerName());
    if (copies.empty())
        return;
    std::vector<std::string> names;
    for (const ConflictCopy& copy : copies)
        names.push_back(copy.name);
    if (!QuestionBox(owner, 1, kTitle, IDS_CONFLICT_COPIES, path.c_str(),
                     static_cast<unsigned>(copies.size()), QuotedNames(names, "\r").c_str()))
        return;
    DialogPositions places = {};
    // The copies go in one at a time, so each merge starts from the result of the one before. The
    // first failed or cancelled merge or save ends the loop. That copy keeps its name, as do those
    // after it, and after a failed save the merged records stay in memory marked as modified.
    for (const std::string& name : names) {
        const std::string copyPath = folder + name;
        MergedCopy merged;
        if (!MergeCopy(owner, document, key, copyPath.c_str(), nullptr, merged) ||
            !WriteDocument(owner, document, key, places,
                           merged.key.Valid() ? &merged.key : nullptr))
            return;
        // Renamed only after the merged document has been written, so the copy keeps its name
        // until its accounts are in the file. MoveFileA does not replace an existing file; a
        // failure is shown and the loop goes on with the next copy.
        const std::string aside = folder + MergedCopyName(name);
        if (!MoveFileA(copyPath.c_str(), aside.c_str()))
            ErrorBox(owner, kTitle, IDS_COPY_NOT_RENAMED, copyPath.c_str(), aside.c_str(),
                     static_cast<unsigned>(GetLastError()));
    }
}
