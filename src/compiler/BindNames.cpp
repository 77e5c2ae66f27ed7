#include "compiler/BindNames.h"

#include "compiler/CompileError.h"
#include "compiler/DeclaredParameters.h"
#include "compiler/NeighbourReads.h"
#include "compiler/PredefinedNames.h"
#include "compiler/TextRules.h"

#include <algorithm>
#include <vector>

namespace {

// Quotes what the user wrote where the main block should begin, after the last declaration.
[[noreturn]] void ThrowNoMainAfterDeclarations(const MappedText& text)
{
    size_t after = 0;
    while (text.Text().compare(after, 3, "var") == 0) {
        const size_t end = text.find(';', after);
        if (end == std::string::npos) break;
        after = end + 1;
    }
    if (text.empty())
        throw CompileError("the program is empty: it has no \"main() {\" block (shown where the program begins)", text);
    if (after >= text.size())
        throw CompileError("no \"main() {\" after the declarations", text, text.size() - 1, 1);
    const size_t stop = text.Text().find_first_of("{;", after);
    const size_t length = (stop == std::string::npos ? text.size() : std::max(stop, after + 1)) - after;
    const std::string quoted = Quoted(text.Text().substr(after, length));
    throw CompileError(after == 0 ? quoted + " stands where the program must begin with \"main() {\""
                                  : quoted + " stands after the declarations, where \"main() {\" belongs",
                       text, after, length);
}

// The declarations part: the names between the leading "var" and "main(){", separated by ";".
MappedText DeclarationsPart(const MappedText& text)
{
    if (!text.empty() && text[0] == 'm') return {};
    const size_t mainAt = text.find("main(){");
    if (mainAt == std::string::npos) ThrowNoMainAfterDeclarations(text);
    if (mainAt < 3) throw CompileError("a declaration must begin with \"var\"", text, 0, mainAt);
    return ReplaceAll(text.substr(3, mainAt - 3), ";var", ";");
}

void FillNameTable(CompilerState& state, MappedText declarations)
{
    state.NameTable = {};
    for (const PredefinedName& predefined : PredefinedNames) state.NameTable[predefined.Register] = predefined.Name;
    state.LastNameEntry = 22;
    while (declarations.size() > 1) {
        const size_t end = declarations.find(';');
        if (end == std::string::npos) throw CompileError("a declaration without \";\"", declarations);
        if (state.LastNameEntry < FirstVariableRegister - 1) state.LastNameEntry = FirstVariableRegister - 1;
        if (state.LastNameEntry >= LastVariableRegister)
            throw CompileError("more than 50 variables are declared: this is the 51st", declarations, 0, end);
        state.NameTable[++state.LastNameEntry] = declarations.Text().substr(0, end);
        declarations.erase(0, end + 1);
    }
}

}  // namespace

namespace {

// The first whole-word occurrence at or after index from, as an index, or npos.
size_t FindWholeWordFrom(const std::string& text, const std::string& name, size_t from)
{
    if (name.empty()) return std::string::npos;
    for (size_t at; (at = text.find(name, from)) != std::string::npos; from = at + 1) {
        const size_t end = at + name.size();
        const bool endsWord = end == text.size() || IsDelimiter(text[end]);
        if (BeginsWord(text, at) && endsWord) return at;
    }
    return std::string::npos;
}

// Replaces the first whole-word occurrence of name left, again and again: the text is built
// anew from left to right, the part already built in front of the part not yet read. A
// replacement changes nothing before it, so the search goes on after it, but for one case:
// a name that holds the reference ("xr50" for r50) can become a whole word again around the
// reference just put in, at the places the name holds it, and those are looked at first.
// The bound keeps such names from looping.
void BindName(MappedText& program, const std::string& name, const std::string& reference)
{
    std::vector<size_t> holdsReference;
    for (size_t at = name.find(reference); at != std::string::npos; at = name.find(reference, at + 1))
        holdsReference.push_back(at);
    const MappedText& input = program;
    MappedText built;
    size_t read = 0;  // input before this is in built
    const auto size = [&] { return built.size() + input.size() - read; };
    const auto charAt = [&](size_t i) { return i < built.size() ? built[i] : input[read + i - built.size()]; };
    const auto wholeWordAt = [&](size_t at) {
        if (at + name.size() < size() && !IsDelimiter(charAt(at + name.size()))) return false;
        if (at == 0 || IsDelimiter(charAt(at - 1))) return true;
        if (at < 6) return false;
        for (size_t i = 0; i < 6; ++i)
            if (charAt(at - 6 + i) != "return"[i]) return false;
        return true;
    };
    const auto nameAt = [&](size_t at) {
        if (at + name.size() > size()) return false;
        for (size_t i = 0; i < name.size(); ++i)
            if (charAt(at + i) != name[i]) return false;
        return wholeWordAt(at);
    };

    size_t replacementsLeft = input.size() + 1;
    size_t last = std::string::npos;  // where the last replacement was put
    for (;;) {
        size_t at = std::string::npos;
        for (auto j = holdsReference.rbegin(); last != std::string::npos && j != holdsReference.rend(); ++j)
            if (*j <= last && nameAt(last - *j)) {
                at = last - *j;
                break;
            }
        for (size_t found = read; at == std::string::npos && (found = input.find(name, found)) != std::string::npos; ++found)
            if (wholeWordAt(built.size() + found - read)) at = built.size() + found - read;
        if (at == std::string::npos) break;
        if (replacementsLeft-- == 0) {
            built.append(input, read);
            throw CompileError("the name " + Quoted(name) + " cannot be bound", built, at, name.size());
        }
        MappedText replaced;
        if (at >= built.size()) {
            const size_t before = at - built.size();
            built.append(input, read, before);
            read += before;
        } else {
            replaced = built.substr(at);
            built.erase(at);
        }
        const size_t fromInput = name.size() - replaced.size();
        replaced.append(input, read, fromInput);
        read += fromInput;
        built += replaced.replace(0, name.size(), reference);
        last = at;
    }
    if (last == std::string::npos) return;
    built.append(input, read);
    program = std::move(built);
}

}  // namespace

size_t FindWholeWord(const std::string& text, const std::string& name)
{
    const size_t at = FindWholeWordFrom(text, name, 0);
    return at == std::string::npos ? 0 : at + 1;
}

std::string BindNames(CompilerState& state, const std::string& normalized)
{
    return BindNames(state, MappedText(normalized)).Text();
}

MappedText BindNames(CompilerState& state, const MappedText& written)
{
    // Parameters are declared like variables, and bound like them.
    const size_t declarationsEnd = written.find("main(){");
    state.Parameters.clear();
    const MappedText normalized =
        declarationsEnd == std::string::npos || written.Text().find("param") >= declarationsEnd
            ? written
            : TakeParameterDeclarations(state, written.substr(0, declarationsEnd)) + written.substr(declarationsEnd);
    const MappedText declarations = DeclarationsPart(normalized);
    const size_t mainAt = normalized.find("main()");
    if (mainAt == std::string::npos) throw CompileError("the program has no \"main()\" block (shown where the program begins)", normalized, 0, 1);
    MappedText program = normalized.substr(mainAt);
    FillNameTable(state, declarations);
    BindParameterRegisters(state, declarations);

    // Lower entries first: a predefined name is bound before any declaration could claim it.
    for (int entry = 1; entry <= state.LastNameEntry; ++entry) {
        const std::string& name = state.NameTable[entry];
        const std::string reference = RegisterReference(entry);
        if (name.empty() || name == reference) continue;
        BindName(program, name, reference);
    }
    return BindNeighbourReads(program);
}
