#include "imageio/XmpPacket.h"

#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

bool NameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':';
}

// Where a name starts that is whole (not the tail or head of a longer one) and that begins
// with prefix: the whole name's end in nameEnd.
size_t FindName(const std::string& text, std::string_view prefix, size_t from, bool wholePrefix, size_t& nameEnd)
{
    for (size_t at = text.find(prefix, from); at != std::string::npos; at = text.find(prefix, at + 1)) {
        if (at > 0 && NameCharacter(text[at - 1])) continue;
        size_t end = at + prefix.size();
        while (end < text.size() && NameCharacter(text[end])) ++end;
        if (wholePrefix && end != at + prefix.size()) continue;
        nameEnd = end;
        return at;
    }
    return std::string::npos;
}

// The property's attribute (name="...") starting at at: the value's place, or false.
bool AttributeValue(const std::string& text, size_t nameEnd, size_t& valueStart, size_t& valueEnd)
{
    size_t i = nameEnd;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size() || text[i] != '=') return false;
    ++i;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return false;
    const size_t close = text.find(text[i], i + 1);
    if (close == std::string::npos) return false;
    valueStart = i + 1;
    valueEnd = close;
    return true;
}

// The simple value of the property whose name lies at..nameEnd: an attribute's, or an
// element's text when it holds no other element.
bool SimpleValue(const std::string& text, const std::string& name, size_t at, size_t nameEnd, size_t& start,
                 size_t& end)
{
    if (at == 0 || text[at - 1] != '<') return AttributeValue(text, nameEnd, start, end);
    const size_t open = text.find('>', nameEnd);
    if (open == std::string::npos || text[open - 1] == '/') return false;
    const size_t close = text.find('<', open + 1);
    if (close == std::string::npos || text.compare(close, 2 + name.size(), "</" + name) != 0) return false;
    start = open + 1;
    end = close;
    return true;
}

// Sets every simple value of the property named name.
void SetValue(std::string& text, const std::string& name, const std::string& value)
{
    size_t nameEnd = 0;
    for (size_t at = FindName(text, name, 0, true, nameEnd); at != std::string::npos;
         at = FindName(text, name, at + 1, true, nameEnd)) {
        size_t start = 0, end = 0;
        if (SimpleValue(text, name, at, nameEnd, start, end)) text.replace(start, end - start, value);
    }
}

// Removes every property whose name begins with prefix (the whole name when whole is set):
// attributes with their value, elements with everything inside them.
void RemoveProperties(std::string& text, std::string_view prefix, bool whole)
{
    size_t nameEnd = 0;
    for (size_t at = FindName(text, prefix, 0, whole, nameEnd); at != std::string::npos;
         at = FindName(text, prefix, at, whole, nameEnd)) {
        const std::string name = text.substr(at, nameEnd - at);
        if (at > 0 && text[at - 1] == '/') {  // a closing tag left by a damaged packet
            at = nameEnd;
            continue;
        }
        if (at > 0 && text[at - 1] == '<') {
            const size_t open = text.find('>', nameEnd);
            if (open == std::string::npos) return;
            size_t end = open + 1;
            if (text[open - 1] != '/') {
                const size_t close = text.find("</" + name + ">", open);
                if (close == std::string::npos) return;
                end = close + name.size() + 3;
            }
            text.erase(at - 1, end - (at - 1));
            at = at - 1;
            continue;
        }
        size_t start = 0, end = 0;
        if (!AttributeValue(text, nameEnd, start, end)) {
            at = nameEnd;
            continue;
        }
        size_t from = at;
        while (from > 0 && std::isspace(static_cast<unsigned char>(text[from - 1]))) --from;
        text.erase(from, end + 1 - from);
        at = from;
    }
}

}  // namespace

std::string PreparedXmp(std::string packet, const XmpChanges& changes)
{
    if (changes.TurnedUpright) SetValue(packet, "tiff:Orientation", "1");
    const std::string columns = std::to_string(changes.Columns), rows = std::to_string(changes.Rows);
    SetValue(packet, "exif:PixelXDimension", columns);
    SetValue(packet, "exif:PixelYDimension", rows);
    SetValue(packet, "tiff:ImageWidth", columns);
    SetValue(packet, "tiff:ImageLength", rows);
    RemoveProperties(packet, "xmp:Thumbnails", true);
    if (changes.RemoveLocation) {
        RemoveProperties(packet, "exif:GPS", false);
        static constexpr std::array<std::string_view, 6> Places = {
            "photoshop:City", "photoshop:State", "photoshop:Country", "Iptc4xmpCore:Location",
            "Iptc4xmpCore:CountryCode", "Iptc4xmpExt:LocationShown"};
        for (const std::string_view place : Places) RemoveProperties(packet, place, true);
    }
    return packet;
}

std::string XmpValue(const std::string& packet, const std::string& name)
{
    size_t nameEnd = 0;
    for (size_t at = FindName(packet, name, 0, true, nameEnd); at != std::string::npos;
         at = FindName(packet, name, at + 1, true, nameEnd)) {
        size_t start = 0, end = 0;
        if (SimpleValue(packet, name, at, nameEnd, start, end)) return packet.substr(start, end - start);
    }
    return "";
}
