#include "accounts/account_order.h"

#include "document/account_document.h"

#include <algorithm>
#include <vector>

int CompareFieldTexts(const char* a, const char* b, TextCollation collate) {
    bool aEmpty = a[0] == '\0';
    bool bEmpty = b[0] == '\0';
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty ? 0 : (aEmpty ? 1 : -1);
    return collate(a, b);
}

int CompareAccountName(const AccountRecord& a, const AccountRecord& b, TextCollation collate) {
    return CompareFieldTexts(a.accountName, b.accountName, collate);
}

int CompareLoginName(const AccountRecord& a, const AccountRecord& b, TextCollation collate) {
    return CompareFieldTexts(a.loginName, b.loginName, collate);
}

int ComparePassword(const AccountRecord& a, const AccountRecord& b, TextCollation collate) {
    return CompareFieldTexts(a.password, b.password, collate);
}

void SortRecords(AccountRecord* records, uint32_t count, int order, TextCollation collate) {
    using Comparison = int (*)(const AccountRecord&, const AccountRecord&, TextCollation);
    Comparison compare = order == kSortByAccountName ? CompareAccountName
                         : order == kSortByLoginName ? CompareLoginName
                                                     : ComparePassword;
    // The reader terminates every field, so the texts are safe to collate.
    // Sorting numbers and then moving each 1024-byte record once is much
    // cheaper than swapping whole records at every step.
    std::vector<uint32_t> sorted(count);
    for (uint32_t i = 0; i < count; ++i)
        sorted[i] = i;
    // A merge asks the collation least often (under Wine each lstrcmpA costs
    // about a microsecond): half the questions of a quicksort for a table in
    // order or in reverse, a sixth fewer for a shuffled one.
    std::stable_sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) {
        return compare(records[a], records[b], collate) < 0;
    });
    // Slot i takes record sorted[i]: follow each cycle of the permutation.
    for (uint32_t start = 0; start < count; ++start) {
        if (sorted[start] == start)
            continue;
        AccountRecord held = records[start];
        uint32_t slot = start;
        while (sorted[slot] != start) {
            uint32_t from = sorted[slot];
            records[slot] = records[from];
            sorted[slot] = slot;
            slot = from;
        }
        records[slot] = held;
        sorted[slot] = slot;
    }
}
