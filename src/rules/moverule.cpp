// Move rules: DropRule and TakeRule, and the conditions on other piles and the source
// lists that the action texts share with them.
#include "rules/moverule.h"

#include "model/notation.h"
#include "model/table.h"
#include "rules/explain.h"
#include "rules/pattern.h"
#include "util/text.h"

#include <string>

namespace {

// A reference's number against a pile's: 0 stands for any number; otherwise the low 8
// bits, the width of Number, must agree (a number of 256 names no pile).
bool NumberFits(uint16_t number, uint8_t pileNumber) {
    return number == 0 || (uint8_t(number & 0xFF) == pileNumber && pileNumber != 0);
}

// Characters of a table condition's name and arguments that are read.
constexpr int MaxTableNameLength = 32;
constexpr int MaxTableArgsLength = 32;

// Reads up to stop (not past the end); false when the text ends first or the part is too
// long.
bool ReadPart(TReadPos& pos, char stop, std::string& out, int max, bool upper) {
    out.clear();
    while (!pos.AtEnd() && pos.Peek() != stop) {
        const char c = pos.Peek();
        out += upper && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        pos.Skip();
    }
    return !pos.AtEnd() && int(out.size()) <= max;
}

int EmptyPiles(const TTable& table, char letter, const TPile& except) {
    int n = 0;
    for (const TPile* p = table.Piles; p; p = p->Next)
        if (p->Letter == letter && !p->Top && !p->Dragged && p != &except) ++n;
    return n;
}

// FREE(cs): at most (1 + e(c)) x 2^e(s) cards move, where e(x) is the number of empty
// piles of letter x, not counting the pile whose rule is read nor a pile whose cards are
// being dragged. Without the second letter nothing doubles; without moving cards it fails.
bool Free(const TPile& owner, const std::string& args, const TCard* moving) {
    int n = 0;
    for (const TCard* c = moving; c; c = c->Above) ++n;
    int64_t limit = 1 + EmptyPiles(*owner.Table, args[0], owner);
    if (args.size() == 2) {
        const int spaces = EmptyPiles(*owner.Table, args[1], owner);
        for (int i = 0; i < spaces && limit < n; ++i) limit *= 2;
    }
    return n <= limit;
}

// The conditions on the table as a whole, "&@" NAME "(" letters ")": each with the number
// of pile letters its arguments name and whether it needs moving cards (it then never
// holds in a pile's own conditions, an action text or WIN).
struct TTableCondition {
    const char* Name;
    size_t MinLetters, MaxLetters;
    bool NeedsMovingCards;
    bool (*Holds)(const TPile& owner, const std::string& letters, const TCard* moving);
};
constexpr TTableCondition TableConditions[] = {
    {"FREE", 1, 2, true, Free},
};

const TTableCondition* FindTableCondition(const std::string& name) {
    for (const TTableCondition& c : TableConditions)
        if (name == c.Name) return &c;
    return nullptr;
}

// tablecondition -> "@" NAME "(" ARGS ")"      (on the "@"; pos ends behind the ")")
// A condition on the table as a whole rather than on one pile's cards. Unknown names and
// calls cut short fail.
bool TableCondition(const TPile& owner, TReadPos& pos, const TCard* moving) {
    pos.Skip(); // the "@"
    std::string name, args;
    const bool named = ReadPart(pos, '(', name, MaxTableNameLength, true);
    if (pos.AtEnd()) return false;
    pos.Skip(); // the "("
    const bool argued = ReadPart(pos, ')', args, MaxTableArgsLength, false);
    if (pos.AtEnd()) return false;
    pos.Skip(); // the ")"
    if (!named || !argued) return false;
    const TTableCondition* condition = FindTableCondition(name);
    if (!condition || args.size() < condition->MinLetters || args.size() > condition->MaxLetters ||
        (condition->NeedsMovingCards && !moving))
        return false;
    return condition->Holds(owner, args, moving);
}

} // namespace

