#include "cli/Cli.h"

int DumpCommand(const std::vector<std::string>&) { return UsageError(); }
