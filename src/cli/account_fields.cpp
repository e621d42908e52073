/*
 * Decides which texts an account field keeps, words the refusals, and adapts texts that do not
 * fit. A classic document is measured in code page bytes, a protected one in UTF-8 bytes, and
 * FieldLimit gives the limit in the same unit. A FieldProblem carries a length in that unit, so it
 * must be described with the rules it was checked with.
 */
#include "cli/account_fields.h"

#include "cli/terminal_text.h"

// The view points into the record itself: writing through it changes the account, and it is valid
// only as long as the record.
FieldView FieldOf(AccountRecord& record, AccountField field) {
    return {FieldBytes(record, field), LayoutOf(field).memory.width};
}

std::string FieldNames() {
    std::string names;
    for (const FieldLayout& layout : kFieldLayouts)
        names += (names.empty() ? "" : ", ") + std::string(layout.name);
    return names;
}

size_t FieldLimit(const FieldRules& rules, AccountField field) {
    return rules.kind == DocumentKind::Classic ? ClassicFieldLimit(field) : WideFieldLimit(field);
}

namespace {

// The text's length in the classic code page; a problem when it holds a
// character the code page cannot.
TextProblem CodePageLength(const TextCodec& codec, std::string_view utf8, size_t& length) {
    // No character takes more than twice its UTF-8 bytes in a code page of
    // Windows' (GB18030 has four for some of two).
    SecretString converted(2 * utf8.size() + 1, '\0');
    // The converted text is scratch; only its length and the problem leave this function.
    return Utf8ToCodePage(codec, utf8.data(), utf8.size(), &converted[0], converted.size(), length);
}

// The first zero character, or npos.
size_t ZeroAt(std::string_view utf8) {
    return utf8.find('\0');
}

} // namespace

FieldProblem CheckField(const FieldRules& rules, AccountField field, std::string_view utf8) {
    // Well-formedness comes first, since the later steps take it for granted. Only the first
    // problem found is reported.
    for (size_t i = 0; i < utf8.size();) {
        char32_t c;
        const size_t length = DecodeUtf8(utf8.data(), utf8.size(), i, c);
        if (length == 0)
            return {FieldFault::Malformed, i, 0, 0};
        i += length;
    }
    const size_t zero = ZeroAt(utf8);
    if (zero != std::string_view::npos)
        return {FieldFault::Zero, zero, 0, 0};
    // The UTF-8 size stands unless the classic conversion replaces it: "é" counts 2 in a protected
    // document and 1 under code page 1252.
    size_t length = utf8.size();
    if (rules.kind == DocumentKind::Classic) {
        const TextProblem problem = CodePageLength(rules.codec, utf8, length);
        if (problem.fault == TextFault::NotInCodePage)
            return {FieldFault::NotInCodePage, problem.offset, problem.codePoint, 0};
        if (problem)
            return {FieldFault::Malformed, problem.offset, 0, 0};
    }
    if (length > FieldLimit(rules, field))
        return {FieldFault::TooLong, 0, 0, length};
    return {};
}

std::string LengthText(const FieldRules& rules, size_t length) {
    if (rules.kind == DocumentKind::Classic)
        return std::to_string(length) + (length == 1 ? " character" : " characters");
    return std::to_string(length) + (length == 1 ? " byte" : " bytes") + " of UTF-8";
}

std::string DescribeFieldProblem(const FieldRules& rules, AccountField field,
                                 const FieldProblem& problem) {
    switch (problem.fault) {
    case FieldFault::None: break;
    case FieldFault::Malformed:
        // Offsets count from 0, the message from 1.
        return "not valid UTF-8 (byte " + std::to_string(problem.offset + 1) + ")";
    case FieldFault::Zero: return "holds U+0000, which would end the text";
    case FieldFault::NotInCodePage:
        return CodePointName(problem.codePoint) + " is not a character of code page " +
               std::to_string(rules.codec.codePage);
    case FieldFault::TooLong:
        return LengthText(rules, problem.length) + ", the field holds " +
               std::to_string(FieldLimit(rules, field));
    }
    return {};
}

void ReplaceUnmappable(const FieldRules& rules, std::string_view utf8, SecretString& out,
                       size_t& replaced, char32_t& first) {
    out.clear();
    replaced = 0;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c;
        size_t length = DecodeUtf8(utf8.data(), utf8.size(), i, c);
        if (length == 0)
            length = 1;
        char bytes[8];
        size_t written = 0;
        // Each character is converted alone, just to see whether the code page has it.
        const bool held =
            rules.kind != DocumentKind::Classic ||
            Utf8ToCodePage(rules.codec, utf8.data() + i, length, bytes, sizeof bytes, written)
                    .fault != TextFault::NotInCodePage;
        if (held) {
            // The output stays UTF-8; the converted bytes are dropped. Under code page 1252, "aЖb"
            // gives "a?b" with one replacement, and first is U+0416. Without a replacement, first
            // is left untouched.
            out.append(utf8.data() + i, length);
        } else {
            if (replaced++ == 0)
                first = c;
            out.push_back('?');
        }
        i += length;
    }
}

size_t FittingLength(const FieldRules& rules, AccountField field, std::string_view utf8) {
    const size_t limit = FieldLimit(rules, field);
    if (rules.kind != DocumentKind::Classic)
        return CutUtf8(utf8.data(), utf8.size(), limit);
    size_t used = 0, at = 0;
    while (at < utf8.size()) {
        char32_t c;
        size_t length = DecodeUtf8(utf8.data(), utf8.size(), at, c);
        if (length == 0)
            length = 1;
        char bytes[8];
        // Where the conversion leaves the length unset, the character counts as one byte.
        size_t written = 1;
        Utf8ToCodePage(rules.codec, utf8.data() + at, length, bytes, sizeof bytes, written);
        // Tested before either counter moves, so a character is taken whole or not at all. With a
        // limit of 5 and characters of two code page bytes each, two fit and the third would make
        // 6.
        if (used + written > limit)
            break;
        used += written;
        at += length;
    }
    // A position in the UTF-8 text, not the number of code page bytes used.
    return at;
}
