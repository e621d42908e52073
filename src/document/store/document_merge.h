// Two changed copies of one document made one, with nothing lost: with the
// base both started from (a three-way merge, as when another device saved
// the file while it was open here), or without one (a sync tool's conflict
// copy), when every account of either side is kept.
#pragma once
#include "document/account_document.h"

#include <cstdint>
#include <string>
#include <vector>

struct MergeSide {
    const AccountRecord* records = nullptr;
    uint32_t count = 0;
};

// How long an account name may grow when a second copy is named: bytes of
// UTF-8 in a protected document, characters in a classic one.
struct NameRoom {
    size_t limit = 0;
    bool countedInCharacters = false;
};

struct MergeSummary {
    uint32_t added = 0;                      // brought in from the other side
    uint32_t changed = 0;                    // taken from the other side over this one
    uint32_t removed = 0;                    // removed on the other side, unchanged here
    uint32_t keptTwice = 0;                  // changed on both sides differently
    std::vector<std::string> keptTwiceNames; // the other side's copies, as renamed
};

enum class MergeFault { None, TooManyAccounts };

struct MergeOutcome {
    MergeFault fault = MergeFault::None;
    uint32_t count = 0; // accounts in the result
    MergeSummary summary;
};

// Merges `theirs` into `ours` (the side being saved, whose table order the
// result keeps, followed by the other side's new accounts in their order).
// `base` may be null. `out` has room for kMaxRecords and may not overlap a
// side; a result of more than kMaxRecords accounts is refused and `out` is
// left as it was.
MergeOutcome MergeDocuments(const MergeSide* base, const MergeSide& ours, const MergeSide& theirs,
                            const NameRoom& room, AccountRecord* out);

// The five texts of two accounts are the same (what follows a text's zero
// does not count).
bool SameAccount(const AccountRecord& a, const AccountRecord& b);
