// Card patterns and pile references: the smallest units of the rule language. Every step
// reads at the one shared read position and leaves it where the next step starts; none
// reads before the start or past the end of its text.
#include "rules/pattern.h"

#include "model/table.h"
#include "rules/explain.h"
#include "rules/registry.h"
#include "util/text.h"

#include <array>

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The values of a face-up card; the previous card counts only when it is face up.
struct TFaces {
    bool HasPrevious;
    int Suit, Rank, PrevSuit, PrevRank;
};

bool SameColour(int a, int b) {
    return (a & 1) == (b & 1);
}

} // namespace

// pileref -> ["+" | "-" | "*"] [count] letter [number]
// The sign and the count are consumed also when no letter follows; letter and number then
// keep what they held.
bool ReadPileRef(TReadPos& pos, char& letter, uint16_t& number, uint16_t& count, int16_t& sign) {
    if (pos.At == nullptr) return false;
    sign = 0;
    switch (pos.Peek()) {
    case '-':
        sign = -1;
        pos.Skip();
        break;
    case '+':
        sign = 1;
        pos.Skip();
        break;
    case '*':
        pos.Skip();
        break;
    default:
        break;
    }
    count = util::ReadDecimal(pos.At);
    if (!IsLetter(pos.Peek())) return false;
    letter = pos.Peek();
    pos.Skip();
    number = util::ReadDecimal(pos.At);
    return true;
}

// A reference resolves only with a number. Numbers compare in the 8 bits of a pile's
// Number; one whose low 8 bits are 0 (256, 512, ...) names no pile, as no pile has
// number 0.
TPile* ResolvePileRef(const TPile& owner, TReadPos& pos, uint16_t& count, int16_t& sign) {
    char letter = 0;
    uint16_t number = 0;
    if (!ReadPileRef(pos, letter, number, count, sign) || owner.Table == nullptr) return nullptr;
    return ReferencedPile(*owner.Table, letter, number);
}

TPile* ReferencedPile(const TTable& table, char letter, uint16_t number) {
    const uint8_t low = uint8_t(number & 0xFF);
    return low == 0 ? nullptr : table.FindPile(letter, low);
}

