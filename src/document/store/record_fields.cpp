#include "document/store/record_fields.h"

#include "document/store/text_encoding.h"

#include <cstring>

namespace {

constexpr bool MemoryHoldsBoth() {
    for (const FieldLayout& layout : kFieldLayouts)
        if (layout.memory.width < layout.wide.width ||
            layout.memory.width < 3 * (layout.classic.width - 1) + 1)
            return false;
    return true;
}
static_assert(MemoryHoldsBoth());
static_assert(kFieldLayouts[kAccountFieldCount - 1].wide.offset +
                  kFieldLayouts[kAccountFieldCount - 1].wide.width ==
              kWideRecordSize);

} // namespace

const FieldLayout& LayoutOf(AccountField field) {
    return kFieldLayouts[static_cast<size_t>(field)];
}

const char* FieldName(AccountField field) {
    return LayoutOf(field).name;
}

char* FieldBytes(AccountRecord& record, AccountField field) {
    return reinterpret_cast<char*>(&record) + LayoutOf(field).memory.offset;
}

const char* FieldBytes(const AccountRecord& record, AccountField field) {
    return reinterpret_cast<const char*>(&record) + LayoutOf(field).memory.offset;
}

std::string_view FieldText(const AccountRecord& record, AccountField field) {
    const char* text = FieldBytes(record, field);
    return {text, BoundedTextLength(text, LayoutOf(field).memory.width)};
}

size_t ClassicFieldLimit(AccountField field) {
    return LayoutOf(field).classic.width - 1;
}

size_t WideFieldLimit(AccountField field) {
    return LayoutOf(field).wide.width - 1;
}
