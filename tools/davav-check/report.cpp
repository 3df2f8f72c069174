#include "report.h"

#include <algorithm>
#include <ostream>

namespace check {

void TReport::Add(const TFileName& file, int line, TSeverity severity, std::string message) {
    Items_.push_back({file.Order, file.Shown, line, severity, std::move(message)});
}

bool TReport::HasErrors() const {
    return std::any_of(Items_.begin(), Items_.end(),
                       [](const TDiagnostic& d) { return d.Severity == TSeverity::Error; });
}

void TReport::Print(std::ostream& out) const {
    std::vector<TDiagnostic> sorted = Items_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TDiagnostic& a, const TDiagnostic& b) {
        return a.FileOrder != b.FileOrder ? a.FileOrder < b.FileOrder : a.Line < b.Line;
    });
    for (const TDiagnostic& d : sorted) {
        out << d.File;
        if (d.Line > 0) out << ':' << d.Line;
        out << (d.Severity == TSeverity::Error ? ": error: " : ": warning: ") << d.Message << '\n';
    }
}

std::string Near(std::string_view text) {
    std::string shown(text.substr(0, MaxNearLength));
    if (text.size() > MaxNearLength) shown += "...";
    return " near '" + shown + "'";
}

std::string Where(std::string_view text, size_t from, size_t to) {
    if (to > text.size()) to = text.size();
    if (from >= text.size()) return " at the end of the text";
    if (to <= from) to = from + 1;
    return Near(text.substr(from, to - from));
}

} // namespace check
