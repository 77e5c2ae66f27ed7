/*
 * Reads the requested engine from the PICTAVO_ENGINE environment variable and builds the one-line
 * engine report. A scalar request wins first. A program that cannot run batched falls to scalar,
 * with JitRefusal's reason. Next comes a batched request, then any JIT refusal, which keeps
 * batched. Otherwise it reports generated code.
 */
#include "filters/EngineChoice.h"

#include "filters/JitProgram.h"

#include <cstdlib>
#include <string_view>

EngineKind EngineFromText(const char* text)
{
    // An unset variable arrives as null and reads as empty, so it chooses Jit.
    const std::string_view name = text ? text : "";
    if (name == "batched") return EngineKind::Batched;
    if (name == "scalar") return EngineKind::Scalar;
    return EngineKind::Jit;
}

EngineKind RequestedEngine()
{
    // A function-local static is read once per process; later changes to the environment are not
    // seen.
    static const EngineKind requested = EngineFromText(std::getenv("PICTAVO_ENGINE"));
    return requested;
}

std::string DescribeEngine(const ProgramAnalysis& analysis, EngineKind requested)
{
    std::string text = "# engine: ";
    if (requested == EngineKind::Scalar) return text + "scalar (PICTAVO_ENGINE=scalar)\n";
    if (!RunsBatched(analysis)) return text + "scalar (" + JitRefusal(analysis) + ")\n";
    if (requested == EngineKind::Batched) return text + "batched (PICTAVO_ENGINE=batched)\n";
    if (const std::string refusal = JitRefusal(analysis); !refusal.empty()) return text + "batched (" + refusal + ")\n";
    return text + "generated code (AVX2, 8 pixels a step)\n";
}
