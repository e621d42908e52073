// convert: an older document to the current version, or to the other kind.
#include "cli/commands/command_setup.h"
#include "cli/command_support.h"
#include "cli/exit_codes.h"
#include "document/store/document_format.h"

namespace {

// A protected document of version 4.0, whose texts are in a legacy code
// page: any write makes it 4.1.
bool OlderProtected(const LoadedDocument& document) {
    return document.kind == DocumentKind::Protected &&
           document.header.minorVersion < kProtectedMinorVersion;
}

// An empty protection means the option was not given: then only the version is brought up to date
// and the kind stays as it is.
int ConvertCommand(CommandIo io, const DocumentOptions& options, const std::string& protection) {
    LoadedDocument document;
    if (int code = LoadWithPassword(io, options, document))
        return code;
    if (!protection.empty()) {
        const DocumentKind kind = ProtectionKind(protection);
        // The same kind alone is not enough to stop here. A 4.0 document with --protection strong
        // is already protected but still gets written, which makes it 4.1.
        if (kind == document.kind && !document.legacy && !OlderProtected(document)) {
            io.out << options.path << ": already " << protection << "; nothing to convert\n";
            return kExitOk;
        }
        if (kind != document.kind) {
            // A copy, so that the password handed to KeyDocument is not a reference into the very
            // document it is keying.
            const SecretString password = document.password;
            if (int code = KeyDocument(io, password, kind, document))
                return code;
        }
        // Reached with the old key too: when the kind stays and only the version is behind,
        // KeyDocument was skipped and the document is just written again.
        if (int code = WriteBack(io, options.path, document))
            return code;
        io.out << options.path << ": " << document.table.Count() << " accounts written "
               << (kind == DocumentKind::Protected ? "protected" : "classic") << "\n";
        if (kind == DocumentKind::Classic)
            io.err << "cofferly-cli: " << kClassicWarning << "\n";
        return kExitOk;
    }
    // Asked before the legacy test, since a 4.0 document not marked legacy would otherwise be
    // reported as having nothing to convert.
    if (OlderProtected(document)) {
        if (int code = WriteBack(io, options.path, document))
            return code;
        io.out << options.path << ": " << document.table.Count() << " accounts written as version "
               << kProtectedMajorVersion << '.' << kProtectedMinorVersion << "\n";
        return kExitOk;
    }
    if (!document.legacy) {
        io.out << options.path << ": already version " << document.header.majorVersion << '.'
               << document.header.minorVersion << "; nothing to convert\n";
        return kExitOk;
    }
    // What is left is a legacy document without --protection; it is written in its own kind at the
    // current version.
    if (int code = WriteBack(io, options.path, document))
        return code;
    io.out << options.path << ": " << document.table.Count() << " accounts written as version "
           << kCurrentMajorVersion << '.' << kCurrentMinorVersion << "\n";
    return kExitOk;
}

} // namespace

void AddConvertCommand(CommandSetup& setup) {
    // Stays empty unless --protection is given, which is how ConvertCommand tells the two uses
    // apart.
    auto conversion = std::make_shared<std::string>();
    CLI::App* convert = setup.app.add_subcommand(
        "convert", "write an older document as version 3.5, or with --protection as the other "
                   "kind (the backup keeps the old file)");
    AddDocument(convert, setup.document);
    convert
        ->add_option("--protection", *conversion,
                     "strong: only the password opens it (Argon2id key, AES-256-GCM); classic: "
                     "the program's original format, which several passwords open")
        ->check(CLI::IsMember({"strong", "classic"}));
    convert->callback([io = setup.io, &document = setup.document, &run = setup.run, conversion] {
        run = [io, &document, conversion] { return ConvertCommand(io, document, *conversion); };
    });
}
