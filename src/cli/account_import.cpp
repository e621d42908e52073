/*
 * Turns the rows of a CSV-like export into a plan of account records to append or replace in a
 * document. Control runs from MapColumns, which decides which column feeds which field, to an
 * ImportPlanner that gets the rows one by one through Add and builds the plan in Finish. Add
 * checks a row and holds it back; duplicates, renaming by group and free space are settled in
 * Finish, since they need the names of the accepted rows. Problems refuse a row, notices merely
 * report a change to an accepted one, and both end up as lines in the plan. The planner refers to
 * the caller's header, mapping and existing records without copying them, so these must outlive
 * it.
 */
#include "cli/account_import.h"

#include "cli/terminal_text.h"
#include "cli/text_export.h"
#include "document/account_document.h"

#include <cctype>
#include <cstring>

namespace {

// Drops everything but letters and digits and lowers the case, so "login_uri", "Login URI" and
// "loginUri" all become "loginuri". The casts to unsigned char are needed because isalnum and
// tolower are undefined for negative char values.
std::string Normalized(std::string_view name) {
    std::string key;
    for (char c : name)
        if (isalnum(static_cast<unsigned char>(c)))
            key.push_back(static_cast<char>(tolower(static_cast<unsigned char>(c))));
    return key;
}

// A key must be written as Normalized returns it, lower case with no blanks or punctuation, or it
// can never match.
struct Alias {
    const char* key;
    AccountField field;
};

constexpr Alias kAliases[] = {
    {"accountname", AccountField::AccountName},
    {"account", AccountField::AccountName},
    {"title", AccountField::AccountName},
    {"name", AccountField::AccountName},
    {"loginname", AccountField::LoginName},
    {"login", AccountField::LoginName},
    {"username", AccountField::LoginName},
    {"user", AccountField::LoginName},
    {"loginusername", AccountField::LoginName},
    {"password", AccountField::Password},
    {"loginpassword", AccountField::Password},
    {"website", AccountField::WebSite},
    {"web", AccountField::WebSite},
    {"url", AccountField::WebSite},
    {"loginuri", AccountField::WebSite},
    {"uri", AccountField::WebSite},
    {"comments", AccountField::Comments},
    {"comment", AccountField::Comments},
    {"notes", AccountField::Comments},
    {"note", AccountField::Comments},
    {"extra", AccountField::Comments},
};

// Strips spaces only; tabs and line breaks stay. The result is a view into the caller's text and
// lives no longer than that.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Stricter than comparing Normalized keys: case and outer spaces are ignored, but punctuation
// counts, so "user_name" does not match "User Name". This lets --columns pick between headers that
// differ only in punctuation.
bool SameTitle(std::string_view a, std::string_view b) {
    a = Trimmed(a), b = Trimmed(b);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Handles one FIELD=HEADER entry. The field side goes through FieldForName, so aliases such as
// "login" work as well as the five names. On failure the mapping keeps whatever earlier entries
// changed.
bool ApplyOverride(std::string_view entry, const CsvRow& header, ColumnMapping& mapping,
                   std::string& error) {
    const size_t equals = entry.find('=');
    AccountField field;
    if (equals == std::string_view::npos || !FieldForName(entry.substr(0, equals), field)) {
        error = "--columns: \"" + std::string(entry) +
                "\" is not FIELD=HEADER with FIELD one of AccountName, LoginName, Password, "
                "WebSite, Comments";
        return false;
    }
    const std::string_view title = entry.substr(equals + 1);
    int& column = mapping.column[static_cast<size_t>(field)];
    if (Trimmed(title).empty()) {
        // The column is remembered as left out because an unmapped column would otherwise be
        // copied into the notes. A field that had no column has nothing to remember.
        if (column >= 0)
            mapping.leftOut.push_back(column);
        column = -1;
        return true;
    }
    for (size_t i = 0; i < header.cells.size(); ++i) {
        if (SameTitle(header.cells[i].text, title)) {
            // The field's former column is not added to leftOut here, so unless something else
            // claims it, its text goes to the notes.
            column = static_cast<int>(i);
            return true;
        }
    }
    error = "--columns: the header row has no column \"" + std::string(title) + "\"";
    return false;
}

// The five field names in order and the mark, exactly as the export writes
// them: another keeper's cells keep their apostrophes.
bool GuardedExportHeader(const CsvRow& header) {
    if (header.cells.size() != kAccountFieldCount + 1 ||
        header.cells[kAccountFieldCount].text != kGuardedCsvMark)
        return false;
    for (size_t f = 0; f < kAccountFieldCount; ++f)
        if (header.cells[f].text != FieldName(static_cast<AccountField>(f)))
            return false;
    return true;
}

// Columns another keeper writes for its own bookkeeping, left out of the
// notes when its header shows it wrote the file: every `signature` title is
// there. KeePassXC's times are kept when asked.
struct NoiseLayout {
    const char* keeper;
    std::vector<const char*> signature, noise, times;
};

// The titles are in Normalized form. The order matters, as MarkNoise takes the first layout whose
// whole signature is found.
const NoiseLayout kNoiseLayouts[] = {
    {"KeePassXC", {"group", "title", "lastmodified"}, {}, {"lastmodified", "created"}},
    {"Bitwarden", {"loginuri", "reprompt"}, {"reprompt", "type"}, {}},
    {"Firefox",
     {"httprealm", "formactionorigin", "guid"},
     {"guid", "timecreated", "timelastused", "timepasswordchanged"},
     {}},
};

bool HasTitle(const CsvRow& header, const char* key) {
    for (const CsvCell& cell : header.cells)
        if (Normalized(cell.text) == key)
            return true;
    return false;
}

// Picks at most one keeper and records its bookkeeping columns by index. For KeePassXC the noise
// list is empty, so with keepTimes set noiseOf is still filled in but no column is marked.
void MarkNoise(const CsvRow& header, bool keepTimes, ColumnMapping& mapping) {
    for (const NoiseLayout& layout : kNoiseLayouts) {
        bool shown = true;
        for (const char* key : layout.signature)
            shown &= HasTitle(header, key);
        if (!shown)
            continue;
        mapping.noiseOf = layout.keeper;
        for (size_t i = 0; i < header.cells.size(); ++i) {
            const std::string key = Normalized(header.cells[i].text);
            bool noise = false;
            for (const char* title : layout.noise)
                noise |= key == title;
            for (const char* title : layout.times)
                noise |= !keepTimes && key == title;
            if (noise)
                mapping.noise.push_back(static_cast<int>(i));
        }
        return;
    }
}

bool Listed(const std::vector<int>& columns, size_t column) {
    for (int listed : columns)
        if (listed == static_cast<int>(column))
            return true;
    return false;
}

} // namespace

// Leaves `field` untouched when it returns false, so callers must test the result before reading
// it.
bool FieldForName(std::string_view name, AccountField& field) {
    const std::string key = Normalized(name);
    for (const Alias& alias : kAliases) {
        if (key == alias.key) {
            field = alias.field;
            return true;
        }
    }
    return false;
}

bool MapColumns(const CsvRow& header, std::string_view overrides, ColumnMapping& mapping,
                std::string& error, bool keepTimes) {
    // Starting from a fresh mapping keeps columns of an earlier call from leaking into this one,
    // since the loop below fills only entries that are still -1.
    mapping = ColumnMapping();
    mapping.formulaGuard = GuardedExportHeader(header);
    for (size_t i = 0; i < header.cells.size(); ++i) {
        AccountField field;
        if (FieldForName(header.cells[i].text, field) &&
            mapping.column[static_cast<size_t>(field)] < 0)
            mapping.column[static_cast<size_t>(field)] = static_cast<int>(i);
        const std::string key = Normalized(header.cells[i].text);
        // The group column gets no field, so its text is also kept in the notes like that of other
        // unclaimed columns.
        if (mapping.group < 0 && (key == "group" || key == "folder" || key == "grouping"))
            mapping.group = static_cast<int>(i);
    }
    MarkNoise(header, keepTimes, mapping);
    // Entries apply from left to right, each on the result of the one before. When no comma is
    // left, substr(0, npos) takes the whole rest and the loop ends; a trailing comma is harmless,
    // but an empty entry between two commas is an error.
    while (!overrides.empty()) {
        const size_t comma = overrides.find(',');
        if (!ApplyOverride(overrides.substr(0, comma), header, mapping, error))
            return false;
        overrides =
            comma == std::string_view::npos ? std::string_view() : overrides.substr(comma + 1);
    }
    // Checked after the overrides, because they can give the account name a column or take it
    // away. With a web site column but no name column, Add derives each name from the host.
    if (mapping.column[static_cast<size_t>(AccountField::AccountName)] < 0) {
        if (mapping.column[static_cast<size_t>(AccountField::WebSite)] >= 0) {
            mapping.nameFromSite = true;
            return true;
        }
        error = "no column for the account name; name it with --columns AccountName=HEADER";
        return false;
    }
    return true;
}

std::string_view SiteHost(std::string_view site) {
    const size_t scheme = site.find("://");
    if (scheme != std::string_view::npos)
        site.remove_prefix(scheme + 3);
    site = site.substr(0, site.find_first_of("/?#"));
    const size_t at = site.rfind('@');
    if (at != std::string_view::npos)
        site.remove_prefix(at + 1);
    // The colons inside the brackets belong to the address, so it is cut after the bracket instead
    // of at a colon: "[::1]:8080" gives "[::1]". Without a closing bracket, npos + 1 wraps to 0
    // and the host is empty.
    if (!site.empty() && site.front() == '[')
        return site.substr(0, site.find(']') + 1); // an IPv6 address
    return site.substr(0, site.find(':'));
}

// Rebuilds the address without user, port and path. An address with no "://" gives just its host.
std::string SiteOrigin(std::string_view site) {
    const size_t scheme = site.find("://");
    const std::string_view host = SiteHost(site);
    if (scheme == std::string_view::npos)
        return std::string(host);
    return std::string(site.substr(0, scheme + 3)) + std::string(host);
}

// Keeps the first kMostListed lines and counts the others, so Count() still gives the full total
// while memory stays bounded.
void ListedLines::Add(std::string line) {
    if (lines.size() < kMostListed)
        lines.push_back(std::move(line));
    else
        ++unlisted;
}

// Counts the entries of -1, which are the accounts that take up new room; replacements do not.
size_t ImportPlan::Appended() const {
    size_t appended = 0;
    for (int target : replaces)
        appended += target < 0;
    return appended;
}

// What one call of Add gathers about its row. Any entry in `problems` refuses the row, and its
// `notices` are then dropped. Add fills the members by position, so their order matters.
struct ImportPlanner::RowWork {
    unsigned line;
    std::vector<std::string> problems;
    std::vector<std::string> notices;
    // A web site too long for its field: the whole address, for the notes.
    SecretString wholeSite;
};

namespace {

// Past this many rows no export of a document's 1024 accounts, each perhaps
// once more as a duplicate, can still be going.
constexpr size_t kMostRows = 2 * kMaxRecords + kMostRefusedRows;

const char* NeverCut(AccountField field) {
    return field == AccountField::Password ? " (a password is never cut)" : " (never cut)";
}

// Counts tabs and line breaks as blank too, unlike Trimmed, so a cell holding only a line break
// adds nothing to the notes.
bool Empty(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

// The mapping must have been made from this same header, as its column numbers index vectors sized
// by the header. `room_` is held at 0 when the document is already full, because the unsigned
// subtraction would wrap round to a huge number.
ImportPlanner::ImportPlanner(const CsvRow& header, const ColumnMapping& mapping,
                             const ImportRules& rules, const AccountRecord* existing,
                             uint32_t existingCount)
    : header_(header), mapping_(mapping), rules_(rules), existing_(existing),
      existingCount_(existingCount),
      room_(existingCount < kMaxRecords ? kMaxRecords - existingCount : 0),
      fieldOf_(header.cells.size(), -1), nonEmpty_(header.cells.size(), false),
      labels_(header.cells.size()) {
    for (size_t f = 0; f < kAccountFieldCount; ++f)
        if (mapping.column[f] >= 0)
            fieldOf_[static_cast<size_t>(mapping.column[f])] = static_cast<int>(f);
    for (size_t c = 0; c < header.cells.size(); ++c) {
        std::string_view title = Trimmed(header.cells[c].text);
        const std::string numbered = "column " + std::to_string(c + 1);
        if (title.empty())
            title = numbered;
        size_t replaced;
        char32_t first;
        // The default rules test whether the title is usable text at all; being too long does not
        // matter for a label. A title that fails becomes "column 3" or the like, and others have
        // the characters the document cannot hold replaced, so a label alone does not get a row
        // refused.
        const FieldProblem problem = CheckField(FieldRules{}, AccountField::Comments, title);
        if (problem && problem.fault != FieldFault::TooLong)
            labels_[c].assign(numbered);
        else
            ReplaceUnmappable(rules.fields, title, labels_[c], replaced, first);
    }
}

std::string ImportPlanner::At(unsigned line) const {
    return std::string(rules_.unit) + " " + std::to_string(line);
}

// Brings one cell into a form the document can store and leaves it in `text`. Returns false after
// recording a problem, and the caller must then not use `text`. Replaced characters are only a
// notice, so the row can still be taken.
bool ImportPlanner::Convert(const CsvCell& cell, const char* what, SecretString& text,
                            RowWork& work) {
    const FieldRules& fields = rules_.fields;
    const std::string where = At(cell.line) + ", " + what;
    size_t replaced = 0;
    char32_t first = 0;
    const std::string_view given =
        mapping_.formulaGuard ? WithoutFormulaGuard(cell.text) : std::string_view(cell.text);
    // Without replacement the text is passed on as it is, and the check below refuses a character
    // the code page lacks.
    const bool replacing = rules_.replaceUnmappable && fields.kind == DocumentKind::Classic;
    if (replacing)
        ReplaceUnmappable(fields, given, text, replaced, first);
    else
        text.assign(given.data(), given.size());
    // Its length is the field's to judge: a column kept in the notes has none.
    const FieldProblem problem = CheckField(fields, AccountField::Comments, text);
    if (problem && problem.fault != FieldFault::TooLong) {
        plan_.outsideCodePage |= problem.fault == FieldFault::NotInCodePage;
        work.problems.push_back(where + ": " +
                                DescribeFieldProblem(fields, AccountField::Comments, problem));
        return false;
    }
    if (replaced)
        work.notices.push_back(where + ": " + std::to_string(replaced) +
                               (replaced == 1 ? " character" : " characters") +
                               " outside code page " + std::to_string(fields.codec.codePage) +
                               " (" + CodePointName(first) + (replaced == 1 ? ")" : " first)") +
                               " stored as ?");
    return true;
}

// Builds the notes in a fixed order: the row's own comments without a label, then a web address
// too long for its field, then the remaining filled columns as "label: text", parted by line
// breaks. A cut therefore takes the extra columns first and the user's own comments last.
void ImportPlanner::ComposeNotes(const CsvRow& row, RowWork& work, AccountRecord& record) {
    // `end` is the offset in the notes just after this part; together the parts tell which columns
    // a cut reaches.
    struct Part {
        size_t end;
        std::string name;
    };
    std::vector<Part> parts;
    SecretString notes, text;
    const int own = mapping_.column[static_cast<size_t>(AccountField::Comments)];
    bool ok = true;
    if (own >= 0) {
        ok = Convert(row.cells[static_cast<size_t>(own)], "Comments", notes, work);
        parts.push_back({notes.size(), TerminalSafe(header_.cells[static_cast<size_t>(own)].text)});
    }
    if (!work.wholeSite.empty()) {
        const size_t site =
            static_cast<size_t>(mapping_.column[static_cast<size_t>(AccountField::WebSite)]);
        if (!notes.empty())
            notes.append("\r\n");
        notes.append(labels_[site]);
        notes.append(": ");
        notes.append(work.wholeSite);
        parts.push_back({notes.size(), TerminalSafe(Trimmed(header_.cells[site].text))});
    }
    for (size_t c = 0; c < row.cells.size(); ++c) {
        // Columns stored in a field, left out on request or known as bookkeeping stay out of the
        // notes, and so do blank cells.
        if (fieldOf_[c] >= 0 || Empty(row.cells[c].text) || Listed(mapping_.leftOut, c) ||
            Listed(mapping_.noise, c))
            continue;
        const std::string label = TerminalSafe(Trimmed(header_.cells[c].text));
        if (!Convert(row.cells[c], ("\"" + label + "\"").c_str(), text, work)) {
            // Goes on with the other columns, so that every bad cell of the row is reported at
            // once.
            ok = false;
            continue;
        }
        if (!notes.empty())
            notes.append("\r\n");
        notes.append(labels_[c]);
        notes.append(": ");
        notes.append(text);
        parts.push_back({notes.size(), label});
    }
    // The notes are incomplete here, so judging their length would mislead. The problem already
    // recorded makes Add refuse the row.
    if (!ok)
        return;
    const FieldRules& fields = rules_.fields;
    const FieldProblem fit = CheckField(fields, AccountField::Comments, notes);
    if (fit.fault == FieldFault::TooLong) {
        const std::string holds = std::to_string(FieldLimit(fields, AccountField::Comments));
        const std::string size = At(row.line) + ", Comments: " + LengthText(fields, fit.length);
        if (!rules_.cut) {
            std::string kept;
            // Names the extra columns that fill up the notes; when there is a comments column it
            // is part 0 and is skipped.
            for (size_t p = own >= 0 ? 1 : 0; p < parts.size(); ++p)
                kept += (kept.empty() ? "" : ", ") + parts[p].name;
            work.problems.push_back(size + (kept.empty() ? "" : " with " + kept + " kept in them") +
                                    ", the field holds " + holds + " (--cut cuts the notes)");
            return;
        }
        // Parts end and start at bytes of the UTF-8 text; the cut falls
        // between two characters.
        const size_t cut = FittingLength(fields, AccountField::Comments, notes);
        std::string lost;
        size_t start = 0;
        for (const Part& part : parts) {
            // With parts ending at 10, 30 and 50 and a cut at 20, the first is whole, the second
            // starts at 12 and loses its end, and the third starts at 32 and is lost entirely. The
            // 2 skips the "\r\n" between parts.
            if (part.end > cut)
                lost += std::string(lost.empty() ? "" : ", ") +
                        (start < cut ? "the end of \"" : "all of \"") + part.name + "\"";
            start = part.end + 2;
        }
        work.notices.push_back(size + " cut to " + holds + "; lost: " + lost);
        notes.resize(cut);
    }
    // Add zeroed the record, so copying fewer bytes than the field holds leaves a terminating
    // zero.
    if (notes.size() < sizeof record.comments)
        memcpy(record.comments, notes.data(), notes.size());
}

// Compares name, login name and web site exactly, case included, and returns the index of the
// first match or -1. Password and comments do not count. Only the document's records are searched,
// so two equal rows of the import are not duplicates of each other.
int ImportPlanner::FindDuplicate(const AccountRecord& record) const {
    for (uint32_t i = 0; i < existingCount_; ++i) {
        bool same = true;
        for (AccountField field :
             {AccountField::AccountName, AccountField::LoginName, AccountField::WebSite})
            same &= FieldText(existing_[i], field) == FieldText(record, field);
        if (same)
            return static_cast<int>(i);
    }
    return -1;
}

// Moves the row's problems into the plan, so `work.problems` must not be read afterwards.
bool ImportPlanner::Refuse(RowWork& work) {
    ++plan_.refusedRows;
    for (std::string& problem : work.problems)
        plan_.refused.Add(std::move(problem));
    // Reading stops at the next row, which is named then.
    return true;
}

// Settles one accepted account against the document. A duplicate is counted under every rule, but
// only Skip drops it; Keep appends it and Replace stores the index of the record to overwrite.
// `accounts` and `replaces` grow together and must stay the same length.
void ImportPlanner::Place(unsigned line, const AccountRecord& record,
                          std::vector<std::string>& problems) {
    const int duplicate = FindDuplicate(record);
    if (duplicate >= 0) {
        ++plan_.duplicates;
        if (rules_.duplicates == Duplicates::Skip)
            return;
    }
    const bool replace = duplicate >= 0 && rules_.duplicates == Duplicates::Replace;
    // A replacement needs no new room, so it goes through even when the document is full.
    if (!replace && plan_.Appended() >= room_) {
        const std::string_view name = FieldText(record, AccountField::AccountName);
        problems.push_back(At(line) + ", \"" + TerminalSafe(name) + "\": the document is full (" +
                           std::to_string(kMaxRecords) + " accounts)");
        return;
    }
    plan_.accounts.push_back(record);
    plan_.replaces.push_back(replace ? duplicate : -1);
}

bool ImportPlanner::Add(const CsvRow& row) {
    // Tested before the row is counted or looked at. After a false the caller must stop, since
    // another call would add a second stop message and count one more refused row.
    if (plan_.refusedRows >= kMostRefusedRows || plan_.rowsRead >= kMostRows) {
        plan_.stoppedAt = row.line;
        ++plan_.refusedRows;
        // Goes straight into the list instead of through ListedLines::Add, so it is shown even
        // when the list has reached its limit.
        plan_.refused.lines.push_back(At(row.line) + " on: not read, after " +
                                      (plan_.rowsRead >= kMostRows
                                           ? std::to_string(kMostRows) + " rows"
                                           : std::to_string(kMostRefusedRows) + " refused rows"));
        return false;
    }
    ++plan_.rowsRead;
    RowWork work{row.line, {}, {}, {}};
    // Everything below uses header column numbers to index the row's cells, so a row of another
    // length has to be refused first.
    if (row.cells.size() != header_.cells.size()) {
        work.problems.push_back(At(row.line) + ": " + std::to_string(row.cells.size()) +
                                " fields, the header has " + std::to_string(header_.cells.size()));
        return Refuse(work);
    }
    for (size_t c = 0; c < row.cells.size(); ++c)
        nonEmpty_[c] = nonEmpty_[c] || !Empty(row.cells[c].text);

    AccountRecord record;
    // The zeros leave fields without a column empty and supply the terminators for the copies
    // below, which copy text without one.
    memset(&record, 0, sizeof record);
    SecretString text;
    // Turns false when the name cell itself was refused. It keeps that row from being named by its
    // host or from getting a second complaint about a missing name.
    bool nameConverted = true;
    for (AccountField field : {AccountField::AccountName, AccountField::LoginName,
                               AccountField::Password, AccountField::WebSite}) {
        const int column = mapping_.column[static_cast<size_t>(field)];
        if (column < 0)
            continue;
        const CsvCell& cell = row.cells[static_cast<size_t>(column)];
        if (!Convert(cell, FieldName(field), text, work)) {
            nameConverted &= field != AccountField::AccountName;
            continue;
        }
        const FieldView view = FieldOf(record, field);
        FieldProblem fit = CheckField(rules_.fields, field, text);
        // Two limits apply: the document's rule for the field and the byte width of the record's
        // buffer, which also needs room for the terminator. An address over either is shortened to
        // its origin, provided that fits both.
        if (field == AccountField::WebSite &&
            (fit.fault == FieldFault::TooLong || (!fit && text.size() >= view.width))) {
            // Where it leads fits the field; the rest of the address is
            // not lost but kept in the notes.
            const std::string origin = SiteOrigin(text);
            const size_t length = fit.fault == FieldFault::TooLong ? fit.length : text.size();
            if (!CheckField(rules_.fields, field, origin) && origin.size() < view.width) {
                work.notices.push_back(
                    At(cell.line) + ", WebSite: " + LengthText(rules_.fields, length) +
                    ", the field holds " + std::to_string(FieldLimit(rules_.fields, field)) +
                    ": \"" + TerminalSafe(origin) +
                    "\" kept in it, the whole address in the notes");
                work.wholeSite.swap(text);
                text.assign(origin.data(), origin.size());
                fit = FieldProblem();
            }
        }
        if (fit || text.size() >= view.width) {
            work.problems.push_back(At(cell.line) + ", " + FieldName(field) + ": " +
                                    DescribeFieldProblem(rules_.fields, field, fit) +
                                    NeverCut(field));
            nameConverted &= field != AccountField::AccountName;
            continue;
        }
        memcpy(view.text, text.data(), text.size());
    }
    // Chrome leaves a name empty where Firefox has no column for it.
    const bool nameFromSite = mapping_.nameFromSite ||
                              (nameConverted && record.accountName[0] == '\0' &&
                               mapping_.column[static_cast<size_t>(AccountField::WebSite)] >= 0 &&
                               record.webSite[0] != '\0');
    // When the file has no name column this happens without a notice, since it applies to every
    // row; a name cell that is merely empty gets one. If the site is empty too, the name stays
    // empty and the check further down refuses the row.
    if (nameFromSite) {
        const std::string_view host = SiteHost(FieldText(record, AccountField::WebSite));
        const FieldProblem fit = CheckField(rules_.fields, AccountField::AccountName, host);
        if (!fit && host.size() < sizeof record.accountName) {
            memcpy(record.accountName, host.data(), host.size());
            if (!mapping_.nameFromSite)
                work.notices.push_back(At(row.line) + ", AccountName: empty, named \"" +
                                       TerminalSafe(host) + "\" by the web site's host");
        } else
            work.problems.push_back(
                At(row.line) + ", AccountName: the web site's host has " +
                DescribeFieldProblem(rules_.fields, AccountField::AccountName, fit) +
                NeverCut(AccountField::AccountName));
    }
    // Must come after the field loop, which may have set `wholeSite`. It runs even when the row
    // already has problems, so that those of the notes are listed with them.
    ComposeNotes(row, work, record);
    if (nameConverted && record.accountName[0] == '\0')
        work.problems.push_back(At(row.line) + ": no account name");
    // The row is only held back here; Finish decides whether it enters the plan.
    if (work.problems.empty()) {
        taken_.push_back(record);
        const int group = mapping_.group;
        takenFrom_.push_back(
            {row.line, group >= 0 ? std::string(Trimmed(row.cells[static_cast<size_t>(group)].text))
                                  : std::string()});
    }
    // The record holds a password in plain text, so the stack copy is wiped before either return
    // below.
    WipeMemory(&record, sizeof record);
    if (!work.problems.empty())
        return Refuse(work);
    for (std::string& notice : work.notices)
        plan_.changed.Add(std::move(notice));
    return true;
}

namespace {

// "Root/Work" names its group "Work".
std::string_view LastGroup(std::string_view group) {
    const size_t slash = group.find_last_of("/\\");
    return slash == std::string_view::npos ? group : group.substr(slash + 1);
}

} // namespace

// Tells apart accounts of one name that come from different groups: "Mail" in "Root/Work" and
// "Mail" in "Root/Home" become "Work: Mail" and "Home: Mail". One without a group keeps its plain
// name, though it still causes the others to be renamed.
void ImportPlanner::NameByGroups() {
    const size_t count = taken_.size();
    std::vector<bool> shared(count, false);
    // All clashes are found before any name changes, since renaming one account would hide its
    // clash with the next. Every pair is compared, which the row limit in Add keeps bounded.
    for (size_t a = 0; a < count; ++a)
        for (size_t b = a + 1; b < count; ++b)
            if (takenFrom_[a].group != takenFrom_[b].group &&
                strcmp(taken_[a].accountName, taken_[b].accountName) == 0)
                shared[a] = shared[b] = true;
    SecretString name;
    for (size_t i = 0; i < count; ++i) {
        const std::string_view group = LastGroup(takenFrom_[i].group);
        if (!shared[i] || Trimmed(group).empty())
            continue;
        AccountRecord& record = taken_[i];
        name.assign(group.data(), group.size());
        name.append(": ");
        name.append(record.accountName);
        const std::string where = At(takenFrom_[i].line) + ", AccountName: \"" +
                                  TerminalSafe(record.accountName) +
                                  "\" is also an account of another group";
        if (CheckField(rules_.fields, AccountField::AccountName, name) ||
            name.size() >= sizeof record.accountName) {
            plan_.changed.Add(where + "; \"" + TerminalSafe(name) +
                              "\" is too long for the field, so the name stays");
            continue;
        }
        plan_.changed.Add(where + ", named \"" + TerminalSafe(name) + "\"");
        // The extra byte copies the terminating zero.
        memcpy(record.accountName, name.data(), name.size() + 1);
    }
}

ImportPlan& ImportPlanner::Finish() {
    // The rows were placed at the first call: a second has none left.
    NameByGroups();
    for (size_t i = 0; i < taken_.size(); ++i) {
        std::vector<std::string> problems;
        Place(takenFrom_[i].line, taken_[i], problems);
        if (problems.empty())
            continue;
        ++plan_.refusedRows;
        for (std::string& problem : problems)
            plan_.refused.Add(std::move(problem));
    }
    // Swapping with an empty vector frees the storage, passwords included, which clear() would not
    // do.
    decltype(taken_)().swap(taken_);
    plan_.columns.clear();
    for (size_t c = 0; c < header_.cells.size(); ++c) {
        ColumnReport report{TerminalSafe(Trimmed(header_.cells[c].text)), ColumnUse::Empty,
                            AccountField::Comments};
        // The field test comes first because a column can be taken from one field and then given
        // to another: "LoginName=,Comments=Username" leaves Username in leftOut although it feeds
        // the comments.
        if (fieldOf_[c] >= 0) {
            report.use = ColumnUse::Field;
            report.field = static_cast<AccountField>(fieldOf_[c]);
        } else if (Listed(mapping_.leftOut, c)) {
            report.use = ColumnUse::LeftOut;
        } else if (Listed(mapping_.noise, c)) {
            report.use = ColumnUse::Noise;
        } else if (nonEmpty_[c]) {
            report.use = ColumnUse::Notes;
        }
        plan_.columns.push_back(std::move(report));
    }
    return plan_;
}

// The first row is taken as the header, and no rows at all give an empty plan. Progress counts
// data rows only: with a step of 256 and 600 of them it is called at 256 and 512, not at the end.
// A step of 0 turns it off, which also avoids a division by zero.
ImportPlan PlanImport(const std::vector<CsvRow>& rows, const ColumnMapping& mapping,
                      const ImportRules& rules, const AccountRecord* existing,
                      uint32_t existingCount, ImportProgress progress, void* context, size_t step) {
    if (rows.empty())
        return {};
    ImportPlanner planner(rows.front(), mapping, rules, existing, existingCount);
    for (size_t r = 1; r < rows.size(); ++r) {
        if (!planner.Add(rows[r]))
            break;
        if (progress && step && r % step == 0)
            progress(r, rows.size() - 1, context);
    }
    // Finish returns a reference to the planner's own plan; without the move, the whole plan with
    // its accounts would be copied.
    return std::move(planner.Finish());
}
