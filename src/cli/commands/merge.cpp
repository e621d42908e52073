// merge: other copies of a document brought into it, with nothing lost.
#include "cli/commands/command_setup.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"
#include "document/store/conflict_copies.h"
#include "document/store/document_merge.h"

#include <cstring>
#include <memory>

namespace {

// Merges other copies into one document in memory, one after another, and writes the result once
// at the end. Each copy is read with the document's password or one asked for it, then merged with
// what the earlier copies gave, against an optional common base. The loop also carries the
// strongest protection and the last asked password forward, and the document is keyed again if
// either differs from its own. Conflict copies are renamed only after the write succeeded, so a
// failure before that leaves them to be found again.
struct MergeOptions {
    std::vector<std::string> others;
    std::string base;
    bool conflicts = false;
    bool dryRun = false;
};

// Another copy of the document, read with the document's password first:
// a copy saved on another device may have a newer one, which is then asked
// (the next --password-fd line). `asked` says whether it was.
int LoadOther(CommandIo io, const DocumentOptions& document, const std::string& path,
              const SecretString& password, LoadedDocument& other, bool& asked) {
    // Every other option stays as for the document; only the path differs, so the copy is read
    // under the same settings.
    DocumentOptions options = document;
    options.path = path;
    other.password = password;
    asked = false;
    const int code = ReadWithPassword(io, options, other, false);
    // Only a wrong password leads on to a question. Success and every other failure return here
    // with asked still false, which tells the caller that the document's own password was enough.
    if (code != kExitWrongPassword)
        return code;
    std::string error;
    const std::string prompt = "Password for " + path + " (not the document's): ";
    if (!ReadPassword(document.passwordFd, prompt.c_str(), other.password, error))
        return Fail(io, kExitUsage, path + ": the document's password does not open it; " + error);
    asked = true;
    return ReadWithPassword(io, options, other);
}

MergeSide SideOf(const LoadedDocument& document) {
    return {document.Records(), static_cast<uint32_t>(document.Count())};
}

std::string SummaryText(const MergeSummary& summary) {
    std::string text = std::to_string(summary.added) + " added, " +
                       std::to_string(summary.changed) + " changed, " +
                       std::to_string(summary.removed) + " removed, " +
                       std::to_string(summary.keptTwice) + " kept twice";
    // The first name follows a colon and later ones a comma: for A and B the text ends in kept
    // twice: "A", "B". Without names it ends after the count.
    for (size_t i = 0; i < summary.keptTwiceNames.size(); ++i)
        text += (i ? ", \"" : ": \"") + Shown(summary.keptTwiceNames[i]) + "\"";
    return text;
}

// Renames each merged copy so that it is neither lost nor offered again.
int SetCopiesAside(CommandIo io, const std::vector<std::string>& copies) {
    // One failed rename does not stop the others: each copy gets its try, and the failure is kept
    // as the result even if later renames succeed.
    int result = kExitOk;
    for (const std::string& copy : copies) {
        uint32_t error = 0;
        const std::string merged = MergedCopyName(copy);
        if (RenameWithoutReplacing(copy, merged, error)) {
            io.out << TerminalSafe(copy) << ": renamed " << TerminalSafe(merged) << '\n';
            continue;
        }
        result = Fail(io, kExitFailure,
                      TerminalSafe(copy) + ": merged, but could not be renamed " +
                          TerminalSafe(merged) + ": " + ErrorText(error));
    }
    return result;
}

int MergeCommand(CommandIo io, const DocumentOptions& options, const MergeOptions& merge) {
    // Both usage checks come before the document is loaded, so a wrong command line fails without
    // a password being asked.
    if (merge.conflicts && !merge.base.empty())
        return Fail(io, kExitUsage,
                    "--base: conflict copies have no base; they are merged keeping every account");
    if (!merge.conflicts && merge.others.empty())
        return Fail(io, kExitUsage, "OTHER: give the copies to merge, or --conflicts");
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    const std::string& path = options.path;
    std::vector<std::string> others = merge.others;
    std::vector<std::string> copies;
    // Conflict copies are added after the OTHERs given by name. They are also kept in their own
    // list, because only they are renamed at the end; a named OTHER keeps its name.
    if (merge.conflicts) {
        copies = ConflictCopiesBeside(path);
        if (copies.empty() && others.empty()) {
            io.out << path << ": no conflict copies beside it; nothing merged\n";
            return FinishOutput(io);
        }
        others.insert(others.end(), copies.begin(), copies.end());
    }

    std::unique_ptr<LoadedDocument> base;
    bool asked = false;
    if (!merge.base.empty()) {
        // The base may have an older password, which is asked if needed but never becomes the
        // document's: each LoadOther call in the loop sets asked afresh.
        base = std::make_unique<LoadedDocument>();
        if (int code = LoadOther(io, options, merge.base, document.password, *base, asked))
            return code;
    }

    // The newest password is the last one asked for a copy; a protected
    // copy makes the result protected.
    SecretString newer = document.password;
    std::string newerFrom;
    DocumentKind kind = document.kind;
    RecordTable merged;
    for (const std::string& otherPath : others) {
        LoadedDocument other;
        if (int code = LoadOther(io, options, otherPath, document.password, other, asked))
            return code;
        if (asked) {
            newer = other.password;
            newerFrom = otherPath;
        }
        // The kind can only go from classic to protected here, never back, so one protected copy
        // decides for the whole merge whatever its place in the order.
        if (other.kind == DocumentKind::Protected)
            kind = DocumentKind::Protected;
        // The room for a name follows the kind reached so far, not the one the document was read
        // with. If the second copy is the first protected one, the first is merged under classic
        // limits and the second under protected ones.
        const FieldRules rules{kind, document.codec};
        const NameRoom room{FieldLimit(rules, AccountField::AccountName),
                            kind == DocumentKind::Classic};
        MergeSide baseSide;
        if (base)
            baseSide = SideOf(*base);
        // The result goes to a table of its own because the document is still being read as one of
        // the sides. Without a base a null pointer is passed, not an empty side.
        const MergeOutcome outcome = MergeDocuments(base ? &baseSide : nullptr, SideOf(document),
                                                    SideOf(other), room, merged.Records());
        // Returning here leaves the file as it was, even when earlier copies were already merged
        // in memory and reported.
        if (outcome.fault == MergeFault::TooManyAccounts)
            return Fail(io, kExitFailure,
                        path + ": merging " + otherPath + " gives " +
                            std::to_string(outcome.count) + " accounts, more than the " +
                            std::to_string(kMaxRecords) + " a document holds; nothing written");
        // The result becomes the document's side for the next copy. With copies A and B, B is
        // merged into the document and A together.
        memcpy(document.table.Records(), merged.Records(), outcome.count * sizeof(AccountRecord));
        document.table.SetCount(outcome.count);
        io.out << path << ": merged " << otherPath << ": " << SummaryText(outcome.summary) << '\n';
    }

    // Compared before KeyDocument gets the document, and kept because the closing message needs
    // the answer after the write.
    const bool newKind = kind != document.kind;
    if (!newerFrom.empty() || newKind)
        if (int code = KeyDocument(io, newer, kind, document))
            return code;
    if (merge.dryRun) {
        io.out << path << ": " << document.Count()
               << (document.Count() == 1 ? " account" : " accounts")
               << " after the merge; nothing written (--dry-run)\n";
        return FinishOutput(io);
    }
    // The write must come before the renames: a copy set aside first would no longer be offered if
    // the write then failed.
    if (int code = WriteBack(io, path, document))
        return code;
    io.out << path << ": " << document.Count() << (document.Count() == 1 ? " account" : " accounts")
           << " written";
    if (newKind)
        io.out << ", protected, as a merged copy was";
    if (!newerFrom.empty())
        io.out << "; its access password is now that of " << newerFrom << ", the newer one";
    io.out << '\n';
    const int renamed = SetCopiesAside(io, copies);
    const int output = FinishOutput(io);
    // A failed rename takes precedence over the output's result, so the exit code shows it
    // although the document is written.
    return renamed ? renamed : output;
}

} // namespace

void AddMergeCommand(CommandSetup& setup) {
    // The parser fills these fields after this function has returned; the callback's shared
    // pointer keeps them alive until the command runs.
    auto merge = std::make_shared<MergeOptions>();
    CLI::App* command = setup.app.add_subcommand(
        "merge", "bring other copies of the document into it, every account of each kept");
    AddDocument(command, setup.document);
    command->add_option("OTHER", merge->others, "copies of the document to merge into it");
    command->add_option("--base", merge->base,
                        "the document as both copies last had it: a change on one side then "
                        "takes that side, and an account removed on one side goes");
    command->add_flag("--conflicts", merge->conflicts,
                      "merge every sync tool's conflict copy beside the document, each renamed "
                      "NAME.merged afterwards");
    command->add_flag("--dry-run", merge->dryRun, "say what the merge does; write nothing");
    command->footer(
        "\nAn OTHER is read with the document's password first; when it has another (changed on "
        "another device), that is asked, or read as the next --password-fd line, and the merged "
        "document keeps it. A protected copy makes the merged document protected.");
    command->callback([io = setup.io, &document = setup.document, &run = setup.run, merge] {
        run = [io, &document, merge] { return MergeCommand(io, document, *merge); };
    });
}
