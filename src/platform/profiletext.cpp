#include "platform/profiletext.h"

#include "platform/profile.h"

#include <atomic>
#include <cstring>

namespace profile {
namespace {

std::atomic<long> gParses{0};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The name as the index holds it: a-z upper-cased, every other byte as it is.
std::string Fold(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

bool HasAny(std::string_view s, const char* bytes) {
    return s.find_first_of(bytes) != std::string_view::npos;
}

} // namespace

std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool CanWrite(std::string_view s, std::string_view k, std::string_view v) {
    return !s.empty() && !k.empty() && !HasAny(s, "]\r\n") && !HasAny(k, "=\r\n") && k[0] != ';' &&
           k[0] != '[' && !HasAny(v, "\r\n") && s.find('\0') == std::string_view::npos &&
           k.find('\0') == std::string_view::npos;
}

void TProfileText::Parse(TFileLines* lines) {
    ++gParses;
    Sections_.clear();
    Names_.clear();
    Crlf = false;
    const std::string& t = Text_;
    const size_t n = t.size();
    TSection* current = nullptr;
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
            Crlf = next - end == 2;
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
            auto [it, inserted] = Sections_.try_emplace(Fold(name));
            current = inserted ? &it->second : nullptr; // a repeated section is passed over
            if (inserted) {
                const size_t at = size_t(name.data() - t.data());
                Names_.emplace_back(at, at + name.size());
            }
            if (current) current->InsertAt = next;
            if (inserted) it->second.Line = line;
            if (lines) {
                inSection = true;
                if (inserted)
                    lines->Sections.push_back({std::string(name), line, {}});
                else
                    pass(TPassedLine::RepeatedSection, name, it->second.Line);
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
                    current->InsertAt = next;
                    const std::string folded = Fold(std::string_view(t).substr(b, nameEnd - b));
                    auto [key, first] =
                        current->ByName.try_emplace(folded, current->KeyLines.size());
                    if (first) current->KeyLines.push_back({b, nameEnd, vb, ve, line});
                    if (lines && first)
                        lines->Sections.back().Keys.push_back(
                            {std::string(View(b, nameEnd)), std::string(View(vb, ve)), line});
                    else if (lines)
                        pass(TPassedLine::RepeatedKey, View(b, nameEnd),
                             current->KeyLines[key->second].Line);
                } else if (lines) {
                    pass(TPassedLine::EmptyName, Trim(View(b, end)));
                }
            } else if (lines) {
                pass(TPassedLine::NotAKey, Trim(View(b, end)));
            }
        } else if (lines && !inSection) {
            pass(TPassedLine::OutsideSection, Trim(View(b, end)));
        }
        pos = next;
    }
}

const TProfileText::TSection* TProfileText::FindSection(std::string_view name) const {
    auto it = Sections_.find(Fold(name));
    return it == Sections_.end() ? nullptr : &it->second;
}

const TProfileText::TKeyLine* TProfileText::FindKey(const TSection& s,
                                                    std::string_view name) const {
    auto it = s.ByName.find(Fold(name));
    return it == s.ByName.end() ? nullptr : &s.KeyLines[it->second];
}

std::string TProfileText::Read(std::string_view section, std::string_view key, const char* def,
                               int capacity) const {
    const size_t cap = capacity > 0 ? size_t(capacity) : 0;
    std::string out = def ? std::string(def) : std::string();
    if (out.size() > cap) out.resize(cap);
    const std::string_view s = Trim(section), k = Trim(key);
    if (s.empty() || k.empty()) return out;
    const TSection* sec = FindSection(s);
    const TKeyLine* line = sec ? FindKey(*sec, k) : nullptr;
    if (!line) return out;
    return std::string(View(line->ValueBegin, line->ValueEnd).substr(0, cap));
}

std::vector<std::string> TProfileText::Keys(std::string_view section, int capacity) const {
    std::vector<std::string> out;
    const std::string_view s = Trim(section);
    if (capacity <= 0 || s.empty()) return out;
    const TSection* sec = FindSection(s);
    if (!sec) return out;
    size_t used = 0;
    for (const TKeyLine& line : sec->KeyLines) {
        const size_t len = line.NameEnd - line.NameBegin;
        // Each name takes one more character for its terminator; one that does not fit
        // whole ends the list.
        if (len + 1 > size_t(capacity) - used) break;
        used += len + 1;
        out.emplace_back(View(line.NameBegin, line.NameEnd));
    }
    return out;
}

std::vector<std::string> TProfileText::Sections() const {
    std::vector<std::string> out;
    for (const auto& [begin, end] : Names_) out.emplace_back(View(begin, end));
    return out;
}

TFileLines TProfileText::Lines() const {
    TFileLines lines;
    TProfileText copy;
    copy.Text_ = Text_;
    copy.Parse(&lines);
    return lines;
}

namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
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

bool TProfileText::Set(std::string_view s, std::string_view k, std::string_view v) {
    TProfileText edited;
    if (!Edited(s, k, v, edited)) return false;
    *this = std::move(edited);
    return true;
}

bool TProfileText::Edited(std::string_view s, std::string_view k, std::string_view v,
                          TProfileText& out) const {
    const std::string& old = Text_;
    const char* eol = Crlf ? "\r\n" : "\n";
    std::string text;
    const TSection* sec = FindSection(s);
    const TKeyLine* line = sec ? FindKey(*sec, k) : nullptr;
    if (line) {
        if (View(line->ValueBegin, line->ValueEnd) == v) return false;
        text.reserve(old.size() + v.size());
        text.append(old, 0, line->ValueBegin);
        text.append(v);
        text.append(old, line->ValueEnd, std::string::npos);
    } else {
        size_t at = sec ? sec->InsertAt : old.size();
        std::string added;
        // The line before must end first; a lone CR that ends the file needs only its LF.
        if (at > 0 && old[at - 1] == '\r')
            added += '\n';
        else if (at > 0 && old[at - 1] != '\n')
            added += eol;
        if (!sec) added.append("[").append(s).append("]").append(eol);
        added.append(k).append("=").append(v).append(eol);
        text.reserve(old.size() + added.size());
        text.append(old, 0, at);
        text.append(added);
        text.append(old, at, std::string::npos);
    }
    out.Text_ = std::move(text);
    out.Parse();
    return true;
}

long ParseCount() {
    return gParses.load();
}

} // namespace profile
