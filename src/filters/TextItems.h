#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The text form of items shared by .fil programs, Filters.ini and Brushes.ini: items are
// separated by commas and line ends; a double-quoted item is taken verbatim, an unquoted
// one trimmed of blanks. A UTF-8 byte-order mark at the start, as some editors write,
// is not part of the first item.
class ItemReader {
public:
    explicit ItemReader(std::string text);
    bool AtEnd() const { return Position >= Text.size(); }
    std::string Next();
    // The line (from 1) the last item read stands on, and the one the next item begins on.
    int64_t LineOfLast() const { return LastLine; }
    int64_t LineOfNext() const { return Line; }

private:
    std::string Text;
    size_t Position = 0;
    int64_t Line = 1, LastLine = 0;
};

std::vector<std::string> ReadAllItems(const std::string& text);

// One line of items, each in double quotes, separated by commas, ended by CR LF.
std::string FormatItemLine(const std::vector<std::string>& items);
