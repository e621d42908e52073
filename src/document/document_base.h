// The open document as last read or written: the base both copies started
// from when another device writes the file meanwhile, for a merge that
// tells a change from an account that was never there. It lives in secret
// memory, masked so that no plain copy of a record lies beside the open
// document's, and is wiped whenever the records are.
#pragma once
#include "win/handles.h"

#include <cstddef>
#include <cstdint>

struct AccountDocument;
struct AccountRecord;
class DocumentKey;

class DocumentBase {
  public:
    // The records' texts as they now are, masked by a pad from the key's
    // random source; an empty base when there is no memory.
    void Keep(const AccountDocument& document, const DocumentKey& key);
    void Wipe();
    bool Known() const { return known_; }
    uint32_t Count() const { return count_; }
    // The records in the clear, into `out` (room for Count()).
    void Unmask(AccountRecord* out) const;

  private:
    GlobalBlock block_;
    size_t used_ = 0; // bytes of the block the base takes
    uint32_t count_ = 0;
    uint64_t seed_ = 0;
    bool known_ = false;
};

// The base of the process's one document.
DocumentBase& OpenDocumentBase();
