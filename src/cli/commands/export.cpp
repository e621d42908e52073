// export: every field of every account, as CSV or JSON.
#include "cli/commands/command_setup.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"
#include "cli/text_export.h"

#include <filesystem>
#include <system_error>

namespace {

// Compares the files themselves, not their spelling, so a relative path or a link to the same file
// matches too. An error, such as an output file that does not exist yet, gives false instead of an
// exception.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

int ExportCommand(CommandIo io, const DocumentOptions& options, const std::string& format,
                  const std::string& outputPath, bool raw) {
    // Matters to CSV alone; the JSON exports below are not given it.
    const CsvCells cells = raw ? CsvCells::Raw : CsvCells::Guarded;
    // Checked before the load, so a wrong output path costs no password prompt. The backup is
    // guarded as well as the document, because writing the export over either would lose a copy of
    // the accounts.
    if (!outputPath.empty() && outputPath != "-" &&
        (SameFile(outputPath, options.path) ||
         SameFile(outputPath, BackupPath(options.path, CompanionFiles().Separators()))))
        return Fail(io, kExitUsage, outputPath + ": would replace the document or its backup");
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    NoteClassic(io, options.path, document);
    if (outputPath.empty() || outputPath == "-") {
        // In pieces: a megabyte of output need not be held at once.
        const ExportSink toStream = [](const SecretString& piece, void* context) {
            Write(*static_cast<std::ostream*>(context), piece);
            // The stream's state after the write is the answer: false once a piece could not be
            // written, for instance to a closed pipe. The stream comes in through context because
            // a lambda used as a plain callback captures nothing.
            return static_cast<bool>(*static_cast<std::ostream*>(context));
        };
        const bool ok =
            format == "json"
                ? ExportJsonTo(document.Records(), static_cast<uint32_t>(document.Count()),
                               toStream, &io.out)
                : ExportCsvTo(document.Records(), static_cast<uint32_t>(document.Count()), toStream,
                              &io.out, cells);
        return ok ? FinishOutput(io) : FinishOutput(io, true);
    }
    // For a file the whole text is built first and written in one call, so the output file is not
    // touched until the export is complete.
    const SecretString text =
        format == "json"
            ? ExportJson(document.Records(), static_cast<uint32_t>(document.Count()))
            : ExportCsv(document.Records(), static_cast<uint32_t>(document.Count()), cells);
    SecretWorkMemory memory;
    const StoreFault fault =
        WriteWholeFile(CompanionFiles(), memory, outputPath,
                       reinterpret_cast<const unsigned char*>(text.data()), text.size());
    // A StoreFault that tests true is a failure; its report supplies both the exit code and the
    // message.
    if (fault) {
        const FaultReport report = DescribeFault(CompanionFiles(), fault, true);
        return Fail(io, ExitCodeFor(report.kind), report.message);
    }
    return kExitOk;
}

} // namespace

void AddExportCommand(CommandSetup& setup) {
    struct Options {
        // An empty output means standard output, the same as "-".
        std::string format = "csv", output;
        bool raw = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* exportCommand =
        setup.app.add_subcommand("export", "every field of every account, as CSV or JSON (UTF-8)");
    AddDocument(exportCommand, setup.document);
    exportCommand
        ->add_option("-f,--format", options->format,
                     "csv (RFC 4180, header row; the default) or json")
        ->check(CLI::IsMember({"csv", "json"}));
    exportCommand->add_option("-o,--output", options->output,
                              "write to this file (readable by its owner only) instead of "
                              "standard output");
    exportCommand->add_flag("--raw", options->raw,
                            "CSV: every cell as it is; without it a cell starting with = + - @, "
                            "a tab or a CR gets an apostrophe before it, so that a spreadsheet "
                            "does not run it, and a sixth column says so for our own import");
    // The document is captured by reference, so the run sees the path and password options as
    // parsing left them.
    exportCommand->callback([io = setup.io, &document = setup.document, &run = setup.run, options] {
        run = [io, &document, options] {
            return ExportCommand(io, document, options->format, options->output, options->raw);
        };
    });
}
