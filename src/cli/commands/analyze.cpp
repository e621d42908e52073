// analyze: the accounts whose passwords are reused or weak, or in an
// offline list of breached ones, named by account; no password is printed.
#include "cli/commands/command_setup.h"
#include "cli/command_support.h"
#include "cli/companion_files.h"
#include "cli/exit_codes.h"
#include "cli/password_strength.h"
#include "cli/pwned_list.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Returns a view and not a copy, so it must not be kept beyond the document or a change to its
// records.
std::string_view PasswordOf(const LoadedDocument& document, uint32_t index) {
    return FieldText(document.Records()[index], AccountField::Password);
}

// The accounts that share a password, a group for each password, in the
// document's order.
std::vector<std::vector<uint32_t>> ReusedGroups(const LoadedDocument& document) {
    std::vector<uint32_t> order;
    // Empty passwords are left out, or the accounts without one would be listed as sharing a
    // password.
    for (uint32_t i = 0; i < document.Count(); ++i)
        if (!PasswordOf(document, i).empty())
            order.push_back(i);
    // Sorting the indices by password puts equal ones side by side, so one pass finds the groups.
    // The sort is stable, which keeps the document's order within each group.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return PasswordOf(document, a) < PasswordOf(document, b);
    });
    std::vector<std::vector<uint32_t>> groups;
    for (size_t i = 0; i < order.size();) {
        size_t end = i + 1;
        while (end < order.size() &&
               PasswordOf(document, order[end]) == PasswordOf(document, order[i]))
            ++end;
        // A run of one is a password used once and makes no group. Either way `i` moves on to the
        // end of the run, so no account lands in two groups.
        if (end - i > 1)
            groups.emplace_back(order.begin() + static_cast<long>(i),
                                order.begin() + static_cast<long>(end));
        i = end;
    }
    // The groups were found in password order. With the passwords "z", "a", "z", "a" they come out
    // as {1, 3}, {0, 2}; as they share no account, their first indices decide and the sort gives
    // {0, 2}, {1, 3}.
    std::sort(groups.begin(), groups.end());
    return groups;
}

std::string Named(const LoadedDocument& document, uint32_t index) {
    return "\"" + Shown(document.Records()[index].accountName) + "\"";
}

// The accounts whose password the list holds, and how often it was seen.
int ReportBreached(CommandIo io, const LoadedDocument& document, const std::string& listPath) {
    PwnedList list(CompanionFiles());
    std::string error;
    if (!list.Open(listPath, error))
        return Fail(io, kExitNotFound, error);
    // Matches are collected before any is printed, so a lookup that fails halfway leaves no
    // partial list on `out`.
    std::vector<std::pair<uint32_t, uint64_t>> found;
    for (uint32_t i = 0; i < document.Count(); ++i) {
        const std::string_view password = PasswordOf(document, i);
        uint64_t seen = 0;
        if (password.empty())
            continue;
        if (!list.Count(password, seen, error))
            return Fail(io, kExitFailure, listPath + ": " + error);
        if (seen)
            found.emplace_back(i, seen);
    }
    io.out << "In the list of breached passwords: "
           << (found.empty() ? std::string("none") : std::to_string(found.size())) << '\n';
    for (const auto& [index, seen] : found)
        io.out << "  " << Named(document, index) << ": seen " << seen
               << (seen == 1 ? " time\n" : " times\n");
    return kExitOk;
}

