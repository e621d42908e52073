/*
 * Merges two versions of an account table, using their common earlier version when there is one.
 * ThreeWay or TwoWay pairs the accounts through MatchAccounts, compares the pairs with SameAccount
 * and lists the result as Picks, which point into the callers' records. MergeDocuments then copies
 * the picks to the output and finds free names for the second copies. The result follows the order
 * of our table, with what only their side contributes at the end. The summary counts what the
 * merge does to our table, not the changes we had made ourselves.
 */
#include "document/store/document_merge.h"

#include "document/store/record_fields.h"
#include "document/store/text_encoding.h"

#include <cstring>
#include <set>
#include <string_view>
#include <unordered_map>

namespace {

constexpr int kUnmatched = -1;

// One account of the result: a record of either side, perhaps renamed.
struct Pick {
    // Points into one of the sides, whose records must stay in place and unchanged until the picks
    // are copied out.
    const AccountRecord* record;
    bool renamed;
};

std::string_view NameOf(const AccountRecord& record) {
    return FieldText(record, AccountField::AccountName);
}

std::string_view LoginOf(const AccountRecord& record) {
    return FieldText(record, AccountField::LoginName);
}

// Pairs accounts of `a` (those listed) with accounts of `b` (those listed)
// by account name, those of one name in table order, accounts of the same
// login name before the rest. Returns, for each account of `a`, the index
// of its partner in `b`.
std::vector<int> MatchAccounts(const MergeSide& a, const std::vector<uint32_t>& fromA,
                               const MergeSide& b, const std::vector<uint32_t>& fromB) {
    std::vector<int> partner(a.count, kUnmatched);
    std::unordered_map<std::string_view, std::vector<uint32_t>> byName;
    for (uint32_t j : fromB)
        byName[NameOf(b.records[j])].push_back(j);
    std::vector<bool> taken(b.count, false);
    // The first pass pairs only equal logins, the second takes what is left by name alone. With
    // Mail/ann and Mail/bob in `a` and Mail/bob and Mail/ann in `b`, a single pass by name would
    // pair ann with bob and report two changes that nobody made.
    for (bool sameLoginOnly : {true, false}) {
        for (uint32_t i : fromA) {
            if (partner[i] != kUnmatched)
                continue;
            auto group = byName.find(NameOf(a.records[i]));
            if (group == byName.end())
                continue;
            for (uint32_t j : group->second) {
                // An account of `b` is given out once. The pairing is therefore one to one, which
                // Reversed relies on.
                if (taken[j] || (sameLoginOnly && LoginOf(b.records[j]) != LoginOf(a.records[i])))
                    continue;
                partner[i] = static_cast<int>(j);
                taken[j] = true;
                break;
            }
        }
    }
    return partner;
}

std::vector<uint32_t> AllOf(const MergeSide& side) {
    std::vector<uint32_t> all(side.count);
    for (uint32_t i = 0; i < side.count; ++i)
        all[i] = i;
    return all;
}

// The accounts of a side with no partner in `partnerOf` (indexed by the
// other side), in table order.
std::vector<uint32_t> Unpaired(const MergeSide& side, const std::vector<int>& partnerOf) {
    std::vector<bool> paired(side.count, false);
    for (int j : partnerOf)
        if (j != kUnmatched)
            paired[static_cast<size_t>(j)] = true;
    std::vector<uint32_t> rest;
    for (uint32_t i = 0; i < side.count; ++i)
        if (!paired[i])
            rest.push_back(i);
    return rest;
}

// For each account of `b`, its partner in `a`, from `a`'s pairing.
std::vector<int> Reversed(const std::vector<int>& partnerOfA, uint32_t countB) {
    // For example {1, -1} with countB 3 becomes {-1, 0, -1}.
    std::vector<int> partnerOfB(countB, kUnmatched);
    for (size_t i = 0; i < partnerOfA.size(); ++i)
        if (partnerOfA[i] != kUnmatched)
            partnerOfB[static_cast<size_t>(partnerOfA[i])] = static_cast<int>(i);
    return partnerOfB;
}

// Both differ: ours stays, theirs follows it as a second copy.
void KeepBoth(std::vector<Pick>& picks, const AccountRecord& ours, const AccountRecord& theirs,
              MergeSummary& summary) {
    picks.push_back({&ours, false});
    picks.push_back({&theirs, true});
    ++summary.keptTwice;
}

// The bytes of `text` that fit in `room` less `reserve`, cut between
// characters.
size_t KeptOfName(std::string_view text, const NameRoom& room, size_t reserve) {
    // Also keeps the unsigned subtraction below from wrapping.
    if (reserve >= room.limit)
        return 0;
    const size_t limit = room.limit - reserve;
    if (!room.countedInCharacters)
        return CutUtf8(text.data(), text.size(), limit);
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // UTF-8 bytes of the form 10xxxxxx continue a character and are not counted. With a limit
        // of 3, "Zoëy" is cut before the y: three characters, four bytes.
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && characters++ == limit)
            return i;
    }
    return text.size();
}

