/*
 * Runs the three-way merge of account lists and the search for conflict copies on small readable
 * inputs. Accounts are written as "name/login/password", turned into records, merged into a buffer
 * of kMaxRecords records and turned back into text, so a whole result can be compared as a list,
 * order included. The cases cover a base, no base at all, names that need a number, and a result
 * that is too large. The conflict copy test works on a list of file names alone and needs no
 * folder on disk.
 */
#include "document/store/conflict_copies.h"
#include "document/store/document_merge.h"
#include "document/store/record_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// An account as "name/login/password".
AccountRecord Account(const std::string& text) {
    // Zeroed first, because the copies below bring no terminating zero. Each text must be shorter
    // than its field, and the input needs both slashes; a third slash would become part of the
    // password.
    AccountRecord record = {};
    const size_t first = text.find('/');
    const size_t second = text.find('/', first + 1);
    const std::string name = text.substr(0, first);
    const std::string login = text.substr(first + 1, second - first - 1);
    const std::string password = text.substr(second + 1);
    std::memcpy(record.accountName, name.data(), name.size());
    std::memcpy(record.loginName, login.data(), login.size());
    std::memcpy(record.password, password.data(), password.size());
    return record;
}

// The inverse of Account for these three fields. Web site and comments are left out, so a
// difference there would not show in a comparison of texts.
std::string Text(const AccountRecord& record) {
    return std::string(FieldText(record, AccountField::AccountName)) + "/" +
           std::string(FieldText(record, AccountField::LoginName)) + "/" +
           std::string(FieldText(record, AccountField::Password));
}

std::vector<AccountRecord> Accounts(const std::vector<std::string>& texts) {
    std::vector<AccountRecord> records;
    for (const std::string& text : texts)
        records.push_back(Account(text));
    return records;
}

// Only the data pointer and the count are handed over, so callers keep the vector in a named local
// until the merge is done.
MergeSide SideOf(const std::vector<AccountRecord>& records) {
    return {records.data(), static_cast<uint32_t>(records.size())};
}

// Room for 127 in a name, with the flag for counting in characters off; the classic case further
// down uses {47, true}.
const NameRoom kProtectedRoom = {127, false};

struct Merged {
    MergeOutcome outcome;
    // Stays empty when the merge reports a fault.
    std::vector<std::string> accounts;
};

// A null base means that no common ancestor is known, which is not the same as an empty base,
// where both sides are known to have started from nothing.
Merged Merge(const std::vector<std::string>* base, const std::vector<std::string>& ours,
             const std::vector<std::string>& theirs, const NameRoom& room = kProtectedRoom) {
    const std::vector<AccountRecord> b = base ? Accounts(*base) : std::vector<AccountRecord>();
    const std::vector<AccountRecord> o = Accounts(ours), t = Accounts(theirs);
    const MergeSide baseSide = SideOf(b);
    auto out = std::make_unique<AccountRecord[]>(kMaxRecords);
    Merged merged;
    merged.outcome =
        MergeDocuments(base ? &baseSide : nullptr, SideOf(o), SideOf(t), room, out.get());
    // The fault has to be checked before reading: a refused merge reports the count it would have
    // needed, which can be kMaxRecords + 1 and lies past the end of the buffer.
    for (uint32_t i = 0; i < merged.outcome.count && merged.outcome.fault == MergeFault::None; ++i)
        merged.accounts.push_back(Text(out[i]));
    return merged;
}

struct MergeCase {
    const char* what;
    std::vector<std::string> base, ours, theirs, result;
    // The first three count what their side changes in ours, so a change made only here counts as
    // 0. keptTwice counts accounts that both sides hold in different forms.
    uint32_t added, changed, removed, keptTwice;
};

