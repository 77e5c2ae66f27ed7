#include "cli/Cli.h"

int CompileCommand(const std::vector<std::string>&) { return UsageError(); }
