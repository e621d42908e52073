#include "document/store/record_codec.h"

#include <cstring>

namespace {

// Fields are zero-terminated within their width; a damaged one that fills
// it ends one short, where its zero belongs.
size_t TextLength(const char* field, size_t width) {
    return BoundedTextLength(field, width - 1);
}

// A legacy field moves into a wider one and keeps all of its width.
template <class Record> constexpr bool kKeepsWholeWidth = false;
template <> constexpr bool kKeepsWholeWidth<LegacyAccountRecord> = true;

// Memory's fields hold zeros after their text, so a field written over
// needs clearing only as far as its old text went: a record in memory is
// wider than its file's, and clearing all of it would cost more than the
// decoding.
void ClearPastText(char* field, size_t width, size_t oldLength, size_t written) {
    if (oldLength > written)
        memset(field + written, 0, oldLength - written);
    else if (written < width)
        field[written] = '\0';
}

RecordProblem DecodeField(const char* from, size_t fromWidth, bool wholeWidth,
                          const TextCodec& codec, char* to, size_t toWidth, uint32_t record,
                          AccountField field) {
    const size_t oldLength = BoundedTextLength(to, toWidth);
    size_t written = 0;
    const size_t length =
        wholeWidth ? BoundedTextLength(from, fromWidth) : TextLength(from, fromWidth);
    const TextProblem problem = CodePageToUtf8(codec, from, length, to, toWidth, written);
    if (problem)
        return {record, field, problem};
    ClearPastText(to, toWidth, oldLength, written);
    return {};
}

// The four fields every version has.
template <class Record>
RecordProblem DecodeFields(const Record& in, const TextCodec& codec, AccountRecord& out,
                           uint32_t record) {
    const struct {
        AccountField field;
        const char* text;
        size_t width;
    } fields[] = {
        {AccountField::AccountName, in.accountName, sizeof in.accountName},
        {AccountField::LoginName, in.loginName, sizeof in.loginName},
        {AccountField::Password, in.password, sizeof in.password},
        {AccountField::Comments, in.comments, sizeof in.comments},
    };
    for (const auto& f : fields) {
        const FieldPlace& place = LayoutOf(f.field).memory;
        if (RecordProblem problem =
                DecodeField(f.text, f.width, kKeepsWholeWidth<Record>, codec,
                            FieldBytes(out, f.field), place.width, record, f.field))
            return problem;
    }
    return {};
}

RecordProblem DecodeWebSite(const ClassicAccountRecord& in, const TextCodec& codec,
                            AccountRecord& out, uint32_t record) {
    return DecodeField(in.webSite, sizeof in.webSite, false, codec, out.webSite, sizeof out.webSite,
                       record, AccountField::WebSite);
}

// One field into its classic place.
RecordProblem EncodeField(const AccountRecord& in, AccountField field, const TextCodec& codec,
                          char* to, uint32_t record) {
    const FieldLayout& layout = LayoutOf(field);
    const std::string_view text = FieldText(in, field);
    size_t written = 0;
    const TextProblem problem =
        Utf8ToCodePage(codec, text.data(), text.size(), to, layout.classic.width, written);
    if (problem)
        return {record, field, problem};
    memset(to + written, 0, layout.classic.width - written);
    return {};
}

RecordProblem WideProblem(const AccountRecord& in, AccountField field, uint32_t record) {
    const std::string_view text = FieldText(in, field);
    const size_t limit = WideFieldLimit(field);
    if (!IsWellFormedUtf8(text.data(), text.size()))
        return {record, field, {TextFault::Malformed, 0, 0}};
    if (text.size() > limit)
        return {record, field, {TextFault::TooLong, CutUtf8(text.data(), text.size(), limit), 0}};
    return {};
}

} // namespace

RecordProblem DecodeClassicRecords(const ClassicAccountRecord* in, uint32_t count,
                                   const TextCodec& codec, AccountRecord* out) {
    for (uint32_t i = 0; i < count; ++i) {
        if (RecordProblem problem = DecodeFields(in[i], codec, out[i], i))
            return problem;
        if (RecordProblem problem = DecodeWebSite(in[i], codec, out[i], i))
            return problem;
    }
    return {};
}

RecordProblem DecodeLegacyRecords(const LegacyAccountRecord* in, uint32_t count,
                                  const TextCodec& codec, AccountRecord* out) {
    for (uint32_t i = 0; i < count; ++i) {
        memset(out[i].webSite, 0, sizeof out[i].webSite);
        if (RecordProblem problem = DecodeFields(in[i], codec, out[i], i))
            return problem;
    }
    return {};
}

RecordProblem EncodeClassicRecords(const AccountRecord* in, uint32_t count, const TextCodec& codec,
                                   ClassicAccountRecord* out) {
    for (uint32_t i = 0; i < count; ++i) {
        char* base = reinterpret_cast<char*>(&out[i]);
        for (const FieldLayout& layout : kFieldLayouts)
            if (RecordProblem problem =
                    EncodeField(in[i], layout.field, codec, base + layout.classic.offset, i))
                return problem;
    }
    return {};
}

void DecodeWideRecords(const unsigned char* in, uint32_t count, AccountRecord* out) {
    for (uint32_t i = 0; i < count; ++i) {
        const char* base = reinterpret_cast<const char*>(in) + size_t{i} * kWideRecordSize;
        for (const FieldLayout& layout : kFieldLayouts) {
            const char* text = base + layout.wide.offset;
            char* to = FieldBytes(out[i], layout.field);
            const size_t oldLength = BoundedTextLength(to, layout.memory.width);
            const size_t written =
                RepairUtf8(text, TextLength(text, layout.wide.width), to, layout.memory.width);
            ClearPastText(to, layout.memory.width, oldLength, written);
        }
    }
}

RecordProblem CheckWideRecords(const AccountRecord* records, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        for (const FieldLayout& layout : kFieldLayouts)
            if (RecordProblem problem = WideProblem(records[i], layout.field, i))
                return problem;
    return {};
}

void EncodeWideRecords(const AccountRecord* in, uint32_t count, unsigned char* out) {
    for (uint32_t i = 0; i < count; ++i) {
        char* base = reinterpret_cast<char*>(out) + size_t{i} * kWideRecordSize;
        for (const FieldLayout& layout : kFieldLayouts) {
            const std::string_view text = FieldText(in[i], layout.field);
            const size_t kept = CutUtf8(text.data(), text.size(), layout.wide.width - 1);
            memcpy(base + layout.wide.offset, text.data(), kept);
            memset(base + layout.wide.offset + kept, 0, layout.wide.width - kept);
        }
    }
}
