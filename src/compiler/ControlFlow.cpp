/*
 * Lowers the if, else, while and repeat blocks of a statement body into compares, jumps and "#N"
 * labels in one left-to-right scan. Run walks the text and hands each if, while or repeat header
 * found at a statement start to If or Loop, and each "}" to Close. If and Loop push an OpenBlock
 * and emit its entry code; Close pops the innermost one and emits its exit code. Out holds the
 * lowered text built so far, and the Open stack ties each "}" to the block it ends. A plain if is
 * copied as written, and Close rewrites it only when an else follows.
 */
#include "compiler/ControlFlow.h"

#include "compiler/CompileError.h"
#include "compiler/Conditions.h"
#include "compiler/TextRules.h"

#include <string>
#include <vector>

namespace {

constexpr size_t npos = std::string::npos;

// Compares at most what.size() characters, so a match that would run past the end of text simply
// fails; at must not exceed text.size().
bool StartsWith(const std::string& text, size_t at, std::string_view what) { return text.compare(at, what.size(), what) == 0; }

MappedText Jump(const char* mnemonic, int label, bool backward, const MappedText& standsFor)
{
    // The jump text replaces the whole of standsFor, so it keeps standsFor's origin for errors;
    // ("jmp", 3, true, ...) gives "jmp<3;".
    return MappedText(standsFor).replace(0, standsFor.size(), std::string(mnemonic) + (backward ? "<" : ">") +
                                                                   std::to_string(label)) +
           ";";
}

// A block open while the body is read, innermost last. A plain if keeps its text unless an
// else follows; everything else is lowered as its header is read, and closed at its "};".
struct OpenBlock {
    // Other marks a "{" that is none of these forms: it is tracked only so that its "}" is copied
    // as written.
    enum Kind { Other, PlainIf, LoweredIf, Else, While, Repeat } Type = Other;
    size_t HeaderAt = 0, HeaderLength = 0;  // PlainIf: its "if(...){" in the lowered text
    // Keyword is the if, else, while or repeat text that the generated jumps and labels map to;
    // Counter is the register a Repeat counts down.
    MappedText Condition, Keyword, Counter;
    int Next = 0, Finish = 0;  // the label after this branch, and after the whole chain
    std::string Rounds;        // Repeat: its count
};

struct Lowerer {
    FormsContext& Context;
    const MappedText& Body;
    const std::string& Text;
    MappedText Out;
    std::vector<OpenBlock> Open;

    // The condition of the "(" at open and the index after the "{" that must follow it.
    MappedText Header(size_t open, size_t& after, bool& wellFormed)
    {
        // close is the ")" matching the "(" at open, and "{" must follow it directly: "(a>b){"
        // sets after just past the "{".
        const size_t close = ClosingBracket(Text, open);
        wellFormed = close != npos && close + 1 < Text.size() && Text[close + 1] == '{';
        after = wellFormed ? close + 2 : npos;
        return wellFormed ? Body.substr(open + 1, close - open - 1) : MappedText();
    }

    void RequireEnded(size_t close)
    {
        // Only the last character is checked: without its ";", the last statement would run into
        // the jumps and labels appended after it.
        if (!Out.empty() && Out.back() != ';')
            throw CompileError("a statement without its \";\" before the \"}\" that closes the block", Body, close, 1);
    }

    // The "if" at at: a plain one is kept as written; one with a newer condition is lowered.
    void If(size_t at, size_t& i, int finish)
    {
        size_t after = 0;
        bool wellFormed = false;
        const MappedText condition = Header(at + 2, after, wellFormed);
        // Without a block, a lone if and the rest of the body are left whole to the later passes
        // and the scan ends; in an else-if chain this is an error.
        if (!wellFormed) {
            if (finish) throw CompileError("\"else if\" must be followed by (condition) {", Body, at, 2);
            Out.append(Body, at);
            i = Text.size();
            return;
        }
        OpenBlock block;
        block.Condition = condition;
        block.Keyword = Body.substr(at, 2);
        block.Finish = finish;
        // A branch after else (finish set) already belongs to a chain and is always lowered. A
        // first if is lowered only for a newer condition; otherwise its header offsets are kept so
        // Close can still cut it out.
        if (!finish && !IsNewerCondition(Context, condition)) {
            block.Type = OpenBlock::PlainIf;
            block.HeaderAt = Out.size();
            Out.append(Body, at, after - at);
            block.HeaderLength = Out.size() - block.HeaderAt;
        } else {
            block.Type = OpenBlock::LoweredIf;
            block.Next = Context.NewLabel();
            // When the condition fails, control skips the body to label Next; Close places
            // "#Next;" after the body.
            Out += JumpWhen(Context, condition, false, {block.Next, false});
        }
        Open.push_back(block);
        i = after;
    }

