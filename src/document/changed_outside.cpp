// The question before a save would overwrite another program's change of
// the document: merge the two, overwrite, save under another name, or
// cancel.
#include "document/account_document.h"
#include "document/file_commands.h"
#include "document/three_answer_box.h"
#include "resources/resource_ids.h"
#include "ui/box_dialog.h"
#include "ui/strings.h"

ChangedOutsideAnswer AskChangedOutside(HWND owner, const AccountDocument& document) {
    char title[kStringBufferSize];
    char text[kFormatBufferSize];
    if (!GetString(title, IDS_PRODUCT) ||
        !FormatString(text, IDS_CHANGED_OUTSIDE, document.fileName))
        return ChangedOutsideAnswer::Cancel;
    // A box that cannot be shown answers Cancel: nothing is overwritten.
    switch (AskThreeAnswers(owner, {IDI_DOCUMENT, title, text, IDCANCEL, IDS_CHANGED_OUTSIDE},
                            {"&Overwrite", "Save &As...", false, "&Merge"})) {
    case kLeadingAnswer: return ChangedOutsideAnswer::Merge;
    case IDYES: return ChangedOutsideAnswer::Overwrite;
    case IDNO: return ChangedOutsideAnswer::SaveAs;
    default: return ChangedOutsideAnswer::Cancel;
    }
}
