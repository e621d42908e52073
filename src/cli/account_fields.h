// A field of an account in memory, as the commands write into it.
#pragma once
#include "document/store/record_fields.h"

#include <cstddef>

struct FieldView {
    char* text;
    size_t width; // bytes in memory, the terminating zero included
};

FieldView FieldOf(AccountRecord& record, AccountField field);
