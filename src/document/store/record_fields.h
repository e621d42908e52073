// The five text fields of an account: one table of their names and of
// where each lies, and how wide it is, in memory, in a classic record and
// in a protected record of version 4.1.
#pragma once
#include "document/account_document.h"

#include <cstddef>
#include <string_view>

enum class AccountField { AccountName, LoginName, Password, WebSite, Comments };
constexpr size_t kAccountFieldCount = 5;

struct FieldPlace {
    size_t offset;
    size_t width; // bytes, the terminating zero included
};

struct FieldLayout {
    AccountField field;
    const char* name; // as exports, imports and messages name it
    FieldPlace memory;
    FieldPlace classic;
    FieldPlace wide; // version 4.1 of the protected format
};

// Version 4.1 of the protected format: records of 2048 bytes.
constexpr size_t kWideRecordSize = 2048;

inline constexpr FieldLayout kFieldLayouts[kAccountFieldCount] = {
    {AccountField::AccountName,
     "AccountName",
     {offsetof(AccountRecord, accountName), sizeof(AccountRecord::accountName)},
     {offsetof(ClassicAccountRecord, accountName), sizeof(ClassicAccountRecord::accountName)},
     {0, 128}},
    {AccountField::LoginName,
     "LoginName",
     {offsetof(AccountRecord, loginName), sizeof(AccountRecord::loginName)},
     {offsetof(ClassicAccountRecord, loginName), sizeof(ClassicAccountRecord::loginName)},
     {128, 128}},
    {AccountField::Password,
     "Password",
     {offsetof(AccountRecord, password), sizeof(AccountRecord::password)},
     {offsetof(ClassicAccountRecord, password), sizeof(ClassicAccountRecord::password)},
     {256, 256}},
    {AccountField::WebSite,
     "WebSite",
     {offsetof(AccountRecord, webSite), sizeof(AccountRecord::webSite)},
     {offsetof(ClassicAccountRecord, webSite), sizeof(ClassicAccountRecord::webSite)},
     {512, 512}},
    {AccountField::Comments,
     "Comments",
     {offsetof(AccountRecord, comments), sizeof(AccountRecord::comments)},
     {offsetof(ClassicAccountRecord, comments), sizeof(ClassicAccountRecord::comments)},
     {1024, 1024}},
};

// Room in memory for the text of any field.
constexpr size_t WidestMemoryField() {
    size_t widest = 0;
    for (const FieldLayout& layout : kFieldLayouts)
        widest = layout.memory.width > widest ? layout.memory.width : widest;
    return widest;
}

const FieldLayout& LayoutOf(AccountField field);
const char* FieldName(AccountField field);

char* FieldBytes(AccountRecord& record, AccountField field);
const char* FieldBytes(const AccountRecord& record, AccountField field);
// The field's text, up to its zero (or its end, in a damaged record).
std::string_view FieldText(const AccountRecord& record, AccountField field);

// The most a field can take in a document of each kind, not counting the
// zero: characters of the code page for a classic document, bytes of UTF-8
// for a protected one, as each record counts them.
size_t ClassicFieldLimit(AccountField field);
size_t WideFieldLimit(AccountField field);
