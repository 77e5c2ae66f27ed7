/*
 * Resolves the numbered labels and jumps into instruction lines and checks repeat loops against
 * the per-pixel step budget. The positions of each label number are gathered first, in ascending
 * order. Each jump then takes the nearest such label before or after it and becomes its mnemonic
 * with that 1-based statement number, and each jump carrying "#rounds" is recorded as a repeat
 * loop. Labels then turn into "nop", and last the recorded loops are weighed.
 */
#include "compiler/JumpLabels.h"

#include "compiler/CompileError.h"
#include "filters/Interpreter.h"

#include <algorithm>
#include <map>

namespace {

// An empty range is not a number.
bool IsNumber(const std::string& text, size_t from, size_t to)
{
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

struct RepeatLoop {
    size_t Top, Jump;
    long long Rounds;
};

// Digits in groups of three for messages: 1234567 gives "1,234,567".
std::string Grouped(long long n)
{
    std::string digits = std::to_string(n), grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// Weighs each repeat loop from the innermost out: a round costs its lines, an inner repeat
// loop counted with all its rounds.
void CheckRepeatBudget(std::vector<RepeatLoop> loops, const std::vector<MappedText>& statements)
{
    // Shorter spans first, so a nested loop is weighed before any loop around it.
    std::sort(loops.begin(), loops.end(), [](const RepeatLoop& a, const RepeatLoop& b) { return a.Jump - a.Top < b.Jump - b.Top; });
    std::vector<long long> weight(statements.size(), 1);
    for (const RepeatLoop& loop : loops) {
        long long round = 0;
        // The sum is capped at 2^40 so that deep nesting cannot overflow it.
        for (size_t i = loop.Top; i <= loop.Jump; ++i) round = std::min(round + weight[i], 1LL << 40);
        const long long cost = round * loop.Rounds;
        if (cost > MaxStepsPerPixel)
            throw CompileError("a round of repeat (" + std::to_string(loop.Rounds) + ") takes " + Grouped(round) +
                                   " steps, " + Grouped(cost) + " in all: more than the step budget of " +
                                   Grouped(MaxStepsPerPixel) + " steps a pixel may take",
                               statements[loop.Jump]);
        // The weighed loop collapses into its top statement: an inner loop of 3 lines and 100
        // rounds leaves 300 there and 0 on the others, so an outer loop of those lines plus 2 more
        // costs 302 a round.
        std::fill(weight.begin() + static_cast<std::ptrdiff_t>(loop.Top), weight.begin() + static_cast<std::ptrdiff_t>(loop.Jump) + 1, 0);
        weight[loop.Top] = cost;
    }
}

}  // namespace

bool IsJumpOrLabel(const std::string& statement)
{
    // "#" alone or "#a" is no label; "#12" is.
    if (statement.size() > 1 && statement[0] == '#') return IsNumber(statement, 1, statement.size());
    return statement.size() > 4 && statement[0] == 'j' && (statement[3] == '<' || statement[3] == '>');
}

void ResolveJumpsAndLabels(std::vector<std::string>& lines, const std::vector<MappedText>& statements)
{
    std::map<std::string, std::vector<size_t>> labels;  // label number -> its statements, in order
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() > 1 && lines[i][0] == '#' && IsJumpOrLabel(lines[i])) labels[lines[i].substr(1)].push_back(i);
    std::vector<RepeatLoop> loops;
    std::vector<size_t> resolvedLabels;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.size() < 5 || line[0] != 'j' || (line[3] != '<' && line[3] != '>')) continue;
        const bool backward = line[3] == '<';
        const size_t hash = line.find('#', 4);
        const std::string label = line.substr(4, hash == std::string::npos ? std::string::npos : hash - 4);
        const auto found = labels.find(label);
        size_t target = lines.size();
        if (found != labels.end()) {
            const std::vector<size_t>& at = found->second;
            if (backward) {
                // lower_bound finds the first label at or after the jump, so the one before it is
                // the last label strictly before: labels at 2 and 7, a back jump at 9 goes to 7.
                const auto before = std::lower_bound(at.begin(), at.end(), i);
                if (before != at.begin()) target = *(before - 1);
            } else {
                const auto after = std::upper_bound(at.begin(), at.end(), i);
                if (after != at.end()) target = *after;
            }
        }
        if (target == lines.size()) throw CompileError("a jump without its label", statements[i]);
        // The jump closes a loop whose top is its target.
        if (hash != std::string::npos) loops.push_back({target, i, std::stoll(line.substr(hash + 1))});
        // Statement numbers start at 1: a label at index 4 gives "jse,5".
        lines[i] = line.substr(0, 3) + "," + std::to_string(target + 1);
    }
    for (std::string& line : lines)
        if (line.size() > 1 && line[0] == '#' && IsJumpOrLabel(line)) line = "nop";
    CheckRepeatBudget(loops, statements);
}