namespace {

// "(" pileref ")" in a card test: the bottom card of the named pile, when the reference
// resolves to a pile with cards and is closed by ")". pos is left on the character after
// the reference.
const TCard* ReferencedBottom(const TPile& owner, TReadPos& pos) {
    pos.Skip(); // the "("
    uint16_t count = 0;
    int16_t sign = 0;
    TPile* pile = ResolvePileRef(owner, pos, count, sign);
    if (pile == nullptr || pos.Peek() != ')' || pile->Top == nullptr) return nullptr;
    return pile->Top->ChainBottom();
}

// What one character of a card test asks of the card.
enum class TTestOp : uint8_t {
    None,        // no test: the text is cut short, or holds a character of no test
    Is,          // this suit or rank (Value)
    IsNot,       // any other suit or rank
    Any,         // X x
    Same,        // the previous card's suit or rank
    Differs,     // not the previous card's
    SameColour,  // suits only: the previous card's colour
    OtherColour, // suits only: the other colour
    Up,          // ranks only: one above the previous card's
    Down,        // one below
    NextUp,      // one above, the king followed by the ace
    NextDown,    // one below, the ace followed by the king
    PileRef,     // "(" pileref ")": the bottom card of that pile
    Call,        // "@" call: a rule function
};

struct TCardTest {
    TTestOp Op = TTestOp::None;
    int8_t Value = 0;
};

using TTestTable = std::array<TCardTest, 256>;

constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The letters of the card alphabet (model/card.h) in upper case name a suit or rank, in
// lower case every other one; the characters of the relations, of "any" and of the two
// forms are the same in both positions where they mean the same.
constexpr TTestTable MakeTests(bool suits, const char* relations) {
    TTestTable tests{};
    for (int c = 1; c < 256; ++c) {
        const char ch = char(c);
        const int value = suits ? SuitOfLetter(ch) : RankOfLetter(ch);
        if (value < 0) continue;
        tests[size_t(uint8_t(ch))] = {TTestOp::Is, int8_t(value)};
        if (ch >= 'A' && ch <= 'Z')
            tests[size_t(uint8_t(LowerAscii(ch)))] = {TTestOp::IsNot, int8_t(value)};
    }
    tests['X'] = tests['x'] = {TTestOp::Any, 0};
    // relations: pairs of a character and its operation's place in the list below.
    constexpr TTestOp Relations[] = {TTestOp::Same,        TTestOp::Differs, TTestOp::SameColour,
                                     TTestOp::OtherColour, TTestOp::Up,      TTestOp::Down,
                                     TTestOp::NextUp,      TTestOp::NextDown};
    for (const char* r = relations; r[0] != '\0'; r += 2)
        tests[size_t(uint8_t(r[0]))] = {Relations[r[1] - '0'], 0};
    tests['('] = {TTestOp::PileRef, 0};
    tests['@'] = {TTestOp::Call, 0};
    return tests;
}

// suit -> H|h|C|c|D|d|S|s | X|x | U|u | O|o | "(" pileref ")" | "@" call
constexpr TTestTable SuitTests = MakeTests(true, "U0u1O2o3");
// rank -> A|a | 1..9 | 0|T|t | J|j | Q|q | K|k | X|x | S|s | R|r | N|n
//       | "(" pileref ")" | "@" call
constexpr TTestTable RankTests = MakeTests(false, "S0s1R4r5N6n7");

bool MatchSuit(const TPile& owner, const TFaces& f, TReadPos& pos) {
    const TCardTest t = SuitTests[uint8_t(pos.Peek())];
    switch (t.Op) {
    case TTestOp::Is:
        return f.Suit == t.Value;
    case TTestOp::IsNot:
        return f.Suit != t.Value;
    case TTestOp::Any:
        return true;
    case TTestOp::Same:
        return f.HasPrevious && f.Suit == f.PrevSuit;
    case TTestOp::Differs:
        return f.HasPrevious && f.Suit != f.PrevSuit;
    case TTestOp::SameColour:
        return f.HasPrevious && SameColour(f.Suit, f.PrevSuit);
    case TTestOp::OtherColour:
        return f.HasPrevious && !SameColour(f.Suit, f.PrevSuit);
    case TTestOp::PileRef: {
        const TCard* bottom = ReferencedBottom(owner, pos);
        return bottom && SuitIndex(bottom->Code) == f.Suit;
    }
    case TTestOp::Call:
        return CallRuleFunction(owner, pos, int16_t(f.HasPrevious ? f.PrevSuit : -1),
                                int16_t(f.Suit));
    default:
        return false; // also the end of a text cut short after its last test
    }
}

bool MatchRank(const TPile& owner, const TFaces& f, TReadPos& pos) {
    const TCardTest t = RankTests[uint8_t(pos.Peek())];
    switch (t.Op) {
    case TTestOp::Is:
        return f.Rank == t.Value;
    case TTestOp::IsNot:
        return f.Rank != t.Value;
    case TTestOp::Any:
        return true;
    case TTestOp::Same:
        return f.HasPrevious && f.Rank == f.PrevRank;
    case TTestOp::Differs:
        return f.HasPrevious && f.Rank != f.PrevRank;
    case TTestOp::Up:
        return f.HasPrevious && f.Rank == f.PrevRank + 1;
    case TTestOp::Down:
        return f.HasPrevious && f.Rank == f.PrevRank - 1;
    case TTestOp::NextUp:
        return f.HasPrevious && f.Rank == (f.PrevRank + 1) % 13;
    case TTestOp::NextDown:
        return f.HasPrevious && f.Rank == (f.PrevRank + 12) % 13;
    case TTestOp::PileRef: {
        const TCard* bottom = ReferencedBottom(owner, pos);
        return bottom && RankIndex(bottom->Code) == f.Rank;
    }
    case TTestOp::Call:
        return CallRuleFunction(owner, pos, int16_t(f.HasPrevious ? f.PrevRank : -1),
                                int16_t(f.Rank));
    default:
        return false; // a rank character missing at the end of the text fails
    }
}

} // namespace

// test -> "YY"             (a face-down card)
//       | suit rank        (a face-up card)
// Both positions are always read, so that pos ends behind the whole test.
bool MatchCard(const TPile& owner, const TCard* previous, const TCard* card, TReadPos& pos) {
    if (card == nullptr) return false;
    if (card->Code < 0) {
        const bool match = pos.Peek() == 'Y' && pos.PeekNext() == 'Y';
        pos.Skip();
        pos.Skip();
        return match;
    }
    TFaces f{};
    f.HasPrevious = previous != nullptr && previous->Code > 0;
    f.Suit = SuitIndex(card->Code);
    f.Rank = RankIndex(card->Code);
    if (f.HasPrevious) {
        f.PrevSuit = SuitIndex(previous->Code);
        f.PrevRank = RankIndex(previous->Code);
    }
    const bool suit = MatchSuit(owner, f, pos);
    pos.Skip();
    const bool rank = MatchRank(owner, f, pos);
    pos.Skip();
    return suit && rank;
}

// position -> section end      (the pattern has run out: any card, or none)
//           | "!"              (no card)
//           | "." section end  (no card, or the test before the "." again)
//           | "." test         (the test after the ".")
//           | test             (a card that passes the test)
bool MatchPosition(const TPile& owner, const TCard* previous, const TCard* card, TReadPos& pos) {
    const char c = pos.Peek();
    if (IsSectionEnd(c)) return true;
    if (c == '!') {
        pos.Skip();
        return card == nullptr;
    }
    if (c == '.') {
        if (card == nullptr) return true;
        pos.Skip();
        if (IsSectionEnd(pos.Peek())) {
            // Repeat the two characters in front of the "."; a two-character test leaves
            // pos on the "." again for the next card. A "." with fewer than two
            // characters before it has no test to repeat.
            if (!pos.StepBack(3)) return false;
            return MatchCard(owner, previous, card, pos);
        }
        return MatchCard(owner, previous, card, pos);
    }
    if (card == nullptr) return false;
    return MatchCard(owner, previous, card, pos);
}

