#pragma once
#include "filters/AnalyseProgram.h"

#include <string>

// The three ways a program runs: generated machine code, the batched interpreter, the
// scalar interpreter. Each gives the same bytes; a program takes the fastest that covers it.
enum class EngineKind { Jit, Batched, Scalar };

// The engine named by a PICTAVO_ENGINE value: "jit", "batched" or "scalar"; none or any
// other, the generated code.
EngineKind EngineFromText(const char* text);

// The engine PICTAVO_ENGINE asks for, read once per run of the program.
EngineKind RequestedEngine();

// The path a program takes under the requested engine and why, as one line, e.g.
// "# engine: generated code (AVX2, 8 pixels a step)" or "# engine: batched (the processor has no AVX2)".
std::string DescribeEngine(const ProgramAnalysis& analysis, EngineKind requested = RequestedEngine());
