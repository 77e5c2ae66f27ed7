#include "compiler/ExpandIfsAndFunctions.h"

#include "compiler/CompileError.h"
#include "compiler/LanguageForms.h"
#include "compiler/TextRules.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr size_t npos = std::string::npos;

// A call: the name where a word begins, directly followed by "(".
size_t FindCall(const std::string& text, const std::string& name, size_t from = 0)
{
    for (size_t at; (at = text.find(name, from)) != npos; from = at + 1) {
        const size_t end = at + name.size();
        if (BeginsWord(text, at) && end < text.size() && text[end] == '(') return at;
    }
    return npos;
}

size_t FindWholeWordFrom(const std::string& text, const std::string& word, size_t from)
{
    if (word.empty()) return npos;
    for (size_t at; (at = text.find(word, from)) != npos; from = at + 1) {
        if (IsDelimiterAt(text, static_cast<std::ptrdiff_t>(at) - 1) &&
            IsDelimiterAt(text, static_cast<std::ptrdiff_t>(at + word.size())))
            return at;
    }
    return npos;
}

// Every whole-word occurrence of the parameter, left to right, found in the body as
// written: the inserted argument is never searched again.
MappedText SubstituteParameter(const MappedText& body, const std::string& parameter, const MappedText& argument)
{
    if (parameter.empty()) return body;
    MappedText result;
    size_t copied = 0;
    for (size_t at; (at = FindWholeWordFrom(body, parameter, copied)) != npos; copied = at + parameter.size()) {
        result.append(body, copied, at - copied);
        result += argument;
    }
    result.append(body, copied, npos);
    return result;
}

std::vector<MappedText> SplitAtCommas(const MappedText& text)
{
    std::vector<MappedText> parts;
    size_t from = 0;
    for (size_t comma; (comma = text.find(',', from)) != npos; from = comma + 1) parts.push_back(text.substr(from, comma - from));
    parts.push_back(text.substr(from));
    return parts;
}

// Every parameter replaced at once, in one pass over the body as written: an argument put
// in is never searched again, so mix(b, a, t) cannot turn a parameter into another.
MappedText SubstituteParameters(const MappedText& body, const std::vector<std::string>& parameters,
                                const std::vector<MappedText>& arguments)
{
    const std::string& text = body.Text();
    MappedText result;
    size_t copied = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (IsDelimiter(text[at]) || !IsDelimiterAt(text, static_cast<std::ptrdiff_t>(at) - 1)) continue;
        size_t end = at;
        while (end < text.size() && !IsDelimiter(text[end])) ++end;
        const auto found = std::find(parameters.begin(), parameters.end(), text.substr(at, end - at));
        if (found != parameters.end()) {
            result.append(body, copied, at - copied);
            result += arguments[static_cast<size_t>(found - parameters.begin())];
            copied = end;
        }
        at = end;
    }
    result.append(body, copied, npos);
    return result;
}