// chain -> position { position }   walked from first (with startPrevious before it)
// along Below (downward) or Above (upward), one position more than there are cards.
bool MatchChain(const TPile& owner, const TCard* startPrevious, const TCard* first, bool upward,
                TReadPos& pos) {
    bool match = MatchPosition(owner, startPrevious, first, pos);
    if (!match) return false;
    const TCard* current = first;
    // Once the pattern has run out every further card matches where it stands, so the
    // rest of the walk is skipped.
    while (match && current != nullptr && !IsSectionEnd(pos.Peek())) {
        const TCard* next = upward ? current->Above : current->Below;
        match = MatchPosition(owner, current, next, pos);
        current = next;
    }
    pos.SkipToSectionEnd();
    return match;
}

// ---- The explain mode ----

namespace {

bool IsRelation(TTestOp op) {
    return op == TTestOp::Same || op == TTestOp::Differs || op == TTestOp::SameColour ||
           op == TTestOp::OtherColour || op == TTestOp::Up || op == TTestOp::Down ||
           op == TTestOp::NextUp || op == TTestOp::NextDown;
}

// form -> "(" pileref ")"
bool ExplainPileRefForm(TExplain& e) {
    const size_t open = e.At;
    ++e.At;
    const TExplain::TRef ref = e.ReadRef();
    if (!ref.Found) return e.Fail(open, e.At + 1, "'(' without a pile reference");
    const size_t shown = e.Peek() == ')' ? e.At + 1 : e.At;
    if (ref.Number == 0)
        return e.Fail(open, shown, "pile reference without a number never matches in a card test");
    if (!e.HasPile(ref.Letter, ref.Number))
        return e.Fail(ref.Begin, ref.End, "no such pile in this game");
    if (e.Peek() != ')') return e.Fail(open, e.At + 1, "'(' not closed by ')'");
    ++e.At;
    return true;
}

// One position of a test: a plain test or a relation is one character; the two forms
// reach further.
bool ExplainForm(TExplain& e, const TCardTest& t) {
    switch (t.Op) {
    case TTestOp::PileRef:
        return ExplainPileRefForm(e);
    case TTestOp::Call:
        return ExplainCall(e);
    default:
        ++e.At;
        return true;
    }
}

// test -> "YY" | suit rank
// simple: the test is two characters, which a "." at the end of a pattern can repeat.
bool ExplainTest(TExplain& e, bool noPrevious, bool& simple) {
    const size_t start = e.At;
    simple = false;
    if (e.Peek() == 'Y' && e.CharAt(e.At + 1) == 'Y') {
        e.At += 2;
        simple = true;
        return true;
    }
    const TCardTest& suit = SuitTests[uint8_t(e.Peek())];
    if (suit.Op == TTestOp::None) {
        if (e.Peek() == 'Y')
            return e.Fail(start, start + 2, "not a card test: 'YY' tests a face-down card");
        return e.Fail(start, e.SectionEnd(start), "not a suit character");
    }
    if (!ExplainForm(e, suit)) return false;
    const size_t rankAt = e.At;
    if (IsSectionEnd(e.Peek()))
        return e.Fail(start, e.AtEnd() ? e.At : e.At + 1, "card test without a rank character");
    const TCardTest& rank = RankTests[uint8_t(e.Peek())];
    if (rank.Op == TTestOp::None)
        return e.Fail(rankAt, e.SectionEnd(rankAt), "not a rank character");
    if (!ExplainForm(e, rank)) return false;
    simple = e.At - start == 2;
    if (noPrevious && (IsRelation(suit.Op) || IsRelation(rank.Op)))
        e.Warn(start, e.At,
               "relation without a previous card: the first test of this pattern never holds");
    return true;
}

} // namespace

// pattern  -> { position }                     up to the next section end
// position -> "!" | "." | "." test | test
bool ExplainPattern(TExplain& e, bool hasPrevious) {
    bool first = true;
    // Whether the two characters before the read position form a whole card test, the only
    // thing a "." at the end can repeat.
    bool lastSimple = false;
    while (!IsSectionEnd(e.Peek())) {
        const char c = e.Peek();
        if (c == '!') {
            // The walk ends at a "!", matched or not: nothing after it is ever looked at.
            ++e.At;
            if (!IsSectionEnd(e.Peek()))
                return e.Fail(e.At, e.SectionEnd(e.At), "text after '!' is never read");
            return true;
        }
        if (c == '.') {
            const size_t dot = e.At;
            ++e.At;
            if (IsSectionEnd(e.Peek())) {
                if (!lastSimple)
                    return e.Fail(dot, dot + 1,
                                  "'.' without a two-character test before it to repeat");
                return true;
            }
            if (e.Peek() == '!' || e.Peek() == '.')
                return e.Fail(dot, e.SectionEnd(dot),
                              "'.' neither ends the pattern nor stands before a test");
        }
        if (!ExplainTest(e, first && !hasPrevious, lastSimple)) return false;
        first = false;
    }
    return true;
}
