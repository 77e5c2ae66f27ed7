#include "compiler/ExpandIfsAndFunctions.h"

#include "compiler/CompileError.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr size_t npos = std::string::npos;

// The if at index at becomes "cmp,LEFT,RIGHT;xjXXlabel;" in place of "if(condition){".
void LowerOneIf(MappedText& text, size_t at, int label)
{
    if (at + 2 >= text.size() || text[at + 2] != '(')
        throw CompileError("\"if\" must be followed by \"(\" (names must not hold the letters \"if\")", text, at, 2);
    const size_t brace = text.find('{', at + 3);
    if (brace == npos) throw CompileError("an if condition without \"{\"", text, at, 2);
    if (brace < at + 4 || text[brace - 1] != ')')
        throw CompileError("an if condition must end with \")\" right before \"{\"", text, brace, 1);
    const MappedText condition = text.substr(at + 3, brace - 1 - (at + 3));

    size_t op = npos;
    size_t opLength = 1;
    for (size_t i = 0; i < condition.size() && op == npos; ++i) {
        const char c = condition[i];
        if (c == '>' || c == '<' || c == '=') op = i;
        else if (c == '!' && i + 1 < condition.size() && condition[i + 1] == '=') op = i, opLength = 2;
    }
    if (op == npos) throw CompileError("an if condition without a comparison operator", text, at + 3, condition.size());

    // The jump skips the block when the condition does not hold.
    const char* jump = opLength == 2          ? "xjeq"
                       : condition[op] == '>' ? "xjse"
                       : condition[op] == '<' ? "xjge"
                                              : "xjne";
    // The compare and the jump stand for the "if", the comma between the operands for the
    // comparison operator.
    const MappedText keyword = text.substr(at, 2);
    const MappedText lowered = MappedText(keyword).replace(0, 2, "cmp,") + condition.substr(0, op) +
                               MappedText(",", condition.Origin(op)) + condition.substr(op + opLength) +
                               (";" + MappedText(keyword).replace(0, 2, jump + std::to_string(label)) + ";");
    text.replace(at, brace + 1 - at, lowered);
}

// The text while its if blocks are lowered: the part before the scan of the innermost
// open block is built; from the scan on, the tail is the front (text just lowered or put
// in place of a "}") and then the input from read on. Every change is made at the scan or
// after it, so nothing built is moved again.
class LoweringText {
public:
    explicit LoweringText(const MappedText& input) : Input(input) {}

    size_t Scan() const { return Built.size(); }
    char Before() const { return Built.back(); }
    size_t TailSize() const { return Front.size() + Input.size() - Read; }
    char At(size_t i) const { return i < Front.size() ? Front[i] : Input[Read + i - Front.size()]; }

    // The first place in the tail, from index from on, where what (one or two characters)
    // begins before index before, or npos.
    size_t Find(std::string_view what, size_t from = 0, size_t before = npos) const
    {
        size_t found = Front.Text().find(what, from);
        if (found == npos && what.size() == 2 && from < Front.size() && Read < Input.size() &&
            Front.back() == what[0] && Input[Read] == what[1])
            found = Front.size() - 1;
        if (found == npos && (before == npos || before > Front.size())) {
            const size_t start = Read + (from > Front.size() ? from - Front.size() : 0);
            std::string_view rest = std::string_view(Input.Text()).substr(std::min(start, Input.size()));
            if (before != npos) rest = rest.substr(0, before - Front.size() - (start - Read) + what.size() - 1);
            const size_t in = rest.find(what);
            if (in != npos) found = Front.size() + (start - Read) + in;
        }
        return found < before ? found : npos;
    }

    // Moves the next length characters of the tail into the built part.
    void Advance(size_t length) { Built += Take(length); }

    MappedText Take(size_t length)
    {
        MappedText taken = Front.substr(0, std::min(length, Front.size()));
        Front.erase(0, taken.size());
        const size_t more = length - taken.size();
        taken.append(Input, Read, more);
        Read += more;
        return taken;
    }

    void PutBack(const MappedText& text) { Front.insert(0, text); }

    MappedText Whole() const
    {
        MappedText whole = Built;
        whole += Front;
        whole.append(Input, Read);
        return whole;
    }

    void Reset(const MappedText& whole, size_t scan)
    {
        Built = whole.substr(0, scan);
        Front = whole.substr(scan);
        Read = Input.size();
    }

private:
    const MappedText& Input;
    size_t Read = 0;
    MappedText Built, Front;
};