size_t Characters(std::string_view text) {
    size_t count = 0;
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// "NAME (2)" within the name's room, or (3) and on when that is taken.
std::string SecondCopyName(std::string_view name, const NameRoom& room,
                           const std::set<std::string>& taken) {
    // The room is worked out anew for each number, since " (10)" is longer than " (9)". With a
    // limit of 10, "Mailserver" becomes "Mailse (2)". The candidates all end differently and
    // `taken` is finite, so the loop ends.
    for (unsigned copy = 2;; ++copy) {
        const std::string suffix = " (" + std::to_string(copy) + ")";
        const size_t reserve = room.countedInCharacters ? Characters(suffix) : suffix.size();
        std::string candidate(name.substr(0, KeptOfName(name, room, reserve)));
        candidate += suffix;
        if (!taken.count(candidate))
            return candidate;
    }
}

void PlaceName(AccountRecord& record, const std::string& name) {
    char* field = record.accountName;
    const size_t width = sizeof record.accountName;
    // Clears the whole field first, so that nothing of a longer old name stays behind a shorter
    // new one, and a name that is cut still ends in a zero.
    memset(field, 0, width);
    memcpy(field, name.data(), name.size() < width ? name.size() : width - 1);
}

std::vector<Pick> ThreeWay(const MergeSide& base, const MergeSide& ours, const MergeSide& theirs,
                           MergeSummary& summary) {
    const std::vector<uint32_t> allBase = AllOf(base);
    // Both sides are paired with the base, not with each other: the base index is what links our
    // account to theirs, even when one side has renamed the login.
    const std::vector<int> oursOfBase = MatchAccounts(base, allBase, ours, AllOf(ours));
    const std::vector<int> theirsOfBase = MatchAccounts(base, allBase, theirs, AllOf(theirs));
    const std::vector<int> baseOfOurs = Reversed(oursOfBase, ours.count);
    const std::vector<int> baseOfTheirs = Reversed(theirsOfBase, theirs.count);
    // Accounts new on both sides may be one account added twice.
    const std::vector<uint32_t> newOurs = Unpaired(ours, oursOfBase);
    const std::vector<uint32_t> newTheirs = Unpaired(theirs, theirsOfBase);
    // Only the accounts without a base partner take part, so a new account of ours cannot claim
    // one of theirs that already belongs to a base account.
    const std::vector<int> theirsOfNew = MatchAccounts(ours, newOurs, theirs, newTheirs);
    const std::vector<int> newOfTheirs = Reversed(theirsOfNew, theirs.count);

    std::vector<Pick> picks;
    for (uint32_t i = 0; i < ours.count; ++i) {
        const AccountRecord& o = ours.records[i];
        const int b = baseOfOurs[i];
        if (b == kUnmatched) {
            const int t = theirsOfNew[i];
            // When both sides added the same account, ours stands for both; the loop over their
            // accounts skips it because newOfTheirs has a partner for it.
            if (t == kUnmatched || SameAccount(o, theirs.records[t]))
                picks.push_back({&o, false});
            else
                KeepBoth(picks, o, theirs.records[t], summary);
            continue;
        }
        const AccountRecord& was = base.records[b];
        const int t = theirsOfBase[static_cast<size_t>(b)];
        const bool oursChanged = !SameAccount(o, was);
        if (t == kUnmatched) {
            if (oursChanged)
                picks.push_back({&o, false}); // removed there, changed here: kept
            else
                ++summary.removed;
            continue;
        }
        const AccountRecord& other = theirs.records[t];
        // With a base value of A: ours B and theirs A, or B on both sides, keeps ours; ours A and
        // theirs C takes theirs; ours B and theirs C keeps both.
        if (SameAccount(other, was) || SameAccount(other, o)) {
            picks.push_back({&o, false});
        } else if (!oursChanged) {
            picks.push_back({&other, false});
            ++summary.changed;
        } else {
            KeepBoth(picks, o, other, summary);
        }
    }
    // Adds what the loop over our accounts could not reach. An account we removed and they left
    // alone meets neither condition, so it stays removed and is not counted.
    for (uint32_t j = 0; j < theirs.count; ++j) {
        const AccountRecord& other = theirs.records[j];
        const int b = baseOfTheirs[j];
        if (b == kUnmatched) {
            if (newOfTheirs[j] == kUnmatched) {
                picks.push_back({&other, false});
                ++summary.added;
            }
        } else if (oursOfBase[static_cast<size_t>(b)] == kUnmatched &&
                   !SameAccount(other, base.records[b])) {
            picks.push_back({&other, false}); // removed here, changed there: kept
            ++summary.changed;
        }
    }
    return picks;
}

std::vector<Pick> TwoWay(const MergeSide& ours, const MergeSide& theirs, MergeSummary& summary) {
    // Without a base, a removal on one side looks like an addition on the other, so an account
    // found on one side only is kept. For the same reason no side of a differing pair can be
    // called the older, and both stay.
    const std::vector<int> theirsOfOurs = MatchAccounts(ours, AllOf(ours), theirs, AllOf(theirs));
    std::vector<Pick> picks;
    for (uint32_t i = 0; i < ours.count; ++i) {
        const AccountRecord& o = ours.records[i];
        const int t = theirsOfOurs[i];
        if (t == kUnmatched || SameAccount(o, theirs.records[t]))
            picks.push_back({&o, false});
        else
            KeepBoth(picks, o, theirs.records[t], summary);
    }
    for (uint32_t j : Unpaired(theirs, theirsOfOurs)) {
        picks.push_back({&theirs.records[j], false});
        ++summary.added;
    }
    return picks;
}

} // namespace

