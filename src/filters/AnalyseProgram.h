#pragma once
#include "state/ProgramAnalysis.h"

#include <string>

ProgramAnalysis AnalyseProgram(const FilterRecord& program);

// The batched path gives exactly the scalar path's pixels and flags.
bool RunsBatched(const ProgramAnalysis& analysis);

// The findings as one line, e.g.
// "# path: batched; reads r2-r4 r40; writes r2-r4 r40; flags: fresh per pixel; jumps: forward; random: no; reach: x 1, y 1"
std::string DescribeAnalysis(const ProgramAnalysis& analysis);
