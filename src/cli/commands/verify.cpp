// verify: whether a document is sound, and what it is.
#include "cli/commands/command_setup.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"
#include "document/store/document_format.h"

namespace {

// A document that does not load has failed already, with the exit code of LoadWithPassword. What
// is left is to look for conflict copies, to check a classic file for surplus bytes and to
// describe the document.
int VerifyCommand(CommandIo io, const DocumentOptions& options) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    MentionConflictCopies(io, options.path);
    // A protected document is finished here; the size comparison below applies to classic files
    // alone.
    if (document.kind == DocumentKind::Protected) {
        // The memory is kept in KiB and printed in whole MiB by integer division, so 65536 reads
        // as 64 MiB.
        const KdfParameters& key = document.key.parameters;
        io.out << options.path << ": sound, protected (version " << document.header.majorVersion
               << '.' << document.header.minorVersion << ": Argon2id with " << key.memoryKiB / 1024
               << " MiB, " << key.iterations << (key.iterations == 1 ? " pass, " : " passes, ")
               << key.parallelism << (key.parallelism == 1 ? " lane" : " lanes")
               << "; AES-256-GCM), " << document.Count()
               << (document.Count() == 1 ? " account" : " accounts") << '\n';
        return FinishOutput(io);
    }
    // The header tells how long the file must be. With 1000 bytes expected and 1010 found, the
    // message counts 10 bytes too many. The difference is read as a surplus, so a shorter file
    // must have been refused while loading.
    const uint64_t expected = ExpectedFileSize(document.header);
    if (document.fileSize != expected)
        return Fail(io, kExitDamaged,
                    options.path + ": damaged: " + std::to_string(document.fileSize - expected) +
                        " bytes follow the last record");
    io.out << options.path << ": sound, classic, version " << document.header.majorVersion << '.'
           << document.header.minorVersion << ", " << document.Count()
           << (document.Count() == 1 ? " account" : " accounts");
    // An older version is still sound and keeps the success path; the line just gains a hint.
    if (document.legacy)
        io.out << " (an older version: cofferly-cli convert makes it " << kCurrentMajorVersion
               << '.' << kCurrentMinorVersion << ")";
    io.out << '\n';
    return FinishOutput(io);
}

} // namespace

void AddVerifyCommand(CommandSetup& setup) {
    CLI::App* verify = setup.app.add_subcommand(
        "verify", "check signature, size, record count and password; exit 0 only when sound");
    AddDocument(verify, setup.document);
    verify->callback([io = setup.io, &document = setup.document, &run = setup.run] {
        run = [io, &document] { return VerifyCommand(io, document); };
    });
}
