#include "cli/account_fields.h"

FieldView FieldOf(AccountRecord& record, AccountField field) {
    return {FieldBytes(record, field), LayoutOf(field).memory.width};
}
