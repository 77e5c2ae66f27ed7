#pragma once
#include <string>
#include <vector>

// Each subcommand of pictavo-filter takes the arguments after its name and returns the
// process exit code: 0 success, 1 failure (message on standard error), 2 wrong usage.
int CompileCommand(const std::vector<std::string>& args);
int RunCommand(const std::vector<std::string>& args);
int DumpCommand(const std::vector<std::string>& args);

// Prints the reason, when there is one, and the usage text to standard error; returns 2.
int UsageError(const std::string& reason = {});

// --help, -h and help COMMAND: the usage (of one command) on standard output, exit 0.
// An unknown command is wrong usage.
int HelpCommand(const std::vector<std::string>& args);
// --version: "pictavo-filter VERSION" on standard output.
int VersionCommand();
