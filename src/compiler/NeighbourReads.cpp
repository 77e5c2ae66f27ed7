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
            throw CompileError("the offsets of a neighbour read must be whole numbers from -9 to 9, not " + Quoted(offset),
                               text, at, offset.size());
        value = value * 10 + (offset[i] - '0');
        if (value > 9) break;
    }
    if (value > 9)
        throw CompileError("the offset " + Shortened(offset) + " of a neighbour read lies outside -9..9", text, at, offset.size());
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
            throw CompileError("the name " + Quoted(bound.Text().substr(at, end - at)) +
                                   " cannot stand in a program that reads neighbouring pixels",
                               bound, at, end - at);
        at = end + 1;
    }

    // The text is built anew from left to right: each read goes in as its word, and the
    // words in front of a "(" are looked at in the text built so far, as the search after a
    // replacement in place would see them.
    MappedText text;
    size_t copied = 0;  // bound before this is in text
    const auto at = [&](size_t i) { return i < text.size() ? text[i] : bound[copied + i - text.size()]; };
    const auto beginsWord = [&](size_t i) {
        if (i == 0 || IsDelimiter(at(i - 1))) return true;
        if (i < 6) return false;
        for (size_t k = 0; k < 6; ++k)
            if (at(i - 6 + k) != "return"[k]) return false;
        return true;
    };
    for (size_t open = bound.find('('); open != npos; open = bound.find('(', open + 1)) {
        const size_t here = text.size() + open - copied;
        if (here < 3) continue;
        const char reference[] = {at(here - 3), at(here - 2), at(here - 1)};
        if (!IsRegisterReference(std::string_view(reference, 3)) || reference[1] != '0' || reference[2] < '1' ||
            reference[2] > '4' || !beginsWord(here - 3))
            continue;
        const int channel = reference[2] - '1';
        if (!reads[channel]) continue;
        // A register reference never ends in a word put in, so the read stands in bound as written.
        const size_t start = open - 3;
        const size_t close = bound.find(')', open);
        const std::string name = ChannelNames[channel];
        if (close == npos) {
            text.append(bound, copied);
            throw CompileError("a neighbour read without its \")\"", text, here - 3, 4);
        }
        const MappedText read = bound.substr(start, close + 1 - start);
        const std::string offsets = read.Text().substr(4, read.size() - 5);
        const size_t comma = offsets.find(',');
        if (offsets.find('(') != npos || comma == npos || offsets.find(',', comma + 1) != npos)
            throw CompileError("\"" + name + "(...)\" reads a neighbouring pixel and takes two offsets, DX and DY, as in " +
                                   name + "(-1,0)",
                               read, 0, read.size());
        const bool startsStatement = here == 3 || std::string_view(";{}").find(at(here - 4)) != npos;
        if (startsStatement && close + 1 < bound.size() && bound[close + 1] == '=')
            throw CompileError("a neighbour read cannot be assigned: it reads the picture as it was before the run",
                               read, 0, read.size());
        const std::string word = std::string("c") + ChannelLetters[channel] + Offset(offsets.substr(0, comma), read, 4) +
                                 Offset(offsets.substr(comma + 1), read, 5 + comma);
        text.append(bound, copied, start - copied);
        text += MappedText(read).replace(0, read.size(), word);
        copied = close + 1;
        open = close;
    }
    text.append(bound, copied);
    return text;
}