// Prints its sections in a fixed order: reused, weak, without a password, and the breached list
// last, when a path was given. A list that cannot be opened is thus reported after the other
// findings have been written, and its exit code becomes the command's.
int AnalyzeCommand(CommandIo io, const DocumentOptions& options, const std::string& hibp) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    // Goes to the error stream, so what a script reads from `out` is the same with or without this
    // note.
    if (!StrengthKnowsPatterns() && !options.quiet)
        io.err << "cofferly-cli: this build has no zxcvbn: weak means short or of few character "
                  "classes, and a dictionary word of many letters passes\n";
    const auto groups = ReusedGroups(document);
    io.out << "Reused passwords: "
           << (groups.empty() ? "none"
                              : std::to_string(groups.size()) +
                                    (groups.size() == 1 ? " password" : " passwords"))
           << '\n';
    for (const auto& group : groups) {
        std::string names;
        for (const uint32_t index : group)
            names += (names.empty() ? "" : ", ") + Named(document, index);
        io.out << "  " << group.size() << " accounts: " << names << '\n';
    }
    std::vector<std::pair<uint32_t, double>> weak;
    for (uint32_t i = 0; i < document.Count(); ++i) {
        const std::string_view password = PasswordOf(document, i);
        if (password.empty())
            continue;
        const StrengthEstimate estimate = EstimateStrength(password);
        // An estimate of exactly kWeakBits does not count as weak. The bits are kept with the
        // index so that the printing loop need not estimate again.
        if (estimate.bits < kWeakBits)
            weak.emplace_back(i, estimate.bits);
    }
    io.out << "Weak passwords (under " << kWeakBits
           << " bits): " << (weak.empty() ? std::string("none") : std::to_string(weak.size()))
           << '\n';
    char bits[16];
    for (const auto& [index, estimate] : weak) {
        // 1e10 is the ten billion guesses a second that the help text names. By its reckoning 40
        // bits are 2^40 guesses, and half of them, about 5.5e11, take some 55 seconds.
        snprintf(bits, sizeof bits, "%.1f", estimate);
        io.out << "  " << Named(document, index) << ": " << bits << " bits, found in "
               << CrackTime(estimate, 1e10) << " offline\n";
    }
    // Accounts without a password were skipped by the reuse and strength passes, and
    // ReportBreached skips them too, so this count is where they show.
    const uint32_t empty = static_cast<uint32_t>(std::count_if(
        document.Records(), document.Records() + document.Count(), [](const AccountRecord& record) {
            return FieldText(record, AccountField::Password).empty();
        }));
    if (empty)
        io.out << "Without a password: " << empty << (empty == 1 ? " account\n" : " accounts\n");
    if (!hibp.empty())
        if (int code = ReportBreached(io, document, hibp))
            return code;
    return FinishOutput(io);
}

} // namespace

void AddAnalyzeCommand(CommandSetup& setup) {
    CLI::App* analyze = setup.app.add_subcommand(
        "analyze", "the accounts whose passwords are reused or weak, by name; no password shown");
    AddDocument(analyze, setup.document);
    // Shared, because the option writes into it during parsing and `run` reads it after this
    // function has returned. It stays empty when --hibp is not given, which AnalyzeCommand takes
    // as no list to search.
    auto hibp = std::make_shared<std::string>();
    analyze->add_option("--hibp", *hibp,
                        "an offline list of breached passwords' SHA-1 hashes, sorted, one "
                        "\"HASH:COUNT\" a line (the Pwned Passwords text download); each "
                        "password is looked up in it without reading it whole");
    // This text and the note in AnalyzeCommand both depend on StrengthKnowsPatterns; a change to
    // how strength is estimated needs both wordings kept in step.
    analyze->footer(std::string("\nWeak: under ") + std::to_string(static_cast<int>(kWeakBits)) +
                    " bits by " +
                    (StrengthKnowsPatterns() ? "zxcvbn's estimate (dictionary words, names, "
                                               "keyboard walks, dates, repeats)"
                                             : "length and character classes (this build has no "
                                               "zxcvbn)") +
                    "; the time is half the guesses at ten billion a second, a fast hash "
                    "offline.");
    analyze->callback([io = setup.io, &document = setup.document, &run = setup.run, hibp] {
        run = [io, &document, hibp] { return AnalyzeCommand(io, document, *hibp); };
    });
}
