// The "File Modified" question: Yes, No and Cancel in the box template.
#include "document/account_document.h"
#include "document/file_commands.h"
#include "document/three_answer_box.h"
#include "resources/resource_ids.h"
#include "ui/box_dialog.h"
#include "ui/strings.h"
#include "win/text_ops.h"

SaveAnswer AskSaveChanges(HWND owner, const AccountDocument& document) {
    char text[kBoxTextSize];
    BoundedFormat(text, sizeof text,
                  "File: '%s'\r\rThis document has been modified or edited.\r"
                  "Do you want to save the changes before closing?",
                  document.fileName);
    // A box that cannot be shown keeps the document: the caller stops.
    switch (AskThreeAnswers(owner, {IDI_DOCUMENT, "File Modified", text, IDYES, 0},
                            {nullptr, nullptr, false})) {
    case IDYES: return SaveAnswer::Yes;
    case IDNO: return SaveAnswer::No;
    default: return SaveAnswer::Cancel;
    }
}
