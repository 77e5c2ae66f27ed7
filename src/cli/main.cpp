#include "cli/Cli.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return UsageError();
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "--help" || command == "-h") return args.empty() ? HelpCommand({}) : UsageError();
    if (command == "--version") return args.empty() ? VersionCommand() : UsageError();
    if (command == "help") return HelpCommand(args);
    // "run --help" and the like: the help of that command.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h") &&
        (command == "compile" || command == "run" || command == "dump"))
        return HelpCommand({command});
    if (command == "compile") return CompileCommand(args);
    if (command == "run") return RunCommand(args);
    if (command == "dump") return DumpCommand(args);
    return UsageError();
}
