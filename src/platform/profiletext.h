// The text of one INI file, read and edited in memory: the profile service (profile.h) keeps
// one of these for each file it has read, and its reads and writes are these operations
// on the file's text. They never touch the disk, so they can be driven on any buffer.
//
// Lines: "[name]" a section header (text after ']' is ignored; a header without ']' runs
// to the end of the line); ";..." a comment; "name=value" a key of the current section;
// anything else, and every line before the first header, counts for nothing. Section and
// key names match without regard to case; blanks around names and values are not part of
// them; LF and CRLF both end lines. Only the first occurrence of a section counts, and in
// it only the first occurrence of a key.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace profile {

struct TFileLines;

class TProfileText {
  public:
    TProfileText() = default;
    explicit TProfileText(std::string text) : Text_(std::move(text)) { Parse(); }

    const std::string& Text() const { return Text_; }

    // The value of key in section, cut to capacity characters; def (cut too; nullptr reads
    // as "") when the section or the key is missing or a name is empty.
    std::string Read(std::string_view section, std::string_view key, const char* def,
                     int capacity) const;
    // The key names of section in file order, as far as they fit, each with one terminating
    // character, into capacity characters; empty when the section is missing.
    std::vector<std::string> Keys(std::string_view section, int capacity) const;
    // Every section's name in file order, as spelt where each first stands.
    std::vector<std::string> Sections() const;
    // Where each section and key stands, and the lines that count for nothing (profile.h).
    TFileLines Lines() const;

    // Sets key of section to value, adding the key (after the section's last key) or the
    // section (at the end) when missing; every other byte of the text stays, and lines added
    // end as the text's first line does. False, with nothing changed, when the value is
    // already so. The caller has checked the names and value with CanWrite.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // As Set, but the edited text goes to out and this one stays as it is (out is left
    // alone when nothing would change): a copy of the index is never made.
    bool Edited(std::string_view section, std::string_view key, std::string_view value,
                TProfileText& out) const;

  private:
    // One key line of a section, as offsets into the text.
    struct TKeyLine {
        size_t NameBegin, NameEnd;   // the key's own spelling, without blanks around it
        size_t ValueBegin, ValueEnd; // the value, without blanks around it
        int Line;
    };
    struct TSection {
        // Where a new key line goes: after the section's last key line (its line ending
        // included), or after the header when the section has no key yet.
        size_t InsertAt = 0;
        int Line = 0;                                   // of the header
        std::vector<TKeyLine> KeyLines;                 // first occurrences, in file order
        std::unordered_map<std::string, size_t> ByName; // folded name -> index into KeyLines
    };

    // With lines, also where each section and key stands and the lines passed over.
    void Parse(TFileLines* lines = nullptr);
    const TSection* FindSection(std::string_view name) const;
    const TKeyLine* FindKey(const TSection& section, std::string_view name) const;
    std::string_view View(size_t begin, size_t end) const {
        return std::string_view(Text_).substr(begin, end - begin);
    }

    std::string Text_;
    std::unordered_map<std::string, TSection> Sections_; // folded name -> section
    std::vector<std::pair<size_t, size_t>> Names_;       // each section's name, in file order
    bool Crlf = false; // the first line ending is CR LF: lines added use it too
};

// Names without blanks around them and values that read back as written and keep the
// text's lines: no empty section or one that holds ']', no key that is empty, holds '=' or
// starts a comment or a header, no line break anywhere and no NUL in a name.
bool CanWrite(std::string_view section, std::string_view key, std::string_view value);

// Blanks (space, tab) off both ends.
std::string_view Trim(std::string_view s);

} // namespace profile