// Takes the definition that begins at index start out of the text and expands every call of it.
// The new text is built in scratch, whose storage is kept from one definition to the next:
// a program grown near its bound would otherwise take fresh memory, page by page, for each.
void ExpandFunction(MappedText& text, size_t start, MappedText& scratch)
{
    const size_t open = text.find('{', start);
    if (open == npos) throw CompileError("text after the main block that is not a function definition", text, start);
    const MappedText header = text.substr(start, open - start);
    const size_t paren = header.find('(');
    if (paren == npos || header.back() != ')')
        throw CompileError("a function header must be a name, \"(\", a parameter or nothing, and \")\"", header);
    const std::string name = header.Text().substr(0, paren);
    const std::string parameter = header.Text().substr(paren + 1, header.size() - paren - 2);
    if (!IsWord(name)) throw CompileError("a function name must be one word", header, 0, paren);
    std::vector<std::string> parameters;
    if (parameter.find(',') != npos) {
        for (const MappedText& one : SplitAtCommas(header.substr(paren + 1, parameter.size()))) parameters.push_back(one);
        if (parameters.size() > MostParameters)
            throw CompileError("a function takes at most " + std::to_string(MostParameters) + " parameters", header, paren + 1,
                               parameter.size());
        for (size_t k = 0; k < parameters.size(); ++k)
            if (!IsWord(parameters[k]) ||
                std::find(parameters.begin(), parameters.begin() + static_cast<std::ptrdiff_t>(k), parameters[k]) !=
                    parameters.begin() + static_cast<std::ptrdiff_t>(k))
                throw CompileError("a function's parameters must be different names, separated by \",\"", header,
                                   paren + 1, parameter.size());
    } else if (!parameter.empty() && !IsWord(parameter)) {
        throw CompileError("a function takes parameter names separated by \",\", or nothing", header, paren + 1,
                           parameter.size());
    }

    int depth = 0;
    size_t close = npos;
    for (size_t i = open + 1; i < text.size() && close == npos; ++i) {
        if (text[i] == '{') ++depth;
        else if (text[i] == '}' && --depth < 0) close = i;
    }
    if (close == npos) throw CompileError("the body of function " + Quoted(name) + " is never closed", text, open, 1);
    const MappedText body = ReplaceAll(text.substr(open + 1, close - open - 1), "return", "r99=");
    // If blocks are lowered by now: a brace left in a body belongs to no statement.
    if (body.find_first_of("{}") != npos)
        throw CompileError("a brace that closes no if block in function " + Quoted(name), body,
                           body.find_first_of("{}"), 1);
    if (close + 1 >= text.size() || text[close + 1] != ';')
        throw CompileError("function " + Quoted(name) + " must end with \"};\"", text, close, 1);
    if (FindCall(body, name) != npos)
        throw CompileError("function " + Quoted(name) + " calls itself", body, FindCall(body, name), name.size());
    if (!body.empty() && body.back() != ';')
        throw CompileError("a statement without its \";\" before the \"}\" that ends function " + Quoted(name),
                           text, close, 1);
    text.erase(start, close + 2 - start);

    // One pass from left to right builds the new text: each call's expansion goes in front
    // of the statement that holds it, the call becomes r99. What is already built stands
    // for the text before the call, so a call is recognised exactly as in that text.
    MappedText& result = scratch;
    result.clear();
    size_t statementStart = 0;  // in result, just after its last ";", "{" or "}"
    const auto append = [&](const MappedText& from, size_t at, size_t length) {
        const std::string_view part(from.Text().data() + at, length);
        const size_t delimiter = part.find_last_of(";{}");
        if (delimiter != npos) statementStart = result.size() + delimiter + 1;
        result.append(from, at, length);
    };
    // The text is full of the letters names begin with ("r02", "r99"): std::string::find
    // compares at each of them, memmem looks for the whole name and is many times faster.
    const auto findName = [&](size_t from) {
        const std::string& chars = text.Text();
        const void* found = ::memmem(chars.data() + from, chars.size() - from, name.data(), name.size());
        return found ? static_cast<size_t>(static_cast<const char*>(found) - chars.data()) : npos;
    };
    size_t copied = 0;
    for (size_t at; (at = findName(copied)) != npos;) {
        append(text, copied, at - copied);
        const size_t end = at + name.size();
        if (!BeginsWord(result, result.size()) || end >= text.size() || text[end] != '(') {
            append(text, at, 1);
            copied = at + 1;
            continue;
        }
        const size_t argumentEnd = text.find(')', end + 1);
        if (argumentEnd == npos)
            throw CompileError("a call of " + Quoted(name) + " without \")\"", text, at, name.size() + 1);
        const MappedText argument = text.substr(end + 1, argumentEnd - end - 1);
        if (argument.find('(') != npos)
            throw CompileError("the argument of a call must not hold parentheses", text, end + 1 + argument.find('('), 1);
        MappedText expansion;
        if (parameters.empty()) {
            expansion = SubstituteParameter(body, parameter, argument);
        } else {
            const std::vector<MappedText> arguments = SplitAtCommas(argument);
            if (arguments.size() != parameters.size())
                throw CompileError("function " + Quoted(name) + " takes " + std::to_string(parameters.size()) +
                                       " arguments, not " + std::to_string(arguments.size()),
                                   text, at, argumentEnd + 1 - at);
            expansion = SubstituteParameters(body, parameters, arguments);
        }
        if (FindCall(expansion, name) != npos)
            throw CompileError("function " + Quoted(name) + " calls itself", text, at, name.size());
        result.insert(statementStart, expansion);
        const size_t lastDelimiter = expansion.find_last_of(";{}");
        if (lastDelimiter != npos) statementStart += lastDelimiter + 1;
        // The result register stands for the call.
        result += text.substr(at, argumentEnd + 1 - at).replace(0, argumentEnd + 1 - at, "r99");
        copied = argumentEnd + 1;
        if (result.size() + (text.size() - copied) > MaxExpandedLength)
            throw CompileError("the program grows past " + std::to_string(MaxExpandedLength) +
                                   " characters as its function calls are expanded (each function that calls "
                                   "another twice doubles it)",
                               header);
    }
    if (copied == 0) return;
    append(text, copied, text.size() - copied);
    std::swap(text, result);
}

}  // namespace

std::string ReplaceWholeWord(const std::string& text, const std::string& word, const std::string& replacement)
{
    const size_t at = FindWholeWordFrom(text, word, 0);
    if (at == npos) return text;
    std::string result = text;
    result.replace(at, word.size(), replacement);
    return result;
}

std::string ExpandIfsAndFunctions(const std::string& bound)
{
    return ExpandIfsAndFunctions(MappedText(bound)).Text();
}

MappedText ExpandIfsAndFunctions(const MappedText& bound)
{
    MappedText text = bound;
    const size_t firstIf = text.find("if");
    if (firstIf != npos) text = LowerIf(text, firstIf, 1);

    // The first "};" ends the main block; each definition after it is taken out in turn.
    // Each one costs a pass over the whole text: thousands of functions over a program
    // grown near its bound would take minutes, so the passes have a budget too.
    size_t work = 0;
    MappedText scratch;
    for (size_t end; (end = text.find("};")) != npos && text.size() - (end + 2) >= 2;) {
        if ((work += text.size()) > MaxExpansionWork)
            throw CompileError("the program is too large for its function calls to be expanded (" +
                                   std::to_string(text.size()) + " characters with functions still to expand)",
                               text, end + 2, 1);
        ExpandFunction(text, end + 2, scratch);
    }

    if (text.compare(0, 7, "main(){") != 0)
        throw CompileError("the main block must begin with \"main(){\"", text, 0, 4);
    if (text.size() < 9 || text.compare(text.size() - 2, 2, "};") != 0) {
        CompileError error("the main block must end with \"};\" (or an if block misses its \"};\")", text);
        const uint32_t last = text.Origin(text.size() - 1);
        error.LocateNear(last, last, "shown at the end of the program");
        throw error;
    }
    if (text.size() > 9 && text[text.size() - 3] != ';')
        throw CompileError("a statement without its \";\" before the \"};\" that ends the main block", text,
                           text.size() - 2, 1);
    return text.substr(7, text.size() - 9);
}
