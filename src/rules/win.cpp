#include "rules/win.h"

#include "model/table.h"
#include "rules/explain.h"
#include "rules/moverule.h"
#include "rules/readpos.h"

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// letters -> letter { letter }     (up to the next "|" or the end)
bool AllCardsOn(const TTable& table, const char* from, const char* to) {
    if (from == to) return false;
    for (const char* p = from; p < to; ++p)
        if (!IsLetter(*p)) return false;
    for (const TPile* pile = table.Piles; pile; pile = pile->Next) {
        if (!pile->Top && !pile->Dragged) continue;
        bool listed = false;
        for (const char* p = from; p < to && !listed; ++p) listed = *p == pile->Letter;
        if (!listed) return false;
    }
    return true;
}

} // namespace

// win         -> alternative { "|" alternative }
// alternative -> letters | condition { condition }
bool GameWon(const TTable& table) {
    if (table.WinRule.empty() || !table.Piles) return false;
    TReadPos pos(table.WinRule.c_str());
    while (!pos.AtEnd()) {
        const char* start = pos.At;
        if (pos.Peek() == '&') {
            // The conditions must reach the end of the alternative.
            const bool hold = CheckConditions(*table.Piles, pos, nullptr);
            if (hold && (pos.AtEnd() || pos.Peek() == '|')) return true;
        } else {
            pos.SkipPast('|');
            const char* end = pos.At;
            if (end > start && end[-1] == '|') --end;
            if (AllCardsOn(table, start, end)) return true;
            continue;
        }
        pos.SkipPast('|');
    }
    return false;
}

// win         -> alternative { "|" alternative }
// alternative -> letter { letter } | condition { condition }
bool ExplainWin(TExplain& e) {
    for (;;) {
        const size_t start = e.At;
        const size_t end = e.AlternativeEnd(start);
        if (start == end) return e.Fail(start, e.AlternativeEnd(start + 1), "empty alternative");
        if (e.Peek() == '&') {
            if (!ExplainConditions(e, false)) return false;
            if (!e.AtEnd() && e.Peek() != '|')
                return e.Fail(e.At, end,
                              e.Peek() == ':' ? "':' has no place in WIN: no card moves"
                                              : "text after the conditions is never read");
        } else {
            for (; e.At < end; ++e.At) {
                const char c = e.Text[e.At];
                if (c == '&')
                    return e.Fail(start, end,
                                  "an alternative is either pile letters or conditions, not both");
                if (!IsLetter(c)) return e.Fail(e.At, end, "not a pile letter");
                if (!e.HasLetter(c)) return e.Fail(e.At, e.At + 1, "no pile has this letter");
            }
        }
        if (e.AtEnd()) return true;
        ++e.At;
    }
}
