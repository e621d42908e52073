// A failed file command leaves the document's name, password digest,
// read-only mark and code page as they were: each command names the parts
// it changes on its way, and they are put back unless it succeeds.
#pragma once
#include "document/account_document.h"
#include "win/text_ops.h"

enum DocumentPart : unsigned {
    kPartName = 1,
    kPartDigest = 2,
    kPartReadOnly = 4,
    kPartCodePage = 8,
};

class UndoUnlessDone {
  public:
    UndoUnlessDone(AccountDocument& document, unsigned parts)
        : document_(document), parts_(parts), digest_(document.header.passwordDigest),
          readOnly_(document.readOnly), codePage_(document.textCodePage) {
        BoundedCopy(name_, sizeof name_, document.fileName);
    }
    ~UndoUnlessDone() {
        if (done_)
            return;
        if (parts_ & kPartName)
            BoundedCopy(document_.fileName, sizeof document_.fileName, name_);
        if (parts_ & kPartDigest)
            document_.header.passwordDigest = digest_;
        if (parts_ & kPartReadOnly)
            document_.readOnly = readOnly_;
        if (parts_ & kPartCodePage)
            document_.textCodePage = codePage_;
    }
    UndoUnlessDone(const UndoUnlessDone&) = delete;
    UndoUnlessDone& operator=(const UndoUnlessDone&) = delete;
    // The command succeeded: what it changed stays. Returns 1, its result.
    int Done() {
        done_ = true;
        return 1;
    }

  private:
    AccountDocument& document_;
    unsigned parts_;
    char name_[kFileNameSize];
    uint32_t digest_;
    int32_t readOnly_;
    uint32_t codePage_;
    bool done_ = false;
};