    void Loop(size_t at, size_t length, size_t& i)
    {
        const MappedText keyword = Body.substr(at, length);
        const std::string word = keyword.Text();
        size_t after = 0;
        bool wellFormed = false;
        const MappedText head = Header(at + length, after, wellFormed);
        if (!wellFormed)
            throw CompileError(Quoted(word) + " without a block: write " + word +
                                   (word == "while" ? " (condition)" : " (count)") + " { ... };",
                               Body, at, length);
        Context.Changed = true;
        OpenBlock block;
        block.Keyword = keyword;
        block.Condition = head;
        block.Next = Context.NewLabel();  // the top of the loop
        if (word == "while") {
            if (head.empty()) throw CompileError("\"while\" without a condition", Body, at, length);
            block.Type = OpenBlock::While;
            block.Finish = Context.NewLabel();  // the test, after the block
            // The test sits after the body: the entry jumps forward to it, so while(c){S}; becomes
            // "jmp>F;#N;S#F;" followed by a jump back to N while c holds.
            Out += Jump("jmp", block.Finish, false, keyword) + LabelStatement(block.Next, keyword);
        } else {
            const std::string& digits = head.Text();
            // Allowing at most five digits keeps std::stoi from overflowing before the range
            // check; an empty count or any non-digit fails as well.
            bool whole = !digits.empty() && digits.size() <= 5;
            for (char c : digits) whole = whole && IsDigit(c);
            if (!whole || std::stoi(digits) < 1 || std::stoi(digits) > MostRepeats)
                throw CompileError("the count of \"repeat\" must be a whole number from 1 to " +
                                       std::to_string(MostRepeats) + ", written as a number",
                                   head.empty() ? keyword : head);
            block.Type = OpenBlock::Repeat;
            // The count is rewritten from its value, so "007" is stored as "7".
            block.Rounds = std::to_string(std::stoi(digits));
            block.Counter = Context.TakeHeld(keyword);
            // The counter is set once, before the top label, so Close's countdown runs the body
            // Rounds times.
            Out += block.Counter + "=" + MappedText(block.Rounds, head.Origin(0)) + ";" + LabelStatement(block.Next, keyword);
        }
        Open.push_back(block);
        i = after;
    }