TEST(DocumentMerge, EachRuleOfTheThreeWayMerge) {
    // Results follow the order of ours, a renamed copy comes directly after the account it clashes
    // with, and accounts found only in theirs go to the end. In the last case the b logins pair
    // first, so our c takes the place of base a and their d that of base b. Our change to a and
    // their change to b then both survive, which gives c and d with one change counted.
    const MergeCase cases[] = {
        {"changed there only takes theirs",
         {"A/a/1", "B/b/1"},
         {"A/a/1", "B/b/1"},
         {"A/a/2", "B/b/1"},
         {"A/a/2", "B/b/1"},
         0,
         1,
         0,
         0},
        {"changed here only keeps ours", {"A/a/1"}, {"A/a/2"}, {"A/a/1"}, {"A/a/2"}, 0, 0, 0, 0},
        {"the same change on both sides, once",
         {"A/a/1"},
         {"A/a/2"},
         {"A/a/2"},
         {"A/a/2"},
         0,
         0,
         0,
         0},
        {"changed differently: both, theirs renamed",
         {"A/a/1", "B/b/1"},
         {"A/a/2", "B/b/1"},
         {"A/a/3", "B/b/1"},
         {"A/a/2", "A (2)/a/3", "B/b/1"},
         0,
         0,
         0,
         1},
        {"added on either side, ours then theirs",
         {"A/a/1"},
         {"A/a/1", "C/c/1"},
         {"D/d/1", "A/a/1"},
         {"A/a/1", "C/c/1", "D/d/1"},
         1,
         0,
         0,
         0},
        {"one account added on both sides, once", {}, {"C/c/1"}, {"C/c/1"}, {"C/c/1"}, 0, 0, 0, 0},
        {"added on both sides differently, both",
         {},
         {"C/c/1"},
         {"C/c/2"},
         {"C/c/1", "C (2)/c/2"},
         0,
         0,
         0,
         1},
        {"removed there, unchanged here: removed",
         {"A/a/1", "B/b/1"},
         {"A/a/1", "B/b/1"},
         {"B/b/1"},
         {"B/b/1"},
         0,
         0,
         1,
         0},
        {"removed there, changed here: kept",
         {"A/a/1", "B/b/1"},
         {"A/a/2", "B/b/1"},
         {"B/b/1"},
         {"A/a/2", "B/b/1"},
         0,
         0,
         0,
         0},
        {"removed here, changed there: kept",
         {"A/a/1", "B/b/1"},
         {"B/b/1"},
         {"A/a/2", "B/b/1"},
         {"B/b/1", "A/a/2"},
         0,
         1,
         0,
         0},
        {"removed here, unchanged there: stays removed",
         {"A/a/1", "B/b/1"},
         {"B/b/1"},
         {"A/a/1", "B/b/1"},
         {"B/b/1"},
         0,
         0,
         0,
         0},
        {"accounts of one name pair by login first",
         {"X/a/1", "X/b/1"},
         {"X/b/1", "X/a/1"},
         {"X/a/2", "X/b/1"},
         {"X/b/1", "X/a/2"},
         0,
         1,
         0,
         0},
        {"then in table order",
         {"X/a/1", "X/b/1"},
         {"X/c/1", "X/b/1"},
         {"X/a/1", "X/d/1"},
         {"X/c/1", "X/d/1"},
         0,
         1,
         0,
         0},
    };
    for (const MergeCase& c : cases) {
        const Merged merged = Merge(&c.base, c.ours, c.theirs);
        EXPECT_EQ(merged.accounts, c.result) << c.what;
        const MergeSummary& s = merged.outcome.summary;
        EXPECT_EQ(s.added, c.added) << c.what;
        EXPECT_EQ(s.changed, c.changed) << c.what;
        EXPECT_EQ(s.removed, c.removed) << c.what;
        EXPECT_EQ(s.keptTwice, c.keptTwice) << c.what;
        // Each account kept twice must also be listed under its new name.
        EXPECT_EQ(s.keptTwiceNames.size(), c.keptTwice) << c.what;
    }
}

TEST(DocumentMerge, WithoutABaseEveryAccountOfEitherSideIsKept) {
    // A is equal on both sides and appears once, B differs and is kept twice, and D is added at
    // the end. C is missing from theirs but stays, since without a base a removal cannot be told
    // from an account that was never there.
    const Merged merged = Merge(nullptr, {"A/a/1", "B/b/1", "C/c/1"}, {"B/b/2", "D/d/1", "A/a/1"});
    EXPECT_EQ(merged.accounts,
              (std::vector<std::string>{"A/a/1", "B/b/1", "B (2)/b/2", "C/c/1", "D/d/1"}));
    EXPECT_EQ(merged.outcome.summary.added, 1u);
    EXPECT_EQ(merged.outcome.summary.removed, 0u);
    EXPECT_EQ(merged.outcome.summary.keptTwiceNames, std::vector<std::string>{"B (2)"});
}

TEST(DocumentMerge, ASecondCopyIsNamedWithinTheNameRoomAndApartFromEveryOtherName) {
    const std::string full(127, 'n');
    Merged merged = Merge(nullptr, {full + "/a/1"}, {full + "/a/2"});
    ASSERT_EQ(merged.accounts.size(), 2u);
    // " (2)" takes 4 of the 127, so the name is cut to 123 before it is added.
    EXPECT_EQ(merged.accounts[1], full.substr(0, 123) + " (2)/a/2");

    // Cyrillic counted in characters for a classic document: 47 of them.
    std::string cyrillic;
    for (int i = 0; i < 47; ++i)
        cyrillic += "\xD0\x96";
    merged = Merge(nullptr, {cyrillic + "/a/1"}, {cyrillic + "/a/2"}, {47, true});
    ASSERT_EQ(merged.accounts.size(), 2u);
    // Each of these letters is two bytes. 47 - 4 = 43 characters remain, which is 86 bytes, and
    // the cut falls between letters.
    EXPECT_EQ(merged.accounts[1], cyrillic.substr(0, 2 * 43) + " (2)/a/2");

    // "A (2)" is already the name of an account that comes later in ours, so a new name has to be
    // checked against the whole list and not just the part written so far.
    merged = Merge(nullptr, {"A/a/1", "A (2)/z/1"}, {"A/a/2"});
    EXPECT_EQ(merged.accounts, (std::vector<std::string>{"A/a/1", "A (3)/a/2", "A (2)/z/1"}));

    // Two accounts of one name, each kept twice: the second copy is (3).
    merged = Merge(nullptr, {"A/a/1", "A/b/1"}, {"A/a/2", "A/b/2"});
    EXPECT_EQ(merged.accounts,
              (std::vector<std::string>{"A/a/1", "A (2)/a/2", "A/b/1", "A (3)/b/2"}));
}