// Lowers the if that begins the tail. Its header is taken out and lowered alone; a header
// that is not "if(" ... "){" is lowered in the whole text, which fails as it always has.
void LowerNextIf(LoweringText& text, int label)
{
    const size_t brace = text.TailSize() > 2 && text.At(2) == '(' ? text.Find("{", 3) : npos;
    if (brace != npos && brace >= 4 && text.At(brace - 1) == ')') {
        MappedText header = text.Take(brace + 1);
        LowerOneIf(header, 0, label);
        text.PutBack(header);
        return;
    }
    MappedText whole = text.Whole();
    LowerOneIf(whole, text.Scan(), label);
    text.Reset(whole, text.Scan());
}

struct OpenBlock {
    size_t Position;
    int Label;
    bool Placed;
};

// Once the innermost block has found no "if" after it, the open blocks close from the
// innermost out, and each one not placed yet takes the first "};" left after its "if".
// No "if" is lowered any more, so the text stays as it is but for the "}" taken, which
// only ever make a "};" fewer: they are kept aside and put in at the end.
MappedText CloseBlocks(const MappedText& lowered, std::vector<OpenBlock>& open)
{
    std::vector<size_t> closes;
    for (size_t at = lowered.find("};"); at != npos; at = lowered.find("};", at + 1)) closes.push_back(at);
    // The first "};" not taken at or after each one, by a path-halving disjoint-set forest.
    std::vector<size_t> untaken(closes.size() + 1);
    std::iota(untaken.begin(), untaken.end(), size_t{0});
    const auto firstUntaken = [&](size_t i) {
        while (untaken[i] != i) i = untaken[i] = untaken[untaken[i]];
        return i;
    };
    std::vector<std::pair<size_t, int>> taken;  // where each "}" was taken, and its label
    const auto withTaken = [&](size_t upTo, size_t* at = nullptr) {
        std::sort(taken.begin(), taken.end());
        MappedText text;
        size_t copied = 0;
        for (const auto& [close, label] : taken) {
            if (close >= upTo) break;
            text.append(lowered, copied, close - copied);
            text += lowered.substr(close, 1).replace(0, 1, "tar" + std::to_string(label));
            copied = close + 1;
        }
        text.append(lowered, copied, upTo - copied);
        if (at) *at = text.size();
        text.append(lowered, upTo);
        return text;
    };
    while (!open.empty()) {
        const OpenBlock finished = open.back();
        open.pop_back();
        if (!finished.Placed)
            throw CompileError("an if block without its closing \"};\"", withTaken(lowered.size()), finished.Position, 4);
        if (open.empty() || open.back().Placed) continue;
        const size_t i =
            firstUntaken(static_cast<size_t>(std::lower_bound(closes.begin(), closes.end(), open.back().Position) - closes.begin()));
        if (i == closes.size())
            throw CompileError("an if block without its closing \"};\"", withTaken(lowered.size()), open.back().Position, 4);
        const size_t close = closes[i];
        if (close == 0 || lowered[close - 1] != ';') {
            size_t at = 0;
            const MappedText text = withTaken(close, &at);
            throw CompileError("a statement without its \";\" before the \"};\" that closes an if block", text, at, 1);
        }
        taken.emplace_back(close, open.back().Label);
        untaken[i] = i + 1;
        open.back().Placed = true;
    }
    return withTaken(lowered.size());
}

}  // namespace

std::string LowerIf(const std::string& text, size_t at, int label)
{
    return LowerIf(MappedText(text), at, label).Text();
}

MappedText LowerIf(const MappedText& input, size_t at, int label)
{
    LoweringText text(input);
    // The blocks being lowered, innermost last. A block scans on from its "if": an "if" it
    // meets is lowered as the next block (which lowers every "if" after it in turn); the
    // first "};" it meets before that is its own. A block that met a nested "if" first
    // takes, once that one is done, the first "};" left after its own "if": the nested
    // blocks have claimed theirs by then.
    std::vector<OpenBlock> open;
    text.Advance(at);
    LowerNextIf(text, label);
    open.push_back({at, label, false});
    for (;;) {
        OpenBlock& block = open.back();
        const size_t nextIf = text.Find("if");
        const size_t nextClose = block.Placed ? npos : text.Find("};", 0, nextIf);
        if (nextClose != npos) {
            text.Advance(nextClose);
            if (text.Scan() == 0 || text.Before() != ';') {
                const size_t close = text.Scan();
                throw CompileError("a statement without its \";\" before the \"};\" that closes an if block",
                                   text.Whole(), close, 1);
            }
            text.PutBack(text.Take(1).replace(0, 1, "tar" + std::to_string(block.Label)));
            block.Placed = true;
            continue;
        }
        if (nextIf == npos) break;
        text.Advance(nextIf);
        const int inner = block.Label + 1;
        const size_t position = text.Scan();
        LowerNextIf(text, inner);
        open.push_back({position, inner, false});
    }
    return CloseBlocks(text.Whole(), open);
}
