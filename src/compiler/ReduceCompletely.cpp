#include "compiler/ReduceCompletely.h"

#include "compiler/CompileError.h"
#include "compiler/TextRules.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr size_t npos = std::string::npos;
constexpr int FirstTemporary = 40;
constexpr int TemporaryCount = 10;
// The operators in the order the steps take them: ^ before * before / before + before -.
constexpr char Precedence[] = "^*/+-";
constexpr int Levels = 5;

bool IsOperation(char c) { return std::memchr(Precedence, c, Levels) != nullptr; }

// Which temporary the word beginning at index at is (0 for r40 to 9 for r49), or -1.
int TemporaryAt(std::string_view text, size_t at)
{
    if (at + 3 > text.size() || text[at] != 'r' || text[at + 1] != '4' || !IsDigit(text[at + 2])) return -1;
    if (at + 3 < text.size() && !IsDelimiter(text[at + 3])) return -1;
    return text[at + 2] - '0';
}

// The temporary a text beginning "r4N=" at index at assigns, or -1.
int AssignedAt(std::string_view text, size_t at)
{
    return at + 3 < text.size() && text[at + 3] == '=' ? TemporaryAt(text, at) : -1;
}

// What the steps look up in the statement: where each group closes, and how many
// operations and words that are temporaries stand in a part of it. A part runs between
// parentheses or the ends, so its words are words of the statement.
class StatementIndex {
public:
    explicit StatementIndex(std::string_view text) : Close(text.size(), npos), OperationsBefore(text.size() + 1, 0)
    {
        std::vector<size_t> open;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            OperationsBefore[i + 1] = OperationsBefore[i] + (IsOperation(c) ? 1 : 0);
            if (c == '(') {
                open.push_back(i);
            } else if (c == ')' && !open.empty()) {
                Close[open.back()] = i;
                open.pop_back();
            }
            const int temporary = BeginsWordAt(text, i) ? TemporaryAt(text, i) : -1;
            if (temporary >= 0) Words[static_cast<size_t>(temporary)].push_back(i);
        }
    }

    size_t CloseOf(size_t open) const { return Close[open]; }
    int Operations(size_t from, size_t to) const { return OperationsBefore[to] - OperationsBefore[from]; }
    // Words that are temporary t among those beginning in [from, to).
    int Temporaries(int t, size_t from, size_t to) const
    {
        const std::vector<size_t>& at = Words[static_cast<size_t>(t)];
        return static_cast<int>(std::lower_bound(at.begin(), at.end(), to) - std::lower_bound(at.begin(), at.end(), from));
    }

private:
    static bool BeginsWordAt(std::string_view text, size_t i) { return !IsDelimiter(text[i]) && (i == 0 || IsDelimiter(text[i - 1])); }

    std::vector<size_t> Close;
    std::vector<int> OperationsBefore;
    std::array<std::vector<size_t>, TemporaryCount> Words;
};

// How a piece, or a later one, first uses a temporary: read before written, written, not at all.
enum class Use : char { None, Read, Written };

// What a piece of the statement holds of the temporaries: the words that are one, and the
// one it assigns.
struct TemporaryUse {
    std::array<int, TemporaryCount> Words{};
    int Destination = -1;

    int Reads(int t) const { return Words[static_cast<size_t>(t)] - (Destination == t ? 1 : 0); }
    Use First(int t, Use later) const { return Reads(t) > 0 ? Use::Read : Destination == t ? Use::Written : later; }
};

// After a group went into temporary t, the rest of the statement reads it once; any other
// read there, or one by a later piece before the temporary is written again, wanted the
// value it held before.
bool OverwritesNeededValue(const TemporaryUse& rest, int t, Use later)
{
    if (rest.Reads(t) > 1) return true;
    if (rest.Destination == t) return false;
    return later == Use::Read;
}

struct TakenGroup {
    size_t Open, Close;
    MappedText Temporary;
};

// A statement still to be reduced: the statement itself or a group taken out of it, as
// "r4N=" and the group's inside. The groups taken out of it so far stand as their temporaries.
struct Piece {
    MappedText Head;
    size_t Begin = 0, End = 0;
    size_t Scan = 0;  // the next group is searched from here
    std::vector<TakenGroup> Taken;
    int Operations = 0;
    TemporaryUse Uses;
    Use Later[TemporaryCount] = {};  // first use by this piece or one after it, once it waits
};

class Reduction {
public:
    Reduction(CompilerState& state, const MappedText& statement)
        : State(state), Statement(statement), Index(statement.Text())
    {
    }

