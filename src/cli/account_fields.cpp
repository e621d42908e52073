/*
 * Turns a field number into the place and size of its text inside an AccountRecord, so that one
 * loop can serve several fields. Reading and writing share the same lookup.
 */
#include "cli/account_fields.h"

#include <cstring>

FieldView FieldOf(AccountRecord& record, AccountField field) {
    switch (field) {
    case AccountField::AccountName: return {record.AccountName, sizeof record.AccountName};
    case AccountField::LoginName: return {record.LoginName, sizeof record.LoginName};
    case AccountField::Password: return {record.Password, sizeof record.Password};
    case AccountField::WebSite: return {record.WebSite, sizeof record.WebSite};
    case AccountField::Comments: break;
    }
    // Comments lands here, as does a value outside the enum.
    return {record.Comments, sizeof record.Comments};
}

std::string_view FieldText(const AccountRecord& record, AccountField field) {
    FieldView view = FieldOf(const_cast<AccountRecord&>(record), field);
    // strnlen stops at the width, so a field without a terminating zero is not read past its end.
    return {view.text, strnlen(view.text, view.width)};
}

const char* FieldName(AccountField field) {
    switch (field) {
    case AccountField::AccountName: return "AccountName";
    case AccountField::LoginName: return "LoginName";
    case AccountField::Password: return "Password";
    case AccountField::WebSite: return "WebSite";
    case AccountField::Comments: break;
    }
    return "Comments";
}