TEST(DocumentMerge, AResultOverTheLimitIsRefusedAndLeavesTheTargetAlone) {
    std::vector<std::string> ours, theirs;
    // Names are all different, so nothing pairs up and the one account in theirs makes the total
    // kMaxRecords + 1.
    for (uint32_t i = 0; i < kMaxRecords; ++i)
        ours.push_back("o" + std::to_string(i) + "/l/p");
    theirs.push_back("new/l/p");
    const std::vector<AccountRecord> o = Accounts(ours), t = Accounts(theirs);
    auto out = std::make_unique<AccountRecord[]>(kMaxRecords);
    // A marker that shows whether a refused merge has written anything to the target.
    std::memset(out.get(), 'x', sizeof(AccountRecord) * kMaxRecords);
    const MergeOutcome outcome =
        MergeDocuments(nullptr, SideOf(o), SideOf(t), kProtectedRoom, out.get());
    EXPECT_EQ(outcome.fault, MergeFault::TooManyAccounts);
    EXPECT_EQ(outcome.count, kMaxRecords + 1);
    // The first byte and the last record are sampled, so a write at either end of the buffer would
    // be noticed.
    EXPECT_EQ(out[0].accountName[0], 'x');
    EXPECT_EQ(out[kMaxRecords - 1].comments[0], 'x');
}

TEST(ConflictCopies, EachToolsNameIsFoundAndNothingElse) {
    // The first entry is the document itself and must not be reported as its own copy. The next
    // six are copies, among them one in another letter case, and the expected list below refers to
    // them by position.
    const std::vector<std::string> folder = {
        "Passwords.cfy",
        "Passwords.sync-conflict-20270104-101500-ABCDEFG.cfy",
        "passwords.SYNC-CONFLICT-20270104-101500-7XK2QZ4.CFY",
        "Passwords (conflicted copy 2027-01-04 101500).cfy",
        "Passwords (Alice's conflicted copy 2027-01-04).cfy",
        "Passwords (Alice's conflicted copy 2027-01-04 (1)).cfy",
        "Passwords-LAPTOP.cfy",
        // Not copies: another document, a merged copy, a near miss each.
        "Passwords-Old.cfy",
        "Passwords.sync-conflict-20270104-101500-ABCDEFG.cfy.merged",
        "Passwords.sync-conflict-2027014-101500-ABCDEFG.cfy",
        "Passwords (conflicted copy 2027-01-04).cfy",
        "Passwords (conflicted copy 2027-01-04 101500).txt",
        "Other.sync-conflict-20270104-101500-ABCDEFG.cfy",
        "Passwords ( conflicted copy 2027-01-04).cfy",
    };
    // "laptop" matches "-LAPTOP" without regard to case, while "-Old" is not this computer's name
    // and so marks another document.
    const std::vector<ConflictCopy> copies = FindConflictCopies("Passwords.cfy", folder, "laptop");
    std::vector<std::string> names;
    for (const ConflictCopy& copy : copies)
        names.push_back(copy.name);
    EXPECT_EQ(names, (std::vector<std::string>{folder[1], folder[2], folder[3], folder[4],
                                               folder[5], folder[6]}));
    ASSERT_EQ(copies.size(), 6u);
    // Positions in copies are one lower than in folder, because the document itself was skipped.
    EXPECT_EQ(copies[0].tool, SyncTool::Syncthing);
    EXPECT_EQ(copies[2].tool, SyncTool::Nextcloud);
    EXPECT_EQ(copies[3].tool, SyncTool::Dropbox);
    EXPECT_EQ(copies[5].tool, SyncTool::OneDrive);
    // Without the computer's name, OneDrive's pattern is ambiguous.
    EXPECT_EQ(FindConflictCopies("Passwords.cfy", folder, "").size(), 5u);
    // The merged name no longer ends in .cfy. The same name stands in the folder above and was not
    // found, so a copy that has been merged is not offered again.
    EXPECT_EQ(MergedCopyName(folder[1]), folder[1] + ".merged");
}

} // namespace