    // The pieces go on a stack: a group taken out of a piece is reduced completely before
    // the piece goes on, as the first statement with two or more operations is always next.
    MappedText Run()
    {
        Piece whole;
        whole.End = Statement.size();
        whole.Operations = Index.Operations(0, whole.End);
        for (int t = 0; t < TemporaryCount; ++t) whole.Uses.Words[static_cast<size_t>(t)] = Index.Temporaries(t, 0, whole.End);
        whole.Uses.Destination = AssignedAt(Statement.Text(), 0);
        Pieces.push_back(std::move(whole));
        while (!Pieces.empty()) {
            Piece& piece = Pieces.back();
            const size_t open = piece.Operations < 2 ? npos : NextGroup(piece);
            if (piece.Operations < 2) {
                Emit(piece);
                Pieces.pop_back();
            } else if (open == npos) {
                ReduceOperators(piece);
                Pieces.pop_back();
            } else {
                TakeOut(open);
            }
        }
        return std::move(Joined);
    }

private:
    size_t NextGroup(const Piece& piece) const
    {
        const char* chars = Statement.Text().data();
        const void* found = std::memchr(chars + piece.Scan, '(', piece.End - piece.Scan);
        return found ? static_cast<size_t>(static_cast<const char*>(found) - chars) : npos;
    }

    Use LaterUse(int t) const
    {
        return Pieces.size() < 2 ? Use::None : Pieces[Pieces.size() - 2].Later[t];
    }

    // The piece's text as it reads now, up to statement index to.
    void AppendText(MappedText& text, const Piece& piece, size_t to = npos) const
    {
        to = std::min(to, piece.End);
        text += piece.Head;
        size_t copied = piece.Begin;
        for (const TakenGroup& group : piece.Taken) {
            if (group.Open >= to) break;
            text.append(Statement, copied, group.Open - copied);
            text += group.Temporary;
            copied = group.Close + 1;
        }
        if (to > copied) text.append(Statement, copied, to - copied);
    }

    void Emit(const MappedText& text)
    {
        if (!Joined.empty()) Joined += ";";
        Joined += text;
    }

    void Emit(const Piece& piece)
    {
        if (!Joined.empty()) Joined += ";";
        AppendText(Joined, piece);
    }

    // The group opening at index open of the statement goes into the next temporary; the
    // piece reads the temporary in its place.
    void TakeOut(size_t open)
    {
        Piece& piece = Pieces.back();
        const size_t close = Index.CloseOf(open);
        const bool afterTemporary = !piece.Taken.empty() && piece.Taken.back().Close + 1 == open;
        if (open > piece.Begin && (afterTemporary || !IsDelimiter(Statement[open - 1]))) {
            MappedText before, text;
            AppendText(before, piece, open);
            AppendText(text, piece);
            RejectCall(text, before.size());
        }
        const int number = TakeTemporary(State);
        const int t = number - FirstTemporary;
        MappedText temporary = TemporaryFor(
            close > open + 1 ? Statement.substr(open, 2) + Statement.substr(close, 1) : Statement.substr(open, 2), number);

        // The temporary joins a word right after the group ("(a+b)c" reads "r40c").
        const bool joins = close + 1 < piece.End && !IsDelimiter(Statement[close + 1]);
        piece.Operations -= Index.Operations(open + 1, close);
        for (int u = 0; u < TemporaryCount; ++u)
            piece.Uses.Words[static_cast<size_t>(u)] -= Index.Temporaries(u, open + 1, close);
        if (!joins) ++piece.Uses.Words[static_cast<size_t>(t)];
        else if (const int joined = TemporaryAt(Statement.Text(), close + 1); joined >= 0)
            --piece.Uses.Words[static_cast<size_t>(joined)];
        if (open == piece.Begin && piece.Head.empty())
            piece.Uses.Destination = !joins && close + 1 < piece.End && Statement[close + 1] == '=' ? t : -1;
        if (OverwritesNeededValue(piece.Uses, t, LaterUse(t)))
            throw CompileError("the statement needs more than ten intermediate results at once", Statement);
        piece.Scan = close + 1;

        Piece inner;
        inner.Head = temporary + "=";
        inner.Begin = inner.Scan = open + 1;
        inner.End = close;
        inner.Operations = Index.Operations(open + 1, close);
        for (int u = 0; u < TemporaryCount; ++u)
            inner.Uses.Words[static_cast<size_t>(u)] = Index.Temporaries(u, open + 1, close);
        ++inner.Uses.Words[static_cast<size_t>(t)];
        inner.Uses.Destination = t;
        piece.Taken.push_back({open, close, std::move(temporary)});
        if (inner.Operations < 2) {
            Emit(inner);
            return;
        }
        for (int u = 0; u < TemporaryCount; ++u) piece.Later[u] = piece.Uses.First(u, LaterUse(u));
        Pieces.push_back(std::move(inner));
    }

