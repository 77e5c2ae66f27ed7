#include "compiler/Diagnostic.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

// A source line is shown whole up to this many characters; a longer one (a program on one
// line, a megabyte of one word) only around the column, with "..." where it is cut.
constexpr int ShownLineCharacters = 120;
constexpr int ShownBeforeColumn = 40;

std::string FormatDiagnostic(const std::string& sourceName, const std::string& reason, const SourcePlace& place)
{
    if (place.Line <= 0) return sourceName + ": error: " + reason + "\n";
    // Where each character of the line begins: a line may be a megabyte long.
    std::vector<size_t> starts;
    for (size_t i = 0; i < place.LineText.size(); ++i)
        if (StartsCharacter(place.LineText[i]) || starts.empty()) starts.push_back(i);
    const auto character = [&](int i) {
        const size_t at = starts[static_cast<size_t>(i)];
        const size_t end = static_cast<size_t>(i) + 1 < starts.size() ? starts[static_cast<size_t>(i) + 1] : place.LineText.size();
        return std::string_view(place.LineText).substr(at, end - at);
    };
    const int count = static_cast<int>(starts.size());
    int first = 0, last = count;  // the shown characters [first, last)
    if (count > ShownLineCharacters) {
        first = std::clamp(place.Column - 1 - ShownBeforeColumn, 0, count - ShownLineCharacters);
        last = first + ShownLineCharacters;
    }
    std::string line = first > 0 ? "..." : "";
    // Tabs are copied so the caret lines up however wide the terminal draws them.
    std::string marks = first > 0 ? "   " : "";
    for (int i = first; i < last; ++i) {
        line += character(i);
        if (i < place.Column - 1) marks += character(i) == "\t" ? '\t' : ' ';
    }
    if (last < count) line += "...";
    marks += '^';
    // The rest of the user's text on this line, one mark for each shown character.
    const std::string onLine = place.Text.substr(0, place.Text.find('\n'));
    int marked = 0;
    for (char c : onLine) marked += StartsCharacter(c);
    for (int n = 1; n < marked && place.Column - 1 + n < last; ++n) marks += '~';
    return sourceName + ":" + std::to_string(place.Line) + ":" + std::to_string(place.Column) + ": error: " + reason +
           "\n" + line + "\n" + marks + "\n";
}

std::string PlaceAndReason(const SourcePlace& place, const std::string& reason)
{
    if (place.Line <= 0) return reason;
    return "Line " + std::to_string(place.Line) + ", column " + std::to_string(place.Column) + ": " + reason;
}
