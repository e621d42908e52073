// How a command joins cofferly-cli: each file of commands/ holds one
// command's options and its run, and adds them to the app through its
// Add...Command below; cli_app.cpp calls these in the order help lists
// them.
#pragma once
#include "cli/commands.h"
#include "cli/secret_memory.h"
#include "settings/settings_rules.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct DocumentSession;

// Runs one command of an open session, its words as typed; the exit code.
using SessionCommand = int (*)(const std::vector<SecretString>& words,
                               const DocumentSession& session, CommandIo io);

struct CommandSetup {
    CLI::App& app;
    CommandIo io;
    // One for every command: --code-page may come before the command too.
    DocumentOptions& document;
    // The chosen command's run, set when its options have been parsed.
    std::function<int()>& run;
    // For open, whose session runs the others.
    SessionCommand runInSession;
};

void AddCodePage(CLI::App* command, DocumentOptions& document);
// FILE, and unless `password` is false --password-fd and --code-page.
void AddDocument(CLI::App* command, DocumentOptions& document, bool password = true);

// "4 to 46", and the check that holds an option to the range.
std::string RangeText(const NumberRange& range);
CLI::Range RangeCheck(const NumberRange& range);

// "unknown command" with the list of them; returns kExitUsage.
int UnknownCommand(CLI::App& app, const std::string& name, std::ostream& err);

void AddListCommand(CommandSetup& setup);
void AddShowCommand(CommandSetup& setup);
void AddSearchCommand(CommandSetup& setup);
void AddClipCommand(CommandSetup& setup);
void AddAddCommand(CommandSetup& setup);
void AddEditCommand(CommandSetup& setup);
void AddRmCommand(CommandSetup& setup);
void AddExportCommand(CommandSetup& setup);
void AddImportCommand(CommandSetup& setup);
void AddMergeCommand(CommandSetup& setup);
void AddVerifyCommand(CommandSetup& setup);
void AddConvertCommand(CommandSetup& setup);
void AddPasswdCommand(CommandSetup& setup);
void AddNewCommand(CommandSetup& setup);
void AddGenerateCommand(CommandSetup& setup);
void AddMvCommand(CommandSetup& setup);
void AddTotpCommand(CommandSetup& setup);
void AddDicewareCommand(CommandSetup& setup);
void AddOpenCommand(CommandSetup& setup);
void AddAnalyzeCommand(CommandSetup& setup);
void AddEstimateCommand(CommandSetup& setup);
void AddHelpCommand(CommandSetup& setup);
