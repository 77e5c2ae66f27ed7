#pragma once
#include <optional>
#include <string_view>

// The value of a field of a /proc text ("Umask:\t0022", "MemAvailable:  812 kB"): the rest
// of the line that starts with key, the blanks after the key skipped. Nothing without
// such a line.
inline std::optional<std::string_view> ProcField(std::string_view text, std::string_view key)
{
    size_t at = 0;
    while (text.substr(at, key.size()) != key) {
        at = text.find('\n', at);
        if (at == std::string_view::npos) return std::nullopt;
        ++at;
    }
    at += key.size();
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    return text.substr(at, text.find('\n', at) - at);
}
