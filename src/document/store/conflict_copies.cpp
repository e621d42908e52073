/*
 * Picks out of a folder's file names those that a sync tool made from one document.
 * FindConflictCopies splits the document name at its last dot, keeps the names that start with the
 * stem and end with the extension, and hands the text between to IsCopyMiddle, which tries the
 * tools' forms in turn. It all works on strings given by the caller: the disk is not read and no
 * result is kept between calls.
 */
#include "document/store/conflict_copies.h"

#include <cctype>

namespace {

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameText(const std::string& a, size_t from, const std::string& b) {
    // Keeps a[from + i] in range below. An empty `b` matches at any `from` up to the end of `a`.
    if (a.size() < from + b.size())
        return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (Lower(a[from + i]) != Lower(b[i]))
            return false;
    return true;
}

// `text` is `pattern`, where '#' stands for a digit and '?' for a letter or
// digit; other characters stand for themselves, without case.
bool FitsPattern(const std::string& text, const char* pattern) {
    size_t i = 0;
    for (; *pattern; ++pattern, ++i) {
        if (i >= text.size())
            return false;
        // The ctype functions need a value of unsigned char; a plain char above 127 could reach
        // them negative.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (*pattern == '#'   ? !std::isdigit(c)
            : *pattern == '?' ? !std::isalnum(c)
                              : Lower(text[i]) != Lower(*pattern))
            return false;
    }
    return i == text.size();
}

// " (Alice's conflicted copy 2027-01-04)", with " (1)" and on before the
// last parenthesis for a second copy of one day.
bool IsDropboxMiddle(const std::string& middle) {
    static const std::string opening = " (";
    static const std::string copyMark = " conflicted copy ";
    if (!SameText(middle, 0, opening) || middle.empty() || middle.back() != ')')
        return false;
    std::string rest = middle.substr(0, middle.size() - 1);
    // The closing parenthesis is already off, so a second copy reads " (Alice's conflicted copy
    // 2027-01-04 (1)": the last " (" opens the counter, which must hold digits alone and is then
    // cut away.
    if (rest.size() >= 4 && rest.back() == ')') {
        const size_t open = rest.rfind(" (");
        if (open == std::string::npos || open + 3 >= rest.size())
            return false;
        for (size_t i = open + 2; i + 1 < rest.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(rest[i])))
                return false;
        rest.resize(open);
    }
    const size_t date = sizeof "####-##-##" - 1;
    // The 1 asks for at least one character of a name before the mark, and the test keeps the
    // subtraction below from wrapping.
    if (rest.size() < opening.size() + 1 + copyMark.size() + date)
        return false;
    const size_t mark = rest.size() - date - copyMark.size();
    return SameText(rest, mark, copyMark) &&
           FitsPattern(rest.substr(mark + copyMark.size()), "####-##-##") &&
           rest.find(')') == std::string::npos;
}

bool IsCopyMiddle(const std::string& middle, const std::string& computerName, SyncTool& tool) {
    if (FitsPattern(middle, ".sync-conflict-########-######-???????")) {
        tool = SyncTool::Syncthing;
        return true;
    }
    if (FitsPattern(middle, " (conflicted copy ####-##-## ######)")) {
        tool = SyncTool::Nextcloud;
        return true;
    }
    if (IsDropboxMiddle(middle)) {
        tool = SyncTool::Dropbox;
        return true;
    }
    // Without the test for an empty computer name, a middle of just "-" would pass as a copy.
    if (!computerName.empty() && middle.size() == computerName.size() + 1 && middle[0] == '-' &&
        SameText(middle, 1, computerName)) {
        tool = SyncTool::OneDrive;
        return true;
    }
    return false;
}

} // namespace

std::vector<ConflictCopy> FindConflictCopies(const std::string& document,
                                             const std::vector<std::string>& folder,
                                             const std::string& computerName) {
    const size_t dot = document.rfind('.');
    const std::string stem = dot == std::string::npos ? document : document.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : document.substr(dot);
    std::vector<ConflictCopy> copies;
    for (const std::string& name : folder) {
        // The length test comes first: it drops the document itself, keeps the subtraction from
        // wrapping, and means stem and extension cannot overlap in `name`.
        if (name.size() <= document.size() || !SameText(name, 0, stem) ||
            !SameText(name, name.size() - extension.size(), extension))
            continue;
        const std::string middle =
            name.substr(stem.size(), name.size() - stem.size() - extension.size());
        SyncTool tool;
        if (IsCopyMiddle(middle, computerName, tool))
            copies.push_back({name, tool});
    }
    return copies;
}

std::string MergedCopyName(const std::string& copy) {
    // Added after the extension: a copy ending in ".dat" now ends in ".dat.merged", which
    // FindConflictCopies does not take for a document ending in ".dat".
    return copy + ".merged";
}
