#include "compiler/ControlFlow.h"

#include "compiler/CompileError.h"
#include "compiler/Conditions.h"
#include "compiler/TextRules.h"

#include <string>

namespace {

constexpr size_t npos = std::string::npos;


bool StartsWith(const std::string& text, size_t at, std::string_view what) { return text.compare(at, what.size(), what) == 0; }

MappedText Jump(const char* mnemonic, int label, bool backward, const MappedText& standsFor)
{
    return MappedText(standsFor).replace(0, standsFor.size(), std::string(mnemonic) + (backward ? "<" : ">") +
                                                                   std::to_string(label)) +
           ";";
}

struct Lowerer {
    FormsContext& Context;

    // A block's statements, lowered; a statement left without its ";" before the "}" is an error.
    MappedText BlockBody(const MappedText& inner, const MappedText& block, size_t close)
    {
        MappedText lowered = Block(inner);
        if (!lowered.empty() && lowered.back() != ';')
            throw CompileError("a statement without its \";\" before the \"}\" that closes the block", block, close, 1);
        return lowered;
    }

    // The if chain at at: if, any number of else if, and perhaps else, ended by "};".
    MappedText IfChain(const MappedText& body, size_t at, size_t& end)
    {
        const std::string& text = body.Text();
        struct Branch {
            MappedText Condition, Statements;
        };
        std::vector<Branch> branches;
        MappedText otherwise;
        bool hasElse = false;
        for (size_t pos = at;;) {
            const size_t open = pos + 2, close = ClosingBracket(text, open);
            if (close == npos) throw CompileError("an if condition without its \")\"", body, pos, 3);
            if (close + 1 >= text.size() || text[close + 1] != '{')
                throw CompileError("an if condition must be followed by \"{\"", body, close, 1);
            const size_t blockClose = ClosingBracket(text, close + 1);
            if (blockClose == npos) throw CompileError("an if block that is never closed", body, pos, 2);
            branches.push_back({body.substr(open + 1, close - open - 1),
                                BlockBody(body.substr(close + 2, blockClose - close - 2), body, blockClose)});
            const size_t after = blockClose + 1;
            if (StartsWith(text, after, "elseif(")) {
                pos = after + 4;
                continue;
            }
            if (StartsWith(text, after, "else{")) {
                const size_t elseClose = ClosingBracket(text, after + 4);
                if (elseClose == npos) throw CompileError("an else block that is never closed", body, after, 4);
                otherwise = BlockBody(body.substr(after + 5, elseClose - after - 5), body, elseClose);
                hasElse = true;
                if (elseClose + 1 >= text.size() || text[elseClose + 1] != ';')
                    throw CompileError("an else block must end with \"};\"", body, elseClose, 1);
                end = elseClose + 2;
                break;
            }
            if (after < text.size() && text[after] == ';') {
                end = after + 1;
                break;
            }
            throw CompileError("an if block must end with \"};\" or go on with \"else\"", body, blockClose, 1);
        }
        Context.Changed = true;
        const MappedText keyword = body.substr(at, 2);
        const int finish = Context.NewLabel();
        MappedText code;
        for (size_t k = 0; k < branches.size(); ++k) {
            const int next = Context.NewLabel();
            code += JumpWhen(Context, branches[k].Condition, false, {next, false});
            code += branches[k].Statements;
            if (k + 1 < branches.size() || hasElse) code += Jump("jmp", finish, false, keyword);
            code += LabelStatement(next, keyword);
        }
        code += otherwise;
        return code + LabelStatement(finish, keyword);
    }

    // The loop's condition or count and its block, at the keyword at at of length length.
    void LoopParts(const MappedText& body, size_t at, size_t length, MappedText& head, MappedText& inner, size_t& end)
    {
        const std::string& text = body.Text();
        const std::string keyword = text.substr(at, length);
        const size_t open = at + length, close = ClosingBracket(text, open);
        if (close == npos) throw CompileError(Quoted(keyword) + " without the \")\" of its condition", body, at, length);
        if (close + 1 >= text.size() || text[close + 1] != '{')
            throw CompileError(Quoted(keyword) + " without a block: write " + keyword +
                                   (keyword == "while" ? " (condition)" : " (count)") + " { ... };",
                               body, at, length);
        const size_t blockClose = ClosingBracket(text, close + 1);
        if (blockClose == npos) throw CompileError("a " + keyword + " block that is never closed", body, at, length);
        if (blockClose + 1 >= text.size() || text[blockClose + 1] != ';')
            throw CompileError("a " + keyword + " block must end with \"};\"", body, blockClose, 1);
        head = body.substr(open + 1, close - open - 1);
        inner = BlockBody(body.substr(close + 2, blockClose - close - 2), body, blockClose);
        end = blockClose + 2;
    }

