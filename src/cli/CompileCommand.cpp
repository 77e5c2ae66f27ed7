#include "cli/Cli.h"

#include "files/ProgramText.h"
#include "compiler/CompileError.h"
#include "compiler/CompileFilter.h"
#include "compiler/Diagnostic.h"
#include "compiler/NormalizeSource.h"

#include <iostream>

namespace {

// The name errors give the source by: its path, or <stdin>.
std::string DisplayName(const std::string& name) { return name == "-" ? "<stdin>" : name; }

// SOURCE is a file, or "-" for standard input, read up to the bound every source has. Lines
// may end with LF or CR LF. False with the reason printed, naming the source.
bool ReadSource(const std::string& name, std::string& source)
{
    const ProgramTextRead read = name == "-" ? ReadProgramText(std::cin, source) : ReadProgramTextFile(name, source);
    if (read != ProgramTextRead::Read) {
        std::cerr << "error: cannot read " << DisplayName(name);
        if (read != ProgramTextRead::Unreadable) std::cerr << ": " << ProgramTextProblem(read);
        std::cerr << "\n";
        return false;
    }
    source = UnifyLineBreaks(source);
    return true;
}

// compile --stages SOURCE: the text after every pass, each under the pass's name.
int PrintStages(const std::string& sourceName)
{
    std::string source;
    if (!ReadSource(sourceName, source)) return 1;
    CompilerState state;
    try {
        CompileSource(state, source, [](const std::string& pass, const std::string& text) {
            std::cout << "== " << pass << " ==\n" << text;
            if (text.empty() || text.back() != '\n') std::cout << "\n";
        });
    } catch (const CompileError& error) {
        std::cout.flush();
        std::cerr << FormatDiagnostic(DisplayName(sourceName), error.Reason(), error.Place());
        return 1;
    } catch (const std::exception& error) {
        std::cout.flush();
        std::cerr << "error: internal compiler error: " << error.what() << "\n";
        return 1;
    }
    return std::cout ? 0 : 1;
}

}  // namespace

// pictavo-filter compile SOURCE OUTPUT.fil [--description TEXT]: writes the file the
// Filter Creator would write; on failure OUTPUT is left as it was.
int CompileCommand(const std::vector<std::string>& args)
{
    if (!args.empty() && args[0] == "--stages") return args.size() == 2 ? PrintStages(args[1]) : UsageError();

    std::vector<std::string> paths;
    std::string description;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--description") {
            if (i + 1 >= args.size()) return UsageError();
            description = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            return UsageError();
        } else {
            paths.push_back(args[i]);
        }
    }
    if (paths.size() != 2) return UsageError();

    std::string source;
    if (!ReadSource(paths[0], source)) return 1;
    const CompileResult result = CompileFilter(source, description, paths[1]);
    if (!result.Ok) {
        if (result.Compiled) std::cerr << "error: " << result.Reason << "\n";
        else std::cerr << FormatDiagnostic(DisplayName(paths[0]), result.Reason, result.Place);
        return 1;
    }
    return 0;
}
