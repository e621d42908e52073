// Every committed CSV layout and KeePass database imported by the native
// companion, against the results kept beside the samples, which the Windows
// companion must give too (the Wine cross-check reads the same files). With
// COFFERLY_WRITE_IMPORT_RESULTS=1 the test writes them afresh instead.
#include "native/cli/fixture_documents.h"
#include "support/import_result_cases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

void Replace(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

TEST(ImportResults, EverySourceImportsAsItsKeptResult) {
    const bool write = getenv("COFFERLY_WRITE_IMPORT_RESULTS") != nullptr;
    for (const ImportResultCase& c : ImportResultCases()) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string source = std::string(COFFERLY_SAMPLES) + "/" + c.source;
        const std::string path = folder.Path("a.cfy");
        std::vector<std::string> args{"import", path, "--new"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        if (!c.keyFile.empty())
            args.insert(args.end(),
                        {"--key-file", std::string(COFFERLY_SAMPLES) + "/" + c.keyFile});
        args.push_back(source);
        CliResult imported = RunCofferlyCli(args, c.passwords);
        CliResult exported = RunCofferlyCli({"export", path, "--format", "json"}, {"pass"});
        std::string result = "exit " + std::to_string(imported.code) + "\n" + imported.out +
                             imported.err + "---\n" + exported.out;
        Replace(result, source, "SOURCE");
        Replace(result, path, "DOCUMENT");
        const std::string kept = std::string(COFFERLY_SAMPLES) + "/imported/" + c.name + ".txt";
        if (write) {
            std::ofstream(kept, std::ios::binary) << result;
            continue;
        }
        std::ifstream in(kept, std::ios::binary);
        std::stringstream expected;
        expected << in.rdbuf();
        EXPECT_EQ(result, expected.str());
    }
}