bool SameAccount(const AccountRecord& a, const AccountRecord& b) {
    // Only the fields listed in kFieldLayouts count. A difference elsewhere in the record is no
    // change to the merge, which then keeps our record of a pair.
    for (const FieldLayout& layout : kFieldLayouts)
        if (FieldText(a, layout.field) != FieldText(b, layout.field))
            return false;
    return true;
}

// `out` needs room for the accounts of both sides together, or for kMaxRecords if that is less. It
// must not overlap the sides, as later picks are still read from them while it is filled.
MergeOutcome MergeDocuments(const MergeSide* base, const MergeSide& ours, const MergeSide& theirs,
                            const NameRoom& room, AccountRecord* out) {
    MergeOutcome outcome;
    const std::vector<Pick> picks = base ? ThreeWay(*base, ours, theirs, outcome.summary)
                                         : TwoWay(ours, theirs, outcome.summary);
    // Tested before anything is written to `out`. The count then tells how many accounts the merge
    // would have had, so the caller must look at the fault before taking it for the number of
    // records in `out`.
    if (picks.size() > kMaxRecords) {
        outcome.fault = MergeFault::TooManyAccounts;
        outcome.count = static_cast<uint32_t>(picks.size());
        outcome.summary = {};
        return outcome;
    }
    std::set<std::string> names;
    // Names that stay are gathered before any copy is named, including those further down: if our
    // table has Mail and later Mail (2), the second copy of Mail becomes Mail (3).
    for (const Pick& pick : picks)
        if (!pick.renamed)
            names.emplace(NameOf(*pick.record));
    for (size_t k = 0; k < picks.size(); ++k) {
        out[k] = *picks[k].record;
        if (!picks[k].renamed)
            continue;
        const std::string name = SecondCopyName(NameOf(*picks[k].record), room, names);
        // Taken from now on, so a second conflict under the same name gets the next number.
        names.insert(name);
        PlaceName(out[k], name);
        outcome.summary.keptTwiceNames.push_back(name);
    }
    outcome.count = static_cast<uint32_t>(picks.size());
    return outcome;
}
