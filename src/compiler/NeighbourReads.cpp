#include "compiler/NeighbourReads.h"

#include "compiler/CompileError.h"
#include "compiler/TextRules.h"

#include <algorithm>


namespace {

constexpr size_t npos = std::string::npos;
constexpr const char* ChannelNames[] = {"alpha", "red", "green", "blue"};
constexpr char ChannelLetters[] = "argb";

// A definition header "r02(x){" where a definition can begin: right after a ";".
bool DefinesFunction(const std::string& text, const std::string& reference)
{
    const std::string call = reference + "(";
    for (size_t at = text.find(call); at != npos; at = text.find(call, at + 1)) {
        if (at == 0 || text[at - 1] != ';') continue;
        size_t end = at + call.size();
        while (end < text.size() && !IsDelimiter(text[end])) ++end;
        if (text.compare(end, 2, "){") == 0) return true;
    }
    return false;
}

// One offset: an optional sign and a whole number from 0 to 9, written as a sign letter and the digit.
// The offset stands at index at of text.
std::string Offset(const std::string& offset, const MappedText& text, size_t at)
{
    size_t digits = offset.empty() || (offset[0] != '+' && offset[0] != '-') ? 0 : 1;
    const bool negative = digits == 1 && offset[0] == '-';
    if (digits == offset.size())
        throw CompileError("an offset of a neighbour read is missing (write two whole numbers, as in red(-1,0))", text,
                           at, std::max<size_t>(offset.size(), 1));
    int value = 0;
    for (size_t i = digits; i < offset.size(); ++i) {
        if (!IsDigit(offset[i]))
            throw CompileError("the offsets of a neighbour read must be whole numbers from -9 to 9, not \"" + offset +
                                   "\"",
                               text, at, offset.size());
        value = value * 10 + (offset[i] - '0');
        if (value > 9) break;
    }
    if (value > 9)
        throw CompileError("the offset " + offset + " of a neighbour read lies outside -9..9", text, at, offset.size());
    return std::string(negative && value != 0 ? "m" : "p") + static_cast<char>('0' + value);
}

}  // namespace

bool IsNeighbourRead(std::string_view word)
{
    const auto isSign = [](char c) { return c == 'm' || c == 'p'; };
    return word.size() == 6 && word[0] == 'c' && std::string_view(ChannelLetters).find(word[1]) != npos &&
           isSign(word[2]) && IsDigit(word[3]) && isSign(word[4]) && IsDigit(word[5]);
}

std::string PixelOperand(std::string_view read)
{
    std::string operand(read);
    operand[2] = read[2] == 'm' ? '-' : '+';
    operand[4] = read[4] == 'm' ? '-' : '+';
    return operand;
}

std::string BindNeighbourReads(const std::string& bound) { return BindNeighbourReads(MappedText(bound)).Text(); }

MappedText BindNeighbourReads(const MappedText& bound)
{
    bool reads[4] = {};
    bool any = false;
    for (int channel = 0; channel < 4; ++channel) {
        const std::string reference = RegisterReference(channel + 1);
        reads[channel] = bound.find(reference + "(") != npos && !DefinesFunction(bound, reference);
        any = any || reads[channel];
    }
    if (!any) return bound;

    // A word of the program that looks like a bound read would be taken for one.
    for (size_t at = 0; at < bound.size();) {
        size_t end = at;
        while (end < bound.size() && !IsDelimiter(bound[end])) ++end;
        if (IsNeighbourRead(std::string_view(bound).substr(at, end - at)))
            throw CompileError("the name \"" + bound.Text().substr(at, end - at) +
                                   "\" cannot stand in a program that reads neighbouring pixels",
                               bound, at, end - at);
        at = end + 1;
    }

    MappedText text = bound;
    for (size_t open = text.find('('); open != npos; open = text.find('(', open + 1)) {
        if (open < 3 || !IsRegisterReference(std::string_view(text).substr(open - 3, 3)) || text[open - 3 + 1] != '0' ||
            text[open - 1] < '1' || text[open - 1] > '4' || !BeginsWord(text, open - 3))
            continue;
        const int channel = text[open - 1] - '1';
        if (!reads[channel]) continue;
        const size_t start = open - 3;
        const size_t close = text.find(')', open);
        const std::string name = ChannelNames[channel];
        if (close == npos) throw CompileError("a neighbour read without its \")\"", text, start, open + 1 - start);
        const std::string offsets = text.Text().substr(open + 1, close - open - 1);
        const size_t comma = offsets.find(',');
        if (offsets.find('(') != npos || comma == npos || offsets.find(',', comma + 1) != npos)
            throw CompileError("\"" + name + "(...)\" reads a neighbouring pixel and takes two offsets, DX and DY, as in " +
                                   name + "(-1,0)",
                               text, start, close + 1 - start);
        const bool startsStatement = start == 0 || std::string_view(";{}").find(text[start - 1]) != npos;
        if (startsStatement && close + 1 < text.size() && text[close + 1] == '=')
            throw CompileError("a neighbour read cannot be assigned: it reads the picture as it was before the run",
                               text, start, close + 1 - start);
        const std::string word = std::string("c") + ChannelLetters[channel] +
                                 Offset(offsets.substr(0, comma), text, open + 1) +
                                 Offset(offsets.substr(comma + 1), text, open + 2 + comma);
        text.replace(start, close + 1 - start, word);
        open = start;
    }
    return text;
}
