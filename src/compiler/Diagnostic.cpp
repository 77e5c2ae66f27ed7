#include "compiler/Diagnostic.h"

namespace {

bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

std::string FormatDiagnostic(const std::string& sourceName, const std::string& reason, const SourcePlace& place)
{
    if (place.Line <= 0) return sourceName + ": error: " + reason + "\n";
    std::string text = sourceName + ":" + std::to_string(place.Line) + ":" + std::to_string(place.Column) +
                       ": error: " + reason + "\n" + place.LineText + "\n";
    // Tabs are copied so the caret lines up however wide the terminal draws them.
    std::string marks;
    int column = 1;
    size_t i = 0;
    for (; i < place.LineText.size() && column < place.Column; ++i) {
        if (!StartsCharacter(place.LineText[i])) continue;
        marks += place.LineText[i] == '\t' ? '\t' : ' ';
        ++column;
    }
    while (i < place.LineText.size() && !StartsCharacter(place.LineText[i])) ++i;
    marks += '^';
    // The rest of the user's text on this line, one mark for each character.
    const std::string onLine = place.Text.substr(0, place.Text.find('\n'));
    size_t characters = 0;
    for (char c : onLine) characters += StartsCharacter(c);
    for (size_t n = 1; n < characters; ++n) marks += '~';
    return text + marks + "\n";
}

std::string PlaceAndReason(const SourcePlace& place, const std::string& reason)
{
    if (place.Line <= 0) return reason;
    return "Line " + std::to_string(place.Line) + ", column " + std::to_string(place.Column) + ": " + reason;
}
