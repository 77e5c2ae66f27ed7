#include "cli/Cli.h"

int RunCommand(const std::vector<std::string>&) { return UsageError(); }
