// cofferly-cli's arguments and help: parses them and runs one command.
#pragma once
#include <ostream>

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
