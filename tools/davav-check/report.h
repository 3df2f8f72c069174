// What the checker says: one line per problem, "FILE:LINE: error: MESSAGE" or
// "FILE:LINE: warning: MESSAGE", in the order of the files as they were read and of the
// lines in each file.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace check {

enum class TSeverity { Warning, Error };

struct TDiagnostic {
    int FileOrder = 0; // the place of the file among those read, for the order of output
    std::string File;  // the file as the output names it
    int Line = 0;      // 1 upward; 0 for a file that cannot be read at all
    TSeverity Severity = TSeverity::Error;
    std::string Message;
};

// A definition file as the report names it.
struct TFileName {
    int Order = 0;
    std::string Shown;
};

class TReport {
  public:
    void Add(const TFileName& file, int line, TSeverity severity, std::string message);
    void Error(const TFileName& file, int line, std::string message) {
        Add(file, line, TSeverity::Error, std::move(message));
    }
    void Warning(const TFileName& file, int line, std::string message) {
        Add(file, line, TSeverity::Warning, std::move(message));
    }

    bool HasErrors() const;
    const std::vector<TDiagnostic>& Items() const { return Items_; }
    // Writes every line, ordered by file and line (problems of one line in the order found).
    void Print(std::ostream& out) const;

  private:
    std::vector<TDiagnostic> Items_;
};

// Texts near a fault are shown up to this many characters; a longer one ends in "...".
constexpr size_t MaxNearLength = 24;

// " near 'TEXT'", TEXT cut to MaxNearLength.
std::string Near(std::string_view text);

// Near the part of text from from up to to (at least one character; up to the end at
// most), or " at the end of the text" when from is at its end.
std::string Where(std::string_view text, size_t from, size_t to);

} // namespace check
