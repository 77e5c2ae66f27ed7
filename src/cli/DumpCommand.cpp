#include "cli/Cli.h"

#include "filters/EngineChoice.h"
#include "filters/FilterDecoder.h"
#include "filters/FilterDump.h"
#include "filters/AnalyseProgram.h"

#include <iostream>

// pictavo-filter dump PROGRAM.fil: one line of what the program does and which path runs it
// (ProgramAnalysis.h), one of the engine that runs it here and why (EngineChoice.h), a line
// for each parameter, then the decoded slots, one a line (format in FilterDump.h).
int DumpCommand(const std::vector<std::string>& args)
{
    if (args.size() != 1 || args[0].rfind("--", 0) == 0) return UsageError();
    FilterRecord program;
    if (std::string error; !DecodeFilterFile(args[0], program, error)) {
        std::cerr << "pictavo-filter: cannot read the program " << args[0] << ": " << error << "\n";
        return 1;
    }
    const ProgramAnalysis analysis = AnalyseProgram(program);
    std::cout << DescribeAnalysis(analysis) << DescribeEngine(analysis) << DumpFilterParameters(program)
              << DumpFilterProgram(program);
    return std::cout ? 0 : 1;
}
