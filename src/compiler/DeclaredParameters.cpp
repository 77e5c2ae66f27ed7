/*
 * Turns "param" declarations into plain variable declarations, keeping each parameter's name and
 * range in state.Parameters for the later passes. TakeParameterDeclarations must run first: it
 * clears and refills state.Parameters and rewrites each declaration as "varNAME".
 * BindParameterRegisters runs once the name table is filled and sets each parameter's register.
 * CheckNoParameterAssigned needs those registers to recognise assignments. LabelParameters
 * rebuilds each name's spelling from the source through the declaration's mapped offsets.
 */
#include "compiler/DeclaredParameters.h"

#include "compiler/BindNames.h"
#include "compiler/CompileError.h"
#include "compiler/PredefinedNames.h"
#include "compiler/TextRules.h"
#include "filters/FilterDecoder.h"

namespace {

constexpr std::string_view Keyword = "param";

// An optional minus, then a number as the language writes it.
bool ReadSignedNumber(std::string_view text, float& value)
{
    // A lone "-" leaves nothing to read and fails, as does an empty string.
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || !ReadNumber(text, value)) return false;
    if (negative) value = -value;
    return true;
}

// A negative value is written as "-" and its magnitude, the shape ReadSignedNumber reads.
std::string Written(float value) { return value < 0 ? "-" + FormatSingle(-value) : FormatSingle(value); }

// One declaration "paramNAME(MIN,MAX,DEFAULT)" (the text between two ";").
DeclaredParameter ReadParameter(const MappedText& declaration)
{
    const std::string& text = declaration.Text();
    const std::string form = "a parameter is declared as \"param NAME (MIN, MAX, DEFAULT);\"";
    // The caller passes only segments that begin with "param" and hold a "(", so open is always
    // found; "paramgain(0,1,0.5)" gives the name "gain".
    const size_t open = text.find('(');
    const std::string name = text.substr(Keyword.size(), open - Keyword.size());
    if (name.empty()) throw CompileError(form + ": the name is missing", declaration);
    if (!IsParameterLabel(name))
        throw CompileError("the name of parameter " + Quoted(name) +
                               " must be a letter followed by letters, digits or \"_\"",
                           declaration, Keyword.size(), name.size());
    if (text.back() != ')') throw CompileError(form + ": the \")\" is missing", declaration);
    std::string numbers[3];
    size_t from = open + 1;
    for (int i = 0; i < 3; ++i) {
        // The first two numbers end at a comma and the third at the closing ")". "paramx(0,1)"
        // finds no second comma and fails here; "paramx(0,1,)" reads an empty default, which fails
        // as not a number.
        const size_t end = i < 2 ? text.find(',', from) : text.size() - 1;
        if (end == std::string::npos || end > text.size() - 1) throw CompileError(form + ": three numbers are needed", declaration);
        numbers[i] = text.substr(from, end - from);
        from = end + 1;
    }
    float min = 0, max = 0, standard = 0;
    const char* what[3] = {"smallest value", "largest value", "default"};
    float* values[3] = {&min, &max, &standard};
    for (int i = 0; i < 3; ++i)
        if (!ReadSignedNumber(numbers[i], *values[i]))
            throw CompileError(form + ": its " + what[i] + " " + Quoted(numbers[i]) + " is not a number", declaration);
    // The negated comparison rejects equal bounds such as (1,1,1); the default may equal either
    // bound.
    if (!(min < max))
        throw CompileError("the smallest value of parameter " + Quoted(name) + " must be below its largest", declaration);
    if (!(standard >= min && standard <= max))
        throw CompileError("the default of parameter " + Quoted(name) + " lies outside its range", declaration);
    // The three numbers are stored in Written's form; the register and label are filled by the
    // later passes.
    return DeclaredParameter{name, declaration, 0, Written(min), Written(max), Written(standard), {}};
}

}  // namespace

MappedText TakeParameterDeclarations(CompilerState& state, const MappedText& declarations)
{
    // Parameters are rebuilt on each call, and text with no "param" anywhere comes back unchanged.
    state.Parameters.clear();
    if (declarations.Text().find(Keyword) == std::string::npos) return declarations;
    MappedText rewritten;
    for (size_t start = 0; start < declarations.size();) {
        size_t end = declarations.find(';', start);
        if (end == std::string::npos) end = declarations.size();
        const MappedText segment = declarations.substr(start, end - start);
        // Without "(" it is a name a lenient "var" list holds, as before parameters existed.
        if (segment.compare(0, Keyword.size(), Keyword) == 0 && segment.find('(') != std::string::npos) {
            DeclaredParameter parameter = ReadParameter(segment);
            rewritten += MappedText("var", segment.Origin(0));
            rewritten.append(segment, Keyword.size(), parameter.Name.size());
            state.Parameters.push_back(std::move(parameter));
        } else {
            rewritten += segment;
        }
        // A ";" is copied only where there was one, so text without a final ";" stays without one.
        if (end < declarations.size()) rewritten.append(declarations, end, 1);
        start = end + 1;
    }
    return rewritten;
}

void BindParameterRegisters(CompilerState& state, const MappedText&)
{
    for (DeclaredParameter& parameter : state.Parameters) {
        if (IsPredefinedName(parameter.Name))
            throw CompileError("parameter " + Quoted(parameter.Name) + " has the name of a predefined variable",
                               parameter.Declaration);
        int declared = 0;
        // Counts every matching entry from the first variable register to the last name entry. The
        // register kept is the last match, and any count other than one is rejected.
        for (int entry = FirstVariableRegister; entry <= state.LastNameEntry; ++entry)
            if (state.NameTable[entry] == parameter.Name) {
                ++declared;
                parameter.Register = entry;
            }
        if (declared != 1)
            throw CompileError("the name of parameter " + Quoted(parameter.Name) + " is declared more than once",
                               parameter.Declaration);
    }
}

void CheckNoParameterAssigned(const CompilerState& state, const MappedText& statements)
{
    if (state.Parameters.empty()) return;
    const std::string& text = statements.Text();
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        for (const DeclaredParameter& parameter : state.Parameters) {
            // Only the start of each ";"-separated statement is checked. A second "=" makes it
            // "==", a comparison, which is allowed.
            const std::string assigned = RegisterReference(parameter.Register) + "=";
            if (text.compare(start, assigned.size(), assigned) == 0 &&
                (start + assigned.size() >= text.size() || text[start + assigned.size()] != '='))
                throw CompileError("parameter " + Quoted(parameter.Name) +
                                       " cannot be assigned: it holds the value chosen when the filter is applied",
                                   statements, start, end - start);
        }
        start = end + 1;
    }
}

void LabelParameters(CompilerState& state, const std::string& source)
{
    for (DeclaredParameter& parameter : state.Parameters) {
        parameter.Label.clear();
        for (size_t i = 0; i < parameter.Name.size(); ++i) {
            // The name starts right after "param" in the declaration; an offset outside source
            // falls back to the name's own character.
            const uint32_t at = parameter.Declaration.Origin(Keyword.size() + i);
            parameter.Label += at < source.size() ? source[at] : parameter.Name[i];
        }
    }
}
