// The whole compiler on sources of about 64 KB shaped to be slow: functions that call each
// other twice (they stop at the bound of the expanded program), thousands of functions
// called after such growth, if blocks nested thousands deep, thousands of if blocks in a
// row, and thousands of names to bind. Each must end well within a second.
//
// Then one long expression, red = red + red + ... + 1, of 8,000 to 200,000 terms (48 KB to
// 1.2 MB), compiled, and failed with a "+" too many at its end or an unknown name near it:
// the time should grow about linearly with the terms.
#include "compiler/CompileError.h"
#include "compiler/CompileFilter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Doubling(int from, int levels)
{
    std::string source;
    for (int k = from; k < from + levels; ++k)
        source += "f" + std::to_string(k) + "(v){red=f" + std::to_string(k + 1) + "(v);return f" +
                  std::to_string(k + 1) + "(red);};\r\n";
    return source + "f" + std::to_string(from + levels) + "(v){return v+1;};\r\n";
}

std::string DoublingChain() { return "Main(){red=f0(red);};\r\n" + Doubling(0, 1600); }

// Calls of many small functions in front of a main block that has grown to near the bound.
std::string ManyFunctionsAfterGrowth()
{
    std::string calls, definitions;
    for (int k = 0; k < 1800; ++k) {
        calls += "red=ra" + std::to_string(k) + "(red);";
        definitions += "ra" + std::to_string(k) + "(v){return v;};";
    }
    return "Main(){" + calls + "red=f0(red);};" + Doubling(0, 15) + definitions;
}

std::string DeepIfs()
{
    std::string source = "main(){";
    for (int k = 0; k < 5000; ++k) source += "if(red>1){";
    source += "red=0;";
    for (int k = 0; k < 5000; ++k) source += "};";
    return source + "};";
}

std::string FlatIfs()
{
    std::string source = "main(){";
    for (int k = 0; k < 3500; ++k) source += "if(red>1){red=0;};";
    return source + "};";
}

std::string ManyNames()
{
    std::string source = "var a; var b; main(){";
    for (int k = 0; k < 4300; ++k) source += "a=red+b-green;";
    return source + "};";
}

void Compile(benchmark::State& bench, const std::string& source)
{
    bench.counters["source KB"] = static_cast<double>(source.size()) / 1024.0;
    for (auto _ : bench) {
        CompilerState state;
        try {
            CompileSource(state, source);
        } catch (const CompileError&) {
        }
        benchmark::DoNotOptimize(state.InstructionLines.data());
    }
}

enum class SumEnd { Right, OperandMissing, UnknownName };

std::string LongSum(int64_t terms, SumEnd end)
{
    std::string source = "main()\r\n{\r\n   red = red";
    for (int64_t i = 1; i < terms; ++i) source += i == terms - 2 && end == SumEnd::UnknownName ? " + blu" : " + red";
    return source + (end == SumEnd::OperandMissing ? " +;\r\n};\r\n" : " + 1;\r\n};\r\n");
}

void BM_CompileLongSum(benchmark::State& bench) { Compile(bench, LongSum(bench.range(0), SumEnd::Right)); }
void BM_FailLongSumMissingOperand(benchmark::State& bench) { Compile(bench, LongSum(bench.range(0), SumEnd::OperandMissing)); }
void BM_FailLongSumUnknownName(benchmark::State& bench) { Compile(bench, LongSum(bench.range(0), SumEnd::UnknownName)); }

void BM_CompileDoublingChain(benchmark::State& bench) { Compile(bench, DoublingChain()); }
void BM_CompileManyFunctionsAfterGrowth(benchmark::State& bench) { Compile(bench, ManyFunctionsAfterGrowth()); }
void BM_CompileDeepIfs(benchmark::State& bench) { Compile(bench, DeepIfs()); }
void BM_CompileFlatIfs(benchmark::State& bench) { Compile(bench, FlatIfs()); }
void BM_CompileManyNames(benchmark::State& bench) { Compile(bench, ManyNames()); }

BENCHMARK(BM_CompileDoublingChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileManyFunctionsAfterGrowth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileDeepIfs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileFlatIfs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileManyNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileLongSum)->Arg(8000)->Arg(16000)->Arg(32000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FailLongSumMissingOperand)->Arg(8000)->Arg(16000)->Arg(32000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FailLongSumUnknownName)->Arg(8000)->Arg(16000)->Arg(32000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
