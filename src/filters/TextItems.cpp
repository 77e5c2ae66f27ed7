#include "filters/TextItems.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

ItemReader::ItemReader(std::string text) : Text(std::move(text))
{
    if (Text.starts_with("\xEF\xBB\xBF")) Position = 3;
}

std::string ItemReader::Next()
{
    const size_t size = Text.size();
    size_t p = Position;
    while (p < size && IsBlank(Text[p])) ++p;

    std::string item;
    LastLine = Line;
    if (p < size && Text[p] == '"') {
        const size_t close = Text.find('"', p + 1);
        const size_t end = close == std::string::npos ? size : close;
        item = Text.substr(p + 1, end - p - 1);
        for (size_t i = p + 1; i < end; ++i)  // a quoted item may hold line ends
            Line += Text[i] == '\n' || (Text[i] == '\r' && (i + 1 >= end || Text[i + 1] != '\n'));
        p = close == std::string::npos ? size : close + 1;
        // Whatever stands between the closing quote and the separator is not part of the item.
        while (p < size && Text[p] != ',' && Text[p] != '\r' && Text[p] != '\n') ++p;
    } else {
        size_t end = p;
        while (end < size && Text[end] != ',' && Text[end] != '\r' && Text[end] != '\n') ++end;
        size_t last = end;
        while (last > p && IsBlank(Text[last - 1])) --last;
        item = Text.substr(p, last - p);
        p = end;
    }
    // Consume one separator: a comma, or a line end (CR LF, or a lone CR or LF).
    if (p < size) {
        if (Text[p] == ',') ++p;
        else if (Text[p] == '\r') p += (p + 1 < size && Text[p + 1] == '\n') ? 2 : 1, ++Line;
        else if (Text[p] == '\n') ++p, ++Line;
    }
    Position = p;
    return item;
}

std::vector<std::string> ReadAllItems(const std::string& text)
{
    std::vector<std::string> items;
    ItemReader reader(text);
    while (!reader.AtEnd()) items.push_back(reader.Next());
    return items;
}

std::string FormatItemLine(const std::vector<std::string>& items)
{
    std::string line;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) line += ',';
        line += '"';
        line += items[i];
        line += '"';
    }
    line += "\r\n";
    return line;
}
