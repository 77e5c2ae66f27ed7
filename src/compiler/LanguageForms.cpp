#include "compiler/LanguageForms.h"

#include "compiler/CallHoisting.h"
#include "compiler/CompileError.h"
#include "compiler/ControlFlow.h"
#include "compiler/TextRules.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr size_t npos = std::string::npos;


// The main block or a function definition: its name ("main" for the main block), and
// where its body lies in the bound text.
struct Unit {
    std::string Name;
    size_t BodyStart = 0, BodyEnd = 0;
    std::set<std::string> Callers;
    int Base = LastHeldRegister;
    int Lowest = LastHeldRegister + 1;
    bool Done = false;
};

// The main block and the definitions after it, as far as they are well formed; what
// follows a malformed part is left to the later passes, which report it.
std::vector<Unit> FindUnits(const std::string& text, std::map<std::string, int>& functions)
{
    std::vector<Unit> units;
    if (text.compare(0, 7, "main(){") != 0) return units;
    size_t close = ClosingBracket(text, 6);
    if (close == npos || close + 1 >= text.size() || text[close + 1] != ';') return units;
    units.push_back({"main", 7, close, {}});
    for (size_t at = close + 2; at < text.size();) {
        const size_t open = text.find('{', at);
        if (open == npos) break;
        const std::string header = text.substr(at, open - at);
        const size_t paren = header.find('(');
        if (paren == npos || header.back() != ')' || !IsWord(header.substr(0, paren))) break;
        const std::string list = header.substr(paren + 1, header.size() - paren - 2);
        int parameters = list.empty() ? 0 : 1;
        for (char c : list) parameters += c == ',';
        close = ClosingBracket(text, open);
        if (close == npos || close + 1 >= text.size() || text[close + 1] != ';') break;
        functions[header.substr(0, paren)] = parameters;
        units.push_back({header.substr(0, paren), open + 1, close, {}});
        at = close + 2;
    }
    return units;
}

// Which units call which: a caller's held registers stay set while the callee's body runs.
void FindCallers(const std::string& text, std::vector<Unit>& units, const std::map<std::string, int>& functions)
{
    for (const Unit& caller : units) {
        const std::string body = text.substr(caller.BodyStart, caller.BodyEnd - caller.BodyStart);
        for (Unit& callee : units) {
            if (callee.Name == "main" || !functions.count(callee.Name)) continue;
            for (size_t at = body.find(callee.Name + "("); at != npos; at = body.find(callee.Name + "(", at + 1))
                if (BeginsWord(body, at)) {
                    callee.Callers.insert(caller.Name);
                    break;
                }
        }
    }
}

}  // namespace

MappedText FormsContext::TakeHeld(const MappedText& standsFor)
{
    if (NextHeld < FirstHeldRegister)
        throw CompileError("the program holds more call results, arguments and repeat counters at once than the " +
                               std::to_string(LastHeldRegister - FirstHeldRegister + 1) + " registers " +
                               std::to_string(FirstHeldRegister) + " to " + std::to_string(LastHeldRegister) + " can carry",
                           standsFor);
    LowestHeld = std::min(LowestHeld, NextHeld);
    return MappedText(standsFor).replace(0, standsFor.size(), RegisterReference(NextHeld--));
}

MappedText LowerLanguageForms(CompilerState& state, const MappedText& bound)
{
    const std::string& text = bound.Text();
    FormsContext context;
    std::vector<Unit> units = FindUnits(text, context.Functions);
    if (units.empty()) return bound;
    // A name the program gives a function of its own keeps that meaning.
    context.ElseIsKeyword = !context.Functions.count("else");
    context.WhileIsKeyword = !context.Functions.count("while");
    context.RepeatIsKeyword = !context.Functions.count("repeat");
    FindCallers(text, units, context.Functions);

    // Callers first: a function's held registers lie below those of every unit calling it.
    std::vector<MappedText> bodies(units.size());
    for (size_t round = 0; round < units.size(); ++round) {
        Unit* next = nullptr;
        for (Unit& unit : units) {
            if (unit.Done) continue;
            bool ready = true;
            for (const Unit& other : units)
                if (!other.Done && unit.Callers.count(other.Name) && other.Name != unit.Name) ready = false;
            if (ready) {
                next = &unit;
                break;
            }
        }
        // Functions that call each other in a ring: the expansion refuses them later.
        if (!next) next = &*std::find_if(units.begin(), units.end(), [](const Unit& u) { return !u.Done; });
        for (const Unit& caller : units)
            if (caller.Done && next->Callers.count(caller.Name)) next->Base = std::min(next->Base, caller.Lowest - 1);
        context.NextHeld = next->Base;
        context.LowestHeld = next->Base + 1;
        const MappedText body = bound.substr(next->BodyStart, next->BodyEnd - next->BodyStart);
        const MappedText lowered = LowerBlocks(context, body);
        bodies[static_cast<size_t>(next - units.data())] = HoistCalls(context, lowered);
        next->Lowest = context.LowestHeld;
        next->Done = true;
        state.LowestHeldRegister = std::min(state.LowestHeldRegister, context.LowestHeld);
    }
    if (!context.Changed) {
        state.LowestHeldRegister = LastHeldRegister + 1;
        return bound;
    }
    MappedText result;
    size_t copied = 0;
    for (size_t k = 0; k < units.size(); ++k) {
        result.append(bound, copied, units[k].BodyStart - copied);
        result += bodies[k];
        copied = units[k].BodyEnd;
    }
    result.append(bound, copied);
    return result;
}
