#include "accounts/account_order.h"

#include "document/account_document.h"

#include <algorithm>

int CompareFieldTexts(const char* a, const char* b, TextCollation collate) {
    bool aEmpty = a[0] == '\0';
    bool bEmpty = b[0] == '\0';
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty ? 0 : (aEmpty ? 1 : -1);
    return collate(a, b);
}

int CompareAccountName(const AccountRecord& a, const AccountRecord& b, TextCollation collate) {
    return CompareFieldTexts(a.AccountName, b.AccountName, collate);
}

int CompareLoginName(const AccountRecord& a, const AccountRecord& b, TextCollation collate) {
    return CompareFieldTexts(a.LoginName, b.LoginName, collate);
}

int ComparePassword(const AccountRecord& a, const AccountRecord& b, TextCollation collate) {
    return CompareFieldTexts(a.Password, b.Password, collate);
}

void SortRecords(AccountRecord* records, uint32_t count, int order, TextCollation collate) {
    using Comparison = int (*)(const AccountRecord&, const AccountRecord&, TextCollation);
    Comparison compare = order == kSortByAccountName ? CompareAccountName
                         : order == kSortByLoginName ? CompareLoginName
                                                     : ComparePassword;
    // The reader terminates every field, so the texts are safe to collate.
    std::sort(records, records + count, [&](const AccountRecord& a, const AccountRecord& b) {
        return compare(a, b, collate) < 0;
    });
}
