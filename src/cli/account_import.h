// Accounts from the rows of another keeper's export: which column feeds
// which field, what goes to the notes, and what a document cannot hold.
// Every row is checked before anything is written, and every problem of
// every row is listed at once.
#pragma once
#include "cli/account_fields.h"
#include "cli/csv_reader.h"
#include "cli/secret_memory.h"

#include <string>
#include <string_view>
#include <vector>

struct ColumnMapping {
    int column[kAccountFieldCount] = {-1, -1, -1, -1, -1}; // -1: no column
    // No column names the account: the host of its web site does (Firefox).
    bool nameFromSite = false;
    // Columns that --columns took away from a field: left out as asked.
    std::vector<int> leftOut;
    // Our own guarded CSV export: the apostrophes it added come off.
    bool formulaGuard = false;
    // Another keeper's bookkeeping columns (ids, flags, times), kept from
    // the notes; `noiseOf` names the keeper for the summary.
    std::vector<int> noise;
    const char* noiseOf = nullptr;
    // The column of the account's group or folder, or -1: it tells apart
    // two accounts of one name.
    int group = -1;
};

// The field a name stands for: the five field names and the usual column
// titles of other password keepers' exports (title, name, username, login,
// url, web site, notes, extra ...), compared without case, blanks,
// underscores or hyphens. False when it names none.
bool FieldForName(std::string_view name, AccountField& field);

// Fills the mapping from a header row; the first column for a field wins.
// The header of our own guarded export marks its cells as guarded.
// `overrides` is the --columns text, "FIELD=HEADER,..." where an empty
// HEADER leaves the field out; its entries replace what the header gave.
// False with a message for an unknown field or header, or neither a name
// nor a web site column. `keepTimes` keeps KeePassXC's times in the notes.
bool MapColumns(const CsvRow& header, std::string_view overrides, ColumnMapping& mapping,
                std::string& error, bool keepTimes = false);

// The host of a web address: "https://me@www.example.com:8080/x" gives
// "www.example.com".
std::string_view SiteHost(std::string_view site);

// Its scheme and host: "https://me@www.example.com:8080/x" gives
// "https://www.example.com".
std::string SiteOrigin(std::string_view site);

// What happens to an account with the same name, login name and web site
// as one the document holds already.
enum class Duplicates { Skip, Keep, Replace };

struct ImportRules {
    // What the document's fields take: its kind, a classic one's code page.
    FieldRules fields;
    bool cut = false;               // the notes only: nothing else is ever cut
    bool replaceUnmappable = false; // classic only: '?' for what the code page lacks
    Duplicates duplicates = Duplicates::Skip;
    const char* unit = "line"; // "line 4" of a CSV file, "entry 4" of a JSON one
};

// Problems listed before the rest are only counted, and refused rows after
// which reading stops: a hostile file costs neither memory nor a terminal
// full of messages.
constexpr size_t kMostListed = 100;
constexpr size_t kMostRefusedRows = 1024;

struct ListedLines {
    std::vector<std::string> lines; // each already safe for a terminal
    size_t unlisted = 0;
    void Add(std::string line);
    size_t Count() const { return lines.size() + unlisted; }
};

enum class ColumnUse { Field, Notes, LeftOut, Noise, Empty };

struct ColumnReport {
    std::string title; // safe for a terminal
    ColumnUse use;
    AccountField field;
};

struct ImportPlan {
    // The accounts to store; `replaces` holds for each the document's record
    // it replaces, or -1 to append it.
    std::vector<AccountRecord, WipingAllocator<AccountRecord>> accounts;
    std::vector<int> replaces;
    size_t Appended() const;
    size_t refusedRows = 0;
    ListedLines refused;          // every problem of every refused row
    bool outsideCodePage = false; // a text a classic document's code page cannot hold
    ListedLines changed;          // notes cut, characters replaced, names and sites, by row
    size_t duplicates = 0;        // rows that matched an account of the document
    unsigned stoppedAt = 0;       // the line reading stopped at; 0 when read to the end
    size_t rowsRead = 0;
    std::vector<ColumnReport> columns;
};

class ImportPlanner {
  public:
    // `existing` are the document's records, for the duplicates.
    ImportPlanner(const CsvRow& header, const ColumnMapping& mapping, const ImportRules& rules,
                  const AccountRecord* existing, uint32_t existingCount);
    // One row after the header; false when reading should stop.
    bool Add(const CsvRow& row);
    // Names each column's use; the plan is complete.
    ImportPlan& Finish();
    size_t RowsRead() const { return plan_.rowsRead; }

  private:
    struct RowWork;
    bool Convert(const CsvCell& cell, const char* what, SecretString& text, RowWork& work);
    void ComposeNotes(const CsvRow& row, RowWork& work, AccountRecord& record);
    int FindDuplicate(const AccountRecord& record) const;
    void NameByGroups();
    void Place(unsigned line, const AccountRecord& record, std::vector<std::string>& problems);
    bool Refuse(RowWork& work);
    std::string At(unsigned line) const;

    const CsvRow& header_;
    const ColumnMapping& mapping_;
    ImportRules rules_;
    const AccountRecord* existing_;
    uint32_t existingCount_;
    size_t room_;
    std::vector<int> fieldOf_;   // per column: the field it feeds, or -1
    std::vector<bool> nonEmpty_; // per column: a cell of it held text
    std::vector<SecretString> labels_;
    // Rows that passed, kept until every name is known: two of one name
    // take their groups' names before the duplicates are looked for.
    struct Taken {
        unsigned line;
        std::string group;
    };
    std::vector<AccountRecord, WipingAllocator<AccountRecord>> taken_;
    std::vector<Taken> takenFrom_;
    ImportPlan plan_;
};

// Rows after the header into a plan, all at once.
// `progress`, when given, hears of every `step` rows done.
using ImportProgress = void (*)(size_t done, size_t total, void* context);
ImportPlan PlanImport(const std::vector<CsvRow>& rows, const ColumnMapping& mapping,
                      const ImportRules& rules, const AccountRecord* existing,
                      uint32_t existingCount, ImportProgress progress = nullptr,
                      void* context = nullptr, size_t step = 256);
