// The three orders of the account table, numbered by SortOrderNumber
// (document/account_document.h). The text comparison is a parameter so that
// the rules build without the platform; the program passes lstrcmpA.
#pragma once
#include <cstdint>

struct AccountRecord;

using TextCollation = int (*)(const char* a, const char* b);

// Empty texts after all others; two empty texts equal; otherwise collate.
int CompareFieldTexts(const char* a, const char* b, TextCollation collate);

int CompareAccountName(const AccountRecord& a, const AccountRecord& b, TextCollation collate);
int CompareLoginName(const AccountRecord& a, const AccountRecord& b, TextCollation collate);
int ComparePassword(const AccountRecord& a, const AccountRecord& b, TextCollation collate);

// Sorts count records in place by order 1 or 2, any other order by
// password. Records that compare equal keep their order, though callers may
// not count on it.
void SortRecords(AccountRecord* records, uint32_t count, int order, TextCollation collate);
