#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The text a compiler pass works on, and for every character the offset in the user's
// source it stands for, so an error found late can still name the user's line and column.
//
// It reads like a std::string (find, compare, substr, replace, insert, erase, +) and the
// passes write it the same way; the map follows by itself:
// - text cut or copied keeps its offsets (a function body copied to a call still points
//   into the body, the argument put in for the parameter into the call);
// - plain text put in place of other text stands for what it replaced, spread over it from
//   the first character to the last ("r02" for "red", "r99=" for "return", "tar1" for "}");
// - plain text added beside mapped text stands for its neighbour.
class MappedText {
public:
    static constexpr uint32_t Nowhere = UINT32_MAX;
    static constexpr size_t npos = std::string::npos;

    MappedText() = default;
    // Text that stands for one place of the source, or for none.
    explicit MappedText(std::string text, uint32_t origin = Nowhere);

    const std::string& Text() const { return Chars; }
    operator const std::string&() const { return Chars; }
    operator std::string_view() const { return Chars; }

    // The source offset character index stands for; a character that stands for nothing
    // takes its nearest neighbour's. Nowhere only when no character of the text has one.
    uint32_t Origin(size_t index) const;
    // The offsets of the first and the last character of a part, or Nowhere for both.
    std::pair<uint32_t, uint32_t> Span(size_t at, size_t length) const;

    size_t size() const { return Chars.size(); }
    size_t length() const { return Chars.size(); }
    bool empty() const { return Chars.empty(); }
    char operator[](size_t index) const { return Chars[index]; }
    char front() const { return Chars.front(); }
    char back() const { return Chars.back(); }

    template <typename... A>
    size_t find(A&&... a) const { return Chars.find(std::forward<A>(a)...); }
    template <typename... A>
    size_t rfind(A&&... a) const { return Chars.rfind(std::forward<A>(a)...); }
    template <typename... A>
    size_t find_first_of(A&&... a) const { return Chars.find_first_of(std::forward<A>(a)...); }
    template <typename... A>
    size_t find_last_of(A&&... a) const { return Chars.find_last_of(std::forward<A>(a)...); }
    template <typename... A>
    int compare(A&&... a) const { return Chars.compare(std::forward<A>(a)...); }

    MappedText substr(size_t at = 0, size_t length = npos) const;
    MappedText& replace(size_t at, size_t length, std::string_view with);
    MappedText& replace(size_t at, size_t length, const MappedText& with);
    MappedText& insert(size_t at, const MappedText& with);
    MappedText& insert(size_t at, std::string_view with);
    MappedText& erase(size_t at = 0, size_t length = npos);
    // Empty, keeping the storage for the next text.
    void clear()
    {
        Chars.clear();
        Origins.clear();
    }
    // Appends length characters of from, starting at at, with their offsets.
    MappedText& append(const MappedText& from, size_t at = 0, size_t length = npos);
    void push_back(char c, uint32_t origin)
    {
        Chars += c;
        Origins.push_back(origin);
    }
    MappedText& operator+=(const MappedText& tail) { return append(tail); }
    MappedText& operator+=(std::string_view tail);
    MappedText& operator+=(char c) { return *this += std::string_view(&c, 1); }

    friend MappedText operator+(MappedText head, const MappedText& tail) { return head += tail; }
    friend MappedText operator+(MappedText head, std::string_view tail) { return head += tail; }
    friend MappedText operator+(MappedText head, const char* tail) { return head += std::string_view(tail); }
    friend MappedText operator+(MappedText head, char tail) { return head += tail; }
    friend MappedText operator+(std::string_view head, const MappedText& tail);
    friend MappedText operator+(const char* head, const MappedText& tail) { return std::string_view(head) + tail; }
    friend bool operator==(const MappedText& text, std::string_view other) { return text.Chars == other; }

private:
    std::string Chars;
    std::vector<uint32_t> Origins;  // one for each character
};