    // while: the test stands after the block, so each round takes one jump.
    MappedText While(const MappedText& body, size_t at, size_t& end)
    {
        MappedText condition, inner;
        LoopParts(body, at, 5, condition, inner, end);
        if (condition.empty()) throw CompileError("\"while\" without a condition", body, at, 5);
        Context.Changed = true;
        const MappedText keyword = body.substr(at, 5);
        const int top = Context.NewLabel(), test = Context.NewLabel();
        return Jump("jmp", test, false, keyword) + LabelStatement(top, keyword) + inner + LabelStatement(test, keyword) +
               JumpWhen(Context, condition, true, {top, true});
    }

    // repeat (N): a counter of its own counts down from N; the back jump carries N, so the
    // last pass can weigh the loop against the step budget.
    MappedText Repeat(const MappedText& body, size_t at, size_t& end)
    {
        MappedText count, inner;
        LoopParts(body, at, 6, count, inner, end);
        const std::string& digits = count.Text();
        bool whole = !digits.empty() && digits.size() <= 5;
        for (char c : digits) whole = whole && IsDigit(c);
        if (!whole || std::stoi(digits) < 1 || std::stoi(digits) > MostRepeats)
            throw CompileError("the count of \"repeat\" must be a whole number from 1 to " + std::to_string(MostRepeats) +
                                   ", written as a number",
                               count.empty() ? body.substr(at, 6) : count);
        Context.Changed = true;
        const MappedText keyword = body.substr(at, 6);
        const MappedText counter = Context.TakeHeld(keyword);
        const int top = Context.NewLabel();
        const std::string n = std::to_string(std::stoi(digits));
        return counter + "=" + MappedText(n, count.Origin(0)) + ";" + LabelStatement(top, keyword) + inner + counter + "=" +
               counter + "-1;" + MappedText("cmp,", keyword.Origin(0)) + counter + ",0;" +
               MappedText(keyword).replace(0, 6, "jne<" + std::to_string(top) + "#" + n) + ";";
    }

    MappedText Block(const MappedText& body)
    {
        const std::string& text = body.Text();
        MappedText out;
        size_t i = 0;
        while (i < text.size()) {
            size_t end = npos;
            if (StartsWith(text, i, "if(")) {
                const size_t close = ClosingBracket(text, i + 2);
                const size_t blockClose = close != npos && close + 1 < text.size() && text[close + 1] == '{'
                                              ? ClosingBracket(text, close + 1)
                                              : npos;
                if (blockClose == npos) {
                    // Malformed: the plain lowering reports it as it always has.
                    out.append(body, i);
                    break;
                }
                const bool chain = Context.ElseIsKeyword && (StartsWith(text, blockClose + 1, "else{") ||
                                                             StartsWith(text, blockClose + 1, "elseif("));
                const MappedText condition = body.substr(i + 3, close - i - 3);
                if (chain || (blockClose + 1 < text.size() && text[blockClose + 1] == ';' &&
                              IsNewerCondition(Context, condition))) {
                    out += IfChain(body, i, end);
                    i = end;
                    continue;
                }
                // A plain if: kept as written, its block lowered.
                out.append(body, i, close + 2 - i);
                out += Block(body.substr(close + 2, blockClose - close - 2));
                i = blockClose;
                continue;
            }
            if (Context.WhileIsKeyword && StartsWith(text, i, "while(")) {
                out += While(body, i, end);
                i = end;
                continue;
            }
            if (Context.RepeatIsKeyword && StartsWith(text, i, "repeat(")) {
                out += Repeat(body, i, end);
                i = end;
                continue;
            }
            if (Context.ElseIsKeyword && (StartsWith(text, i, "else{") || StartsWith(text, i, "elseif(")))
                throw CompileError("\"else\" without an if block right before it (write \"} else\", with no \";\" between)",
                                   body, i, 4);
            // Anything else up to its ";", or up to a brace: a "};" that ends a block goes
            // through as it is, and so does text the later passes will refuse.
            const size_t next = text.find_first_of(";{}", i);
            if (next == npos) {
                out.append(body, i);
                break;
            }
            out.append(body, i, next + 1 - i);
            i = next + 1;
        }
        return out;
    }
};

}  // namespace

MappedText LowerBlocks(FormsContext& context, const MappedText& body) { return Lowerer{context}.Block(body); }
