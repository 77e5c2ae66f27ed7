#include "cli/Cli.h"

#include "files/FileReplacing.h"

#include <csignal>

namespace {

// Ctrl+C, a kill or a closed terminal during a save must not leave the half-written temporary file behind.
void StopWriting(int signal)
{
    RemoveUnfinishedTemporaries();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

int main(int argc, char** argv)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = StopWriting;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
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
