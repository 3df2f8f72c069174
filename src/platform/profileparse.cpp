// The profile service's reading of a file's text: the index that reads and writes use,
// and the lines that tools name.
#include "platform/profileparse.h"

#include <atomic>
#include <cstring>

namespace profile {

namespace detail {

namespace {

std::atomic<long> gParses{0};

} // namespace

void Parse(Parsed& p, TFileLines* lines) {
    ++gParses;
    const std::string& t = p.text;
    const size_t n = t.size();
    Section* current = nullptr;
    bool sawLineEnd = false;
    size_t pos = 0;
    int line = 0;
    bool inSection = false; // a header has been read, repeated or not
    auto pass = [&](TPassedLine::TKind kind, std::string_view name, int first = 0) {
        lines->Passed.push_back({kind, line, first, std::string(name)});
    };
    while (pos < n) {
        ++line;
        const void* nl = std::memchr(t.data() + pos, '\n', n - pos);
        size_t end = nl ? size_t(static_cast<const char*>(nl) - t.data()) : n;
        const size_t next = nl ? end + 1 : n;
        // CR LF ends a line; so does a CR that ends the file.
        if (end > pos && t[end - 1] == '\r') --end;
        if (nl && !sawLineEnd) {
            p.crlf = next - end == 2;
            sawLineEnd = true;
        }
        size_t b = pos;
        while (b < end && IsBlank(t[b])) ++b;
        if (b == end || t[b] == ';') {
            // blank line or comment
        } else if (t[b] == '[') {
            const void* close = std::memchr(t.data() + b + 1, ']', end - b - 1);
            const size_t nameEnd = close ? size_t(static_cast<const char*>(close) - t.data()) : end;
            const std::string_view name = Trim(std::string_view(t).substr(b + 1, nameEnd - b - 1));
            auto [it, inserted] = p.sections.try_emplace(Fold(name));
            current = inserted ? &it->second : nullptr; // a repeated section is passed over
            if (inserted) {
                const size_t at = size_t(name.data() - t.data());
                p.names.emplace_back(at, at + name.size());
            }
            if (current) current->insertAt = next;
            if (inserted) it->second.line = line;
            if (lines) {
                inSection = true;
                if (inserted)
                    lines->Sections.push_back({std::string(name), line, {}});
                else
                    pass(TPassedLine::RepeatedSection, name, it->second.line);
            }
        } else if (current) {
            const void* eq = std::memchr(t.data() + b, '=', end - b);
            if (eq) {
                const size_t eqAt = size_t(static_cast<const char*>(eq) - t.data());
                size_t nameEnd = eqAt;
                while (nameEnd > b && IsBlank(t[nameEnd - 1])) --nameEnd;
                if (nameEnd > b) {
                    size_t vb = eqAt + 1, ve = end;
                    while (vb < ve && IsBlank(t[vb])) ++vb;
                    while (ve > vb && IsBlank(t[ve - 1])) --ve;
                    current->insertAt = next;
                    const std::string folded = Fold(std::string_view(t).substr(b, nameEnd - b));
                    auto [key, first] = current->byName.try_emplace(folded, current->keys.size());
                    if (first) current->keys.push_back({b, nameEnd, vb, ve, line});
                    if (lines && first)
                        lines->Sections.back().Keys.push_back(
                            {std::string(View(p, b, nameEnd)), std::string(View(p, vb, ve)), line});
                    else if (lines)
                        pass(TPassedLine::RepeatedKey, View(p, b, nameEnd),
                             current->keys[key->second].line);
                } else if (lines) {
                    pass(TPassedLine::EmptyName, Trim(View(p, b, end)));
                }
            } else if (lines) {
                pass(TPassedLine::NotAKey, Trim(View(p, b, end)));
            }
        } else if (lines && !inSection) {
            pass(TPassedLine::OutsideSection, Trim(View(p, b, end)));
        }
        pos = next;
    }
}

long Parses() {
    return gParses.load();
}

} // namespace detail

using namespace detail;

namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'a' && a[i] <= 'z' ? char(a[i] - 'a' + 'A') : a[i];
        const char y = b[i] >= 'a' && b[i] <= 'z' ? char(b[i] - 'a' + 'A') : b[i];
        if (x != y) return false;
    }
    return true;
}

} // namespace

const TKeyLine* TSectionLines::Key(std::string_view name) const {
    name = Trim(name);
    for (const TKeyLine& key : Keys)
        if (SameName(key.Name, name)) return &key;
    return nullptr;
}

const TSectionLines* TFileLines::Section(std::string_view name) const {
    name = Trim(name);
    for (const TSectionLines& section : Sections)
        if (SameName(section.Name, name)) return &section;
    return nullptr;
}

} // namespace profile
