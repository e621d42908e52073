// The five text fields of an account by number, with the names that exports
// and imports use for them.
#pragma once
#include "document/account_document.h"

#include <cstddef>
#include <string_view>

enum class AccountField { AccountName, LoginName, Password, WebSite, Comments };
constexpr size_t kAccountFieldCount = 5;

struct FieldView {
    char* text;
    size_t width; // bytes including the terminating zero
};

FieldView FieldOf(AccountRecord& record, AccountField field);
std::string_view FieldText(const AccountRecord& record, AccountField field);
const char* FieldName(AccountField field);
