#include "cli/Cli.h"

#include <QCoreApplication>

#include <iostream>

int UsageError()
{
    std::cerr << "usage:\n"
                 "  pictavo-filter compile SOURCE OUTPUT.fil [--description TEXT]\n"
                 "  pictavo-filter compile --stages SOURCE\n"
                 "  pictavo-filter run PROGRAM.fil INPUT OUTPUT [--mask PICTURE] [--seed N]\n"
                 "                 [--primary A,R,G,B] [--secondary A,R,G,B]\n"
                 "  pictavo-filter dump PROGRAM.fil\n";
    return 2;
}

int main(int argc, char** argv)
{
    // Qt's image plugins (JPEG among them) are found through the application object.
    QCoreApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return UsageError();
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "compile") return CompileCommand(args);
    if (command == "run") return RunCommand(args);
    if (command == "dump") return DumpCommand(args);
    return UsageError();
}
