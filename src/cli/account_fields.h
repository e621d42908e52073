// A field of an account in memory, as the commands write into it, and what
// a field takes in a document of each kind: in a classic one the characters
// its code page holds, ClassicFieldLimit of them; in a protected one any
// text, WideFieldLimit bytes of its UTF-8.
#pragma once
#include "cli/secret_memory.h"
#include "document/store/document_store.h"
#include "document/store/record_fields.h"

#include <cstddef>
#include <string>
#include <string_view>

struct FieldView {
    char* text;
    size_t width; // bytes in memory, the terminating zero included
};

FieldView FieldOf(AccountRecord& record, AccountField field);

// "AccountName, LoginName, Password, WebSite, Comments": every field's
// name, in table order.
std::string FieldNames();

// The kind of the document the texts go to, and a classic one's code page.
struct FieldRules {
    DocumentKind kind = DocumentKind::Protected;
    TextCodec codec;
};

enum class FieldFault { None, Malformed, Zero, NotInCodePage, TooLong };

struct FieldProblem {
    FieldFault fault = FieldFault::None;
    size_t offset = 0;      // byte of the UTF-8 text
    char32_t codePoint = 0; // NotInCodePage
    size_t length = 0;      // TooLong: as the kind counts it

    explicit operator bool() const { return fault != FieldFault::None; }
};

// The most the field takes, as the kind counts it.
size_t FieldLimit(const FieldRules& rules, AccountField field);

// Whether a document of these rules keeps the UTF-8 text in the field as it
// is: well-formed, without a zero character (it would end the text), each
// character one the code page holds, and within the field.
FieldProblem CheckField(const FieldRules& rules, AccountField field, std::string_view utf8);

// "48 characters" (classic), "130 bytes of UTF-8" (protected).
std::string LengthText(const FieldRules& rules, size_t length);

// The problem in words, after "NAME: " or "line 3, LoginName: ".
std::string DescribeFieldProblem(const FieldRules& rules, AccountField field,
                                 const FieldProblem& problem);

// The well-formed text with each character that the classic code page
// cannot hold as '?': `replaced` counts them, `first` names the first.
void ReplaceUnmappable(const FieldRules& rules, std::string_view utf8, SecretString& out,
                       size_t& replaced, char32_t& first);

// The bytes of the longest start of the well-formed text that the field
// takes, ending between two characters.
size_t FittingLength(const FieldRules& rules, AccountField field, std::string_view utf8);
