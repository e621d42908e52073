/*
 * Turns the tab-separated export into table rows in one pass over the text. The first line gives
 * the headings; each later line that is not empty is split, matched to the headings by position
 * and handed to a SourceTableBuilder cell by cell. Group, title, notes and history are reworked
 * according to their heading, while other columns pass through under their own names. A bad line
 * ends the reading at once and leaves the earlier rows in the table, so the table counts only when
 * the result is true.
 */
#include "cli/importers/pwsafe_text.h"

#include <cctype>
#include <vector>

namespace {

constexpr const char* kFieldTitles[5] = {"Title", "Username", "Password", "URL", "Notes"};
constexpr std::string_view kDelimiter = "\xC2\xBB"; // », the export's default
constexpr size_t kMostEntries = 100000;

std::string Counted(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Empty cells are kept, so a cell's index stays that of its heading: "a", two tabs and "b" give
// three cells, the middle one empty.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> cells;
    for (;;) {
        const size_t tab = line.find('\t');
        cells.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return cells;
        line.remove_prefix(tab + 1);
    }
}

SecretString Replaced(std::string_view text, std::string_view with) {
    SecretString out;
    for (;;) {
        const size_t at = text.find(kDelimiter);
        // With no delimiter left, at is npos and min cuts it to the remaining length, so the last
        // piece goes through the same append.
        out.append(text.data(), std::min(at, text.size()));
        if (at == std::string_view::npos)
            return out;
        out.append(with.data(), with.size());
        text.remove_prefix(at + kDelimiter.size());
    }
}

// The history's header: a flag, then the most it keeps and how many it
// holds, two hexadecimal digits each.
size_t HistoryCount(std::string_view history) {
    // Only the first five characters that are not spaces matter: "1 05 02" gathers as "10502", and
    // its last two digits give 2. A field too short, or not hexadecimal in those two places, still
    // counts as one old password; an empty field counts as none.
    std::string digits;
    for (char c : history)
        if (c != ' ' && digits.size() < 5)
            digits.push_back(c);
    if (digits.size() < 5 || !isxdigit(static_cast<unsigned char>(digits[3])) ||
        !isxdigit(static_cast<unsigned char>(digits[4])))
        return history.empty() ? 0 : 1;
    return std::stoul(digits.substr(3, 2), nullptr, 16);
}

} // namespace

bool LooksLikePwsafeText(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return text.substr(0, 12) == "Group/Title\t";
}

bool ReadPwsafeText(std::string_view text, SourceTable& table, std::string& error) {
    // LooksLikePwsafeText strips the byte order mark from its own copy of the view only. Left on
    // here, the mark would become part of the first heading, which would then no longer equal
    // "Group/Title" below.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    if (!LooksLikePwsafeText(text))
        return error = "not a Password Safe text export: its first line is not the title row "
                       "(\"Group/Title\", a tab, ...)",
               false;
    std::vector<std::string_view> headings;
    SourceTableBuilder builder(table, kFieldTitles);
    size_t lineNumber = 0, entries = 0, oldPasswords = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before empty lines are skipped, so the number in a message or a row is the
        // line's place in the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        std::vector<std::string_view> cells = Split(line);
        if (headings.empty()) {
            headings = std::move(cells);
            continue;
        }
        // Tabs in the notes, the last column of a full export, are theirs.
        if (cells.size() > headings.size() && headings.back() == "Notes") {
            // The cells are views into line, so the Notes cell can be stretched from its own start
            // to the line's end, tabs included. With 3 headings and 5 cells, the third cell takes
            // in the last two and the row is cut back to 3.
            const char* last = headings.size() >= 2 ? cells[headings.size() - 1].data() : nullptr;
            if (last) {
                cells[headings.size() - 1] =
                    std::string_view(last, static_cast<size_t>(line.data() + line.size() - last));
                cells.resize(headings.size());
            }
        }
        if (cells.size() != headings.size())
            return error = "line " + std::to_string(lineNumber) + ": " +
                           std::to_string(cells.size()) + " fields, the title row has " +
                           std::to_string(headings.size()),
                   false;
        if (++entries > kMostEntries)
            return error = "more than " + std::to_string(kMostEntries) + " entries", false;
        builder.BeginRow(static_cast<unsigned>(lineNumber));
        for (size_t c = 0; c < cells.size(); ++c) {
            std::string_view cell = cells[c];
            const std::string_view heading = headings[c];
            if (heading == "Group/Title") {
                // Every period is the group path's: the title's own are
                // written as the delimiter.
                const size_t dot = cell.rfind('.');
                // "Mail.Work.My»Site" sets Group to "Mail/Work" and Title to "My.Site". Without a
                // period the whole cell is the title and no group is set.
                if (dot != std::string_view::npos) {
                    SecretString group(cell.substr(0, dot));
                    for (char& ch : group)
                        ch = ch == '.' ? '/' : ch;
                    builder.Set("Group", group);
                    cell.remove_prefix(dot + 1);
                }
                builder.Set("Title", Replaced(cell, "."));
            } else if (heading == "Notes") {
                // The size test keeps a lone quote from being taken for both the opening and the
                // closing one. Only the outer pair goes.
                if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
                    cell = cell.substr(1, cell.size() - 2);
                builder.Set("Notes", Replaced(cell, "\r\n"));
            } else if (heading == "History") {
                // Old passwords, as a KeePass database's history: not kept.
                oldPasswords += HistoryCount(cell);
            } else {
                builder.Set(heading, cell);
            }
        }
    }
    if (headings.empty())
        return error = "no title row", false;
    builder.Finish();
    if (oldPasswords)
        table.leftOut.push_back(Counted(oldPasswords, "older password", "older passwords") +
                                " of entries (their history) skipped");
    return true;
}