// rule        -> alternative { "|" alternative }
// alternative -> pilepattern conditions ":" [sources] chainpattern chainconditions
// The first alternative that holds ends the check; the later ones are not read.
bool CheckMoveRule(const TPile& owner, const char* rule, const TPile* other, const TCard* moving,
                   const TCard* reference) {
    if (moving == nullptr || rule == nullptr) return false;
    int n = 0;
    for (const TCard* c = moving; c != nullptr && n < INT16_MAX; c = c->Above) ++n;

    TReadPos pos(rule);
    bool holds = false;
    while (!holds && !pos.AtEnd()) {
        if (MatchChain(owner, nullptr, reference, false, pos) &&
            CheckConditions(owner, pos, nullptr) && pos.Peek() == ':') {
            pos.Skip();
            holds = CheckSources(pos, other, int16_t(n)) &&
                    MatchChain(owner, reference, moving, true, pos) &&
                    CheckConditions(owner, pos, moving);
        }
        pos.SkipPast('|');
    }
    return holds;
}

// conditions -> { "&" pileref "=" pattern [":" pattern] | "&" tablecondition }
// The second pattern is read only with a moving card: without one, a ":" is the
// alternative's separator. A reference without a number tests the run of piles of its
// letter that follow one another in the pile list, from the first.
bool CheckConditions(const TPile& owner, TReadPos& pos, const TCard* moving) {
    while (pos.Peek() == '&') {
        pos.Skip();
        if (pos.Peek() == '@') {
            if (owner.Table == nullptr || !TableCondition(owner, pos, moving)) return false;
            continue;
        }
        char letter = 0;
        uint16_t number = 0, count = 0;
        int16_t sign = 0;
        // Without a letter the condition names no pile and fails.
        if (!ReadPileRef(pos, letter, number, count, sign) || owner.Table == nullptr) return false;
        const TPile* pile = owner.Table->Piles;
        while (pile && !(pile->Letter == letter && NumberFits(number, pile->Number)))
            pile = pile->Next;
        if (pile == nullptr || pos.Peek() != '=') return false;
        // Every pile of the run is tested with the same patterns, read again from this
        // condition's own "=".
        const char* equals = pos.At;
        for (const TPile* p = pile; p && p->Letter == letter && NumberFits(number, p->Number);
             p = p->Next) {
            pos.At = equals;
            pos.Skip();
            // While cards are dragged from the pile, its pattern sees the dragged chain.
            const TCard* top = p->Dragged ? p->Dragged : p->Top;
            if (!MatchChain(owner, nullptr, top, false, pos)) return false;
            if (moving && pos.Peek() == ':') {
                pos.Skip();
                if (!MatchChain(owner, p->Top, moving, true, pos)) return false;
            }
        }
    }
    return true;
}

// sources -> "[" { pileref } "]"
// An entry fits the other pile by letter, by number (0: any) and by count (0: any).
// The list ends at the first character that begins no reference, normally the "]".
bool CheckSources(TReadPos& pos, const TPile* other, int16_t count) {
    if (pos.Peek() != '[') return true;
    bool fits = false;
    if (other != nullptr) {
        pos.Skip();
        char letter = 0;
        uint16_t number = 0, entryCount = 0;
        int16_t sign = 0;
        while (!fits && ReadPileRef(pos, letter, number, entryCount, sign))
            fits = other->Letter == letter && NumberFits(number, other->Number) &&
                   (count == 0 || entryCount == 0 || int(entryCount) == int(count));
    }
    pos.SkipPast(']');
    return fits;
}

// ---- The explain mode ----

namespace {

// tablecondition -> "@" NAME "(" letters ")"   (e.At on the "@", start on the "&")
// chain: the condition is read with moving cards.
bool ExplainTableCondition(TExplain& e, size_t start, bool chain) {
    const std::string_view text = e.Text;
    const size_t open = text.find('(', e.At);
    if (open == std::string_view::npos)
        return e.Fail(start, text.size(), "'&@' condition without '('");
    std::string name(text.substr(e.At + 1, open - e.At - 1));
    for (char& c : name) c = util::UpperAscii(c);
    const size_t close = text.find(')', open + 1);
    if (close == std::string_view::npos)
        return e.Fail(start, text.size(), "'&@' condition not closed by ')'");
    const TTableCondition* condition = FindTableCondition(name);
    if (!condition) return e.Fail(start, close + 1, "no table condition " + name);
    const std::string_view letters = text.substr(open + 1, close - open - 1);
    if (letters.size() < condition->MinLetters || letters.size() > condition->MaxLetters)
        return e.Fail(start, close + 1,
                      name + " takes " + std::to_string(condition->MinLetters) + " to " +
                          std::to_string(condition->MaxLetters) + " pile letters");
    for (size_t i = 0; i < letters.size(); ++i)
        if (!e.HasLetter(letters[i]))
            return e.Fail(open + 1 + i, open + 2 + i, "no pile has this letter");
    if (condition->NeedsMovingCards && !chain)
        e.Warn(start, close + 1, name + " needs moving cards: here it never holds");
    e.At = close + 1;
    return true;
}

// A condition without a number walks the piles of its letter from the first in the pile
// list as long as they follow one another: piles of that letter elsewhere are not tested.
void ExplainRun(TExplain& e, char letter, size_t from, size_t to) {
    if (e.RunsWarned.find(letter) != std::string::npos) return;
    const TPile* p = e.Table.Piles;
    while (p && p->Letter != letter) p = p->Next;
    while (p && p->Letter == letter) p = p->Next;
    std::string missed;
    for (; p; p = p->Next)
        if (p->Letter == letter) missed = PileName(*p) + (missed.empty() ? "" : " ") + missed;
    if (missed.empty()) return;
    e.RunsWarned += letter;
    e.Warn(from, to,
           "a condition without a number tests only the piles of its letter whose keys stand "
           "together with the last one; not " +
               missed);
}

} // namespace

