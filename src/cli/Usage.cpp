/*
 * Holds the command-line help texts and the commands that print them. UsageError writes the
 * synopsis to standard error with exit status 2. Help without arguments writes the same synopsis
 * to standard output after the version line. Per-command help lives in a map built on first use
 * and looked up by the exact command name. Each printing command returns 1 when writing to
 * standard output has failed, so a closed pipe shows in the exit status.
 */
#include "cli/Cli.h"

#include <iostream>
#include <map>

namespace {

// This text is printed both by UsageError and by plain --help, so one edit shows in both places.
const char* const Synopsis =
    "usage:\n"
    "  pictavo-filter compile SOURCE OUTPUT.fil [--description TEXT]\n"
    "  pictavo-filter compile --stages SOURCE\n"
    "  pictavo-filter run PROGRAM.fil INPUT OUTPUT [--mask PICTURE] [--seed N]\n"
    "                 [--primary A,R,G,B] [--secondary A,R,G,B] [--quality N] [--keep-going]\n"
    "                 [--set NAME=VALUE]... [--strip] [--strip-location]\n"
    "  pictavo-filter run PROGRAM.fil INPUT... --out-dir DIR [--format EXT] [--force] [...]\n"
    "  pictavo-filter dump PROGRAM.fil\n"
    "  pictavo-filter --help | -h | help COMMAND | --version\n";

// What `help COMMAND` adds to the synopsis, one entry per command.
const std::map<std::string, std::string>& CommandHelp()
{
    // As a function-local static, the map is built once, on the first call, with initialisation
    // made thread-safe by the language. It is returned by reference, so find and end in
    // HelpCommand refer to the same map.
    static const std::map<std::string, std::string> help{
        {"compile",
         "usage:\n"
         "  pictavo-filter compile SOURCE OUTPUT.fil [--description TEXT]\n"
         "  pictavo-filter compile --stages SOURCE\n"
         "\n"
         "Compiles a filter written in the filter language into OUTPUT.fil, the file the\n"
         "Filter Creator writes. SOURCE may be - for standard input. On an error the place\n"
         "and reason go to standard error, the exit status is 1 and OUTPUT stays as it was.\n"
         "--stages prints the text after every compiler pass instead.\n"},
        {"run",
         "usage:\n"
         "  pictavo-filter run PROGRAM.fil INPUT OUTPUT [OPTIONS]\n"
         "  pictavo-filter run PROGRAM.fil INPUT... --out-dir DIR [--format EXT] [--force] [OPTIONS]\n"
         "\n"
         "Opens INPUT as File > Open does, runs the filter over the whole picture and writes\n"
         "OUTPUT in the format its extension names. PROGRAM may be a bare filter name (Blur):\n"
         "where this program's folder cannot be written it is looked up in your own library\n"
         "(~/.local/share/Pictavo/Filters), then in the one beside this program; a regular\n"
         "file of that name here comes first.\n"
         "With --out-dir every INPUT is filtered into DIR under its own name, several at once;\n"
         "a picture that fails is reported and the others go on (exit status 1 if any failed).\n"
         "\n"
         "  --mask PICTURE       limit the filter by a selection mask (its red channel)\n"
         "  --seed N             make rand1..rand3 reproducible\n"
         "  --primary A,R,G,B    the primary colour (default 0,0,0,0)\n"
         "  --secondary A,R,G,B  the secondary colour (default 0,255,255,255)\n"
         "  --quality N          the JPEG quality written, 1 to 100 (default 92)\n"
         "  --set NAME=VALUE     give the program's parameter NAME (any case) this value,\n"
         "                       within its range; repeatable; a parameter not given takes\n"
         "                       its default ('pictavo-filter dump' lists them)\n"
         "  --keep-going         run on when the first 1,000 pixels all end on the budget of\n"
         "                       1,000,000 steps per pixel (without it the run stops there);\n"
         "                       every pixel keeps that budget\n"
         "  --strip              write the pixels and the colour profile only, without the\n"
         "                       photo information (Exif, XMP, IPTC) INPUT carries\n"
         "  --strip-location     keep the photo information but not the location (GPS, the\n"
         "                       place names)\n"
         "  --out-dir DIR        batch: the folder for the filtered pictures\n"
         "  --format EXT         batch: write EXT pictures (png, jpg, bmp ...) instead of\n"
         "                       each input's own format\n"
         "  --force              batch: overwrite pictures already in DIR\n"},
        {"dump",
         "usage:\n"
         "  pictavo-filter dump PROGRAM.fil\n"
         "\n"
         "Prints what the program does and which path runs it, a line for each parameter\n"
         "(its name, register, range and default), then the decoded program,\n"
         "one slot a line: slot, opcode, destination, operands.\n"},
        {"help",
         "usage:\n"
         "  pictavo-filter help COMMAND\n"
         "\n"
         "Prints what COMMAND (compile, run or dump) does and takes.\n"},
    };
    return help;
}

}  // namespace

// An empty reason prints only the synopsis. Status 2 separates wrong usage from a failed command's
// status 1.
int UsageError(const std::string& reason)
{
    if (!reason.empty()) std::cerr << "pictavo-filter: " << reason << "\n";
    std::cerr << Synopsis;
    return 2;
}

int HelpCommand(const std::vector<std::string>& args)
{
    // With no arguments, the version line, the synopsis and a pointer to per-command help go to
    // standard output.
    if (args.empty()) {
        std::cout << "pictavo-filter " << PICTAVO_VERSION
                  << ": compiles and runs Pictavo's filters without a window.\n\n"
                  << Synopsis << "\nSee 'pictavo-filter help COMMAND' or 'man pictavo-filter' for more.\n";
        // std::cout tests false once any write has failed, for example into a closed pipe, so the
        // failure shows in the status.
        return std::cout ? 0 : 1;
    }
    const auto entry = CommandHelp().find(args.front());
    // More than one argument, as in "help run dump", or an unknown name, as in "help draw", is
    // wrong usage. The lookup is done first and simply goes unused in the first case.
    if (args.size() != 1 || entry == CommandHelp().end()) return UsageError();
    std::cout << entry->second;
    return std::cout ? 0 : 1;
}

int VersionCommand()
{
    // Prints the name and version alone, the same version line that the no-argument help opens
    // with.
    std::cout << "pictavo-filter " << PICTAVO_VERSION << "\n";
    return std::cout ? 0 : 1;
}
