// The open document as last read or written: the base both copies started
// from when another device writes the file meanwhile, for a merge that
// tells a change from an account that was never there. It lives in secret
// memory and is wiped whenever the records are.
#pragma once
#include "document/store/document_merge.h"
#include "win/handles.h"

#include <cstdint>

struct AccountDocument;

class DocumentBase {
  public:
    // The records as they now are; an empty base when there is no memory.
    void Keep(const AccountDocument& document);
    void Wipe();
    bool Known() const { return known_; }
    MergeSide Side() const;

  private:
    GlobalBlock block_;
    uint32_t count_ = 0;
    bool known_ = false;
};

// The base of the process's one document.
DocumentBase& OpenDocumentBase();