    // The "}" at close ends the innermost open block.
    void Close(size_t close, size_t& i)
    {
        if (Open.empty()) {
            Out.append(Body, close, 1);
            i = close + 1;
            return;
        }
        // The block is copied out before pop_back because Open may grow again below.
        OpenBlock block = Open.back();
        Open.pop_back();
        const size_t after = close + 1;
        const bool ends = after < Text.size() && Text[after] == ';';
        // Only an if can go on with an else, and "else" must follow its "}" directly.
        const bool goesOn = Context.ElseIsKeyword && (block.Type == OpenBlock::PlainIf || block.Type == OpenBlock::LoweredIf) &&
                            (StartsWith(Text, after, "else{") || StartsWith(Text, after, "elseif("));
        // Their ";" is copied by Run's next step.
        if (block.Type == OpenBlock::Other || (block.Type == OpenBlock::PlainIf && !goesOn)) {
            Out.append(Body, close, 1);  // as written: the later passes judge it
            i = close + 1;
            return;
        }
        if (block.Type == OpenBlock::PlainIf) {
            // An else follows: the plain if is lowered after all.
            const MappedText inner = Out.substr(block.HeaderAt + block.HeaderLength);
            Out.erase(block.HeaderAt);
            block.Type = OpenBlock::LoweredIf;
            block.Next = Context.NewLabel();
            Out += JumpWhen(Context, block.Condition, false, {block.Next, false});
            Out += inner;
        }
        RequireEnded(close);
        if (goesOn) {
            Context.Changed = true;
            // The first branch of a chain creates the end label. Each else-if gets it through If
            // and the else through its OpenBlock, so every taken branch jumps to the same place.
            const int finish = block.Finish ? block.Finish : Context.NewLabel();
            // A taken branch jumps over the rest of the chain, and the next branch begins at this
            // if's Next label, where its failed test lands.
            Out += Jump("jmp", finish, false, block.Keyword) + LabelStatement(block.Next, block.Keyword);
            if (StartsWith(Text, after, "else{")) {
                OpenBlock otherwise;
                otherwise.Type = OpenBlock::Else;
                otherwise.Keyword = Body.substr(after, 4);
                otherwise.Finish = finish;
                Open.push_back(otherwise);
                i = after + 5;
            } else {
                // after + 4 is the "if(" of "elseif(", read with the chain's end label.
                If(after + 4, i, finish);
            }
            return;
        }
        if (!ends) {
            const char* what = block.Type == OpenBlock::While    ? "a while block must end with \"};\""
                               : block.Type == OpenBlock::Repeat ? "a repeat block must end with \"};\""
                               : block.Type == OpenBlock::Else   ? "an else block must end with \"};\""
                                                                 : "an if block must end with \"};\" or go on with \"else\"";
            throw CompileError(what, Body, close, 1);
        }
        const MappedText& keyword = block.Keyword;
        switch (block.Type) {
        case OpenBlock::LoweredIf:
            Out += LabelStatement(block.Next, keyword);
            // Finish is set only on an else-if, and a block that ends here had no else after it,
            // so it also places the chain's end: if(a){..}elseif(b){..}; ends "#N2;#F;".
            if (block.Finish) Out += LabelStatement(block.Finish, keyword);
            break;
        case OpenBlock::Else: Out += LabelStatement(block.Finish, keyword); break;
        case OpenBlock::While:
            Out += LabelStatement(block.Finish, keyword) + JumpWhen(Context, block.Condition, true, {block.Next, true});
            break;
        default:  // Repeat: the back jump carries the count, so the last pass can weigh the loop
            // With Rounds 3, the counter falls to 2, 1 and 0 after each pass and jumps back while
            // it is not 0: three passes. The emitted text is "C=C-1;cmp,C,0;jne<N#3;".
            Out += block.Counter + "=" + block.Counter + "-1;" + MappedText("cmp,", keyword.Origin(0)) + block.Counter +
                   ",0;" + MappedText(keyword).replace(0, 6, "jne<" + std::to_string(block.Next) + "#" + block.Rounds) + ";";
            break;
        }
        // Skips both the "}" and its ";".
        i = after + 1;
    }

    void Run()
    {
        size_t i = 0;
        while (i < Text.size()) {
            // Forms are recognised only where a statement begins, so an "if(" ending a longer word
            // such as "gif(" is left alone.
            const bool statementStart = i == 0 || Text[i - 1] == ';' || Text[i - 1] == '{' || Text[i - 1] == '}';
            if (statementStart && StartsWith(Text, i, "if(")) {
                If(i, i, 0);
                continue;
            }
            if (statementStart && Context.WhileIsKeyword && StartsWith(Text, i, "while(")) {
                Loop(i, 5, i);
                continue;
            }
            if (statementStart && Context.RepeatIsKeyword && StartsWith(Text, i, "repeat(")) {
                Loop(i, 6, i);
                continue;
            }
            // Close consumes each else that follows an if's "}", so an else that reaches this
            // point has no if before it.
            if (statementStart && Context.ElseIsKeyword && (StartsWith(Text, i, "else{") || StartsWith(Text, i, "elseif(")))
                throw CompileError("\"else\" without an if block right before it (write \"} else\", with no \";\" between)",
                                   Body, i, 4);
            if (Text[i] == '}') {
                Close(i, i);
                continue;
            }
            // Anything else up to its ";", or up to a brace.
            const size_t next = Text.find_first_of(";{}", i);
            if (next == npos) {
                Out.append(Body, i);
                break;
            }
            // The "}" is left for the next iteration, where Close handles it.
            if (Text[next] == '}') {
                Out.append(Body, i, next - i);
                i = next;
                continue;
            }
            Out.append(Body, i, next + 1 - i);
            // Any other "{" opens an Other block so that its "}" does not close an enclosing if or
            // loop.
            if (Text[next] == '{') Open.push_back({});
            i = next + 1;
        }
        // Open plain ifs and Other blocks are left to later passes; a lowered block has already
        // emitted entry code that needs its exit code.
        for (const OpenBlock& block : Open)
            if (block.Type != OpenBlock::Other && block.Type != OpenBlock::PlainIf)
                throw CompileError("a block that is never closed with \"};\"", block.Keyword);
    }
};

}  // namespace

MappedText LowerBlocks(FormsContext& context, const MappedText& body)
{
    Lowerer lowerer{context, body, body.Text(), {}, {}};
    lowerer.Run();
    return lowerer.Out;
}