    // A piece without parentheses: the operator that binds most tightly, with the words on
    // either side, goes into a temporary until one operation is left. The piece is a list
    // of words and single delimiters, and each level's operators are taken from the left.
    void ReduceOperators(const Piece& piece)
    {
        MappedText text;
        AppendText(text, piece);
        const std::string& chars = text.Text();
        struct Token {
            size_t At, Length;
            bool Word, Made;  // Made: a temporary, in made
            size_t Prev, Next;
        };
        std::vector<Token> tokens;
        std::array<std::vector<size_t>, Levels> operators;
        for (size_t i = 0; i < chars.size();) {
            size_t end = i + 1;
            const bool word = !IsDelimiter(chars[i]);
            if (word)
                while (end < chars.size() && !IsDelimiter(chars[end])) ++end;
            else if (IsOperation(chars[i]))
                operators[static_cast<size_t>(std::strchr(Precedence, chars[i]) - Precedence)].push_back(tokens.size());
            tokens.push_back({i, end - i, word, false, tokens.size() - 1, tokens.size() + 1});
            i = end;
        }
        MappedText made;
        const auto temporaryOf = [&](const Token& token) {
            return token.Made ? made[token.At + 2] - '0' : token.Word ? TemporaryAt(chars, token.At) : -1;
        };
        const auto append = [&](MappedText& to, const Token& token) { to.append(token.Made ? made : text, token.At, token.Length); };
        const auto destination = [&] {
            return tokens.size() > 1 && tokens[0].Next < tokens.size() && tokens[tokens[0].Next].Length == 1 &&
                           !tokens[tokens[0].Next].Word && chars[tokens[tokens[0].Next].At] == '='
                       ? temporaryOf(tokens[0])
                       : -1;
        };

        TemporaryUse uses;
        for (size_t i = 0; i < tokens.size(); ++i)
            if (const int t = temporaryOf(tokens[i]); t >= 0) ++uses.Words[static_cast<size_t>(t)];
        uses.Destination = destination();
        std::array<size_t, Levels> taken{};
        int operations = piece.Operations;
        while (operations >= 2) {
            size_t op = npos;
            for (size_t level = 0; level < Levels && op == npos; ++level)
                if (taken[level] < operators[level].size()) op = operators[level][taken[level]++];
            const Token& at = tokens[op];
            const size_t left = at.Prev < tokens.size() && tokens[at.Prev].Word ? at.Prev : op;
            const size_t right = at.Next < tokens.size() && tokens[at.Next].Word ? at.Next : op;
            MappedText operation;
            for (size_t i = left;; i = tokens[i].Next) {
                append(operation, tokens[i]);
                if (i == right) break;
            }
            const int number = TakeTemporary(State);
            const int t = number - FirstTemporary;
            const MappedText temporary = TemporaryFor("(" + operation + ")", number);
            for (const size_t side : {left, right})
                if (const int used = side == op ? -1 : temporaryOf(tokens[side]); used >= 0) --uses.Words[static_cast<size_t>(used)];
            ++uses.Words[static_cast<size_t>(t)];

            Token& replaced = tokens[left];
            const size_t after = tokens[right].Next;
            replaced = {made.size(), temporary.size(), true, true, replaced.Prev, after};
            if (after < tokens.size()) tokens[after].Prev = left;
            made += temporary;
            uses.Destination = destination();
            --operations;
            if (OverwritesNeededValue(uses, t, LaterUse(t)))
                throw CompileError("the statement needs more than ten intermediate results at once", Statement);
            Emit(temporary + "=" + operation);
        }
        MappedText rest;
        for (size_t i = 0; i < tokens.size(); i = tokens[i].Next) append(rest, tokens[i]);
        Emit(rest);
    }

    CompilerState& State;
    const MappedText& Statement;
    const StatementIndex Index;
    std::vector<Piece> Pieces;
    MappedText Joined;
};

void CheckParenthesesBalance(const MappedText& statement)
{
    std::vector<size_t> open;
    for (size_t i = 0; i < statement.size(); ++i) {
        if (statement[i] == '(') open.push_back(i);
        else if (statement[i] == ')' && open.empty()) throw CompileError("a \")\" without its \"(\"", statement, i, 1);
        else if (statement[i] == ')') open.pop_back();
    }
    if (!open.empty()) throw CompileError("a missing \")\"", statement, open.back(), 1);
}

}  // namespace

int TakeTemporary(CompilerState& state)
{
    const int temporary = state.TempCounter;
    state.TempCounter = state.TempCounter + 1 >= 50 ? 40 : state.TempCounter + 1;
    return temporary;
}

MappedText TemporaryFor(const MappedText& group, int number)
{
    return MappedText(group).replace(0, group.size(), RegisterReference(number));
}

void RejectCall(const MappedText& text, size_t open)
{
    size_t nameStart = open;
    while (nameStart > 0 && !IsDelimiter(text[nameStart - 1])) --nameStart;
    throw CompileError(Quoted(text.Text().substr(nameStart, open - nameStart)) +
                           " is not a defined function (functions must not call themselves, directly or "
                           "through others)",
                       text, nameStart, open - nameStart);
}

MappedText ReduceCompletely(CompilerState& state, const MappedText& statement)
{
    CheckParenthesesBalance(statement);
    return Reduction(state, statement).Run();
}