// rule        -> alternative { "|" alternative }
// alternative -> pilepattern conditions ":" [sources] chainpattern chainconditions
bool ExplainMoveRule(TExplain& e) {
    while (!e.AtEnd()) {
        const size_t start = e.At;
        const size_t end = e.AlternativeEnd(start);
        if (start == end)
            return e.Fail(start, e.AlternativeEnd(start + 1), "empty alternative never holds");
        if (!ExplainPattern(e, false) || !ExplainConditions(e, false)) return false;
        if (e.Peek() != ':') return e.Fail(start, end, "alternative without ':' never holds");
        ++e.At;
        if (e.Peek() == '[' &&
            !ExplainSources(e, e.Kind == TRuleText::TakeRule
                                   ? "an alternative with a source list never holds in a "
                                     "TakeRule: a take has no source pile"
                                   : nullptr))
            return false;
        if (!ExplainPattern(e, true) || !ExplainConditions(e, true)) return false;
        if (!e.AtEnd() && e.Peek() != '|')
            return e.Fail(e.At, end, "text after the chain pattern is never read");
        if (!e.AtEnd()) ++e.At;
    }
    return true;
}

// conditions -> { "&" pileref "=" pattern [ ":" pattern ] | "&" tablecondition }
//               (the second pattern: chain only)
bool ExplainConditions(TExplain& e, bool chain) {
    while (e.Peek() == '&') {
        const size_t start = e.At;
        ++e.At;
        if (e.Peek() == '@') {
            if (!ExplainTableCondition(e, start, chain)) return false;
            continue;
        }
        const TExplain::TRef ref = e.ReadRef();
        if (!ref.Found)
            return e.Fail(start, e.At + 1, "'&' without a pile: the condition never holds");
        if (!e.NamesPiles(ref)) return false;
        if (ref.Number == 0) ExplainRun(e, ref.Letter, start, e.At);
        if (e.Peek() != '=')
            return e.Fail(start, e.AtEnd() ? e.At : e.At + 1, "condition without '=' never holds");
        ++e.At;
        if (!ExplainPattern(e, false)) return false;
        if (chain && e.Peek() == ':') {
            ++e.At;
            if (!ExplainPattern(e, true)) return false;
        }
    }
    return true;
}

// sources -> "[" { pileref } "]"
// The list ends at the first character that begins no reference; the engine then skips
// to the next "]".
bool ExplainSources(TExplain& e, const char* neverHolds) {
    const size_t open = e.At;
    ++e.At;
    int entries = 0;
    size_t entry = e.At;
    for (;;) {
        entry = e.At;
        const TExplain::TRef ref = e.ReadRef();
        if (!ref.Found) break;
        if (!e.NamesPiles(ref)) return false;
        ++entries;
    }
    if (e.CharAt(entry) == ']') {
        e.At = entry + 1;
        if (neverHolds)
            e.Warn(open, e.At, neverHolds);
        else if (entries == 0)
            e.Warn(open, e.At, "empty source list: no pile fits, the alternative never holds");
        return true;
    }
    const size_t end = e.AlternativeEnd(open);
    const size_t close = e.Text.find(']', entry);
    if (close == std::string_view::npos || close > end)
        return e.Fail(open, end, "source list without ']'");
    return e.Fail(entry, close + 1, "the source list ends here: the rest of it is never read");
}
