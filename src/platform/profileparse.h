// The profile service's reading of a file's text into its index (platform/profile.cpp
// caches it, reads values from it and edits it): shared by the two files of the service.
#pragma once
#include "platform/profile.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace profile::detail {

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

inline std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// The name as the index holds it: a-z upper-cased, every other byte as it is.
inline std::string Fold(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// One key line of a section, as offsets into the file's text.
struct KeyLine {
    size_t nameBegin, nameEnd;   // the key's own spelling, without blanks around it
    size_t valueBegin, valueEnd; // the value, without blanks around it
    int line;
};

struct Section {
    // Where a new key line goes: after the section's last key line (its line ending
    // included), or after the header when the section has no key yet.
    size_t insertAt = 0;
    int line = 0;                                   // of the header
    std::vector<KeyLine> keys;                      // first occurrences, in file order
    std::unordered_map<std::string, size_t> byName; // folded name -> index into keys
};

// A file's text and its index. Only the first occurrence of a section counts, and in it
// only the first occurrence of a key.
struct Parsed {
    std::string text;
    std::unordered_map<std::string, Section> sections; // folded name -> section
    std::vector<std::pair<size_t, size_t>> names;      // each section's name, in file order
    bool crlf = false; // the first line ending is CR LF: lines we add use it too
};

inline std::string_view View(const Parsed& p, size_t begin, size_t end) {
    return std::string_view(p.text).substr(begin, end - begin);
}

// Lines: "[name]" a section header (text after ']' is ignored; a header without ']' runs
// to the end of the line); ";..." a comment; "name=value" a key of the current section;
// anything else, and every line before the first header, counts for nothing. With lines,
// also where each section and key stands, and the lines that count for nothing.
void Parse(Parsed& p, TFileLines* lines = nullptr);

// How many texts Parse has read.
long Parses();

} // namespace profile::detail
