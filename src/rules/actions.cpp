// Automatic actions: the MoveActions run after a move and the ClickActions run by a click.
#include "rules/actions.h"

#include "model/table.h"
#include "rules/moverule.h"
#include "rules/pattern.h"
#include "rules/readpos.h"

#include <climits>
#include <vector>

namespace {

// Keeps ActionDepth for one RunActions. An outermost run outside a press starts a fresh
// move budget; during a press the budget is the press's (PointerDown starts it), so all
// actions of one player action share it.
class TActionLevel {
  public:
    explicit TActionLevel(TTable* table) : Table(table) {
        if (Table->ActionDepth == 0 && !Table->DragPile) Table->ActionMoves = 0;
        ++Table->ActionDepth;
    }
    ~TActionLevel() { --Table->ActionDepth; }
    TActionLevel(const TActionLevel&) = delete;
    TActionLevel& operator=(const TActionLevel&) = delete;

  private:
    TTable* Table;
};

bool BudgetLeft(const TTable* table) {
    return table->ActionMoves < MaxActionMoves;
}

void SkipAlternative(TReadPos& pos) {
    while (!pos.AtEnd() && pos.Peek() != '|') pos.Skip();
    pos.Skip();
}

// "^" ref: the top card of the named pile turned by sign (0: over) as a move onto its own
// pile; done only when the face changed.
bool TurnInPlace(TPile* pile, int16_t sign, TMoveCards moveCards) {
    if (!pile || !pile->Top) return false;
    const int16_t face = pile->Top->Code > 0 ? 1 : -1;
    const int16_t wanted = sign == 0 ? int16_t(-face) : sign;
    if (wanted == face) return false;
    return moveCards(*pile, *pile, 1, wanted);
}

// actions     -> alternative { "|" alternative }
// alternative -> pattern { condition } [ ":" [ sources ] { action } ] ...
// action      -> "<" ref { ref } | ">" ref { ref } | "*" ref | "^" ref
// Past a bound no further action starts. With turns, the alternatives that turn the owner
// over are counted (RunClickActions).
bool Run(TPile& owner, const char* text, TPile* other, TMoveCards moveCards, bool turns) {
    if (!text) return false;
    TTable* table = owner.Table;
    if (table->ActionDepth >= MaxActionDepth) return false;
    TActionLevel level(table);
    if (!BudgetLeft(table)) return false;
    const bool limited = turns && owner.TurnLimit != NoTurnLimit;
    TReadPos pos(text);
    bool done = false;
    while (!done && !pos.AtEnd()) {
        const bool turnOver = limited && IsTurnOver(pos.At);
        if ((turnOver && TurnsUsedUp(owner)) ||
            !MatchChain(owner, nullptr, owner.Top, false, pos) ||
            !CheckConditions(owner, pos, nullptr)) {
            SkipAlternative(pos);
            continue;
        }
        done = true;
        if (pos.Peek() != ':') {
            // Matched, and ends the run without doing anything: no turn is used.
            SkipAlternative(pos);
            continue;
        }
        pos.Skip();
        done = false;
        if (!CheckSources(pos, other, 0)) {
            SkipAlternative(pos);
            continue;
        }
        while (pos.Peek() == '<' || pos.Peek() == '>' || pos.Peek() == '*' || pos.Peek() == '^') {
            if (!BudgetLeft(table)) break;
            const char action = pos.Peek();
            pos.Skip();
            uint16_t count = 0;
            int16_t sign = 0;
            TPile* q = ResolvePileRef(owner, pos, count, sign);
            if (action == '*') {
                // A shuffle of no pile or of no cards changes nothing and is not done.
                if (!q || !q->Top) continue;
                // Journaled before it happens: undo puts the order and the dice back.
                table->RecordShuffle(q);
                ShufflePile(*q);
                RECT rect{};
                q->Top->ChainRect(rect, true);
                table->Changed(rect, rect);
                ++table->Changes;
                done = true;
                continue;
            }
            if (action == '^') {
                done = TurnInPlace(q, sign, moveCards) || done;
                continue;
            }
            while (q) {
                const int16_t n = count < 1 ? 1 : (count > SHRT_MAX ? SHRT_MAX : int16_t(count));
                const bool moved =
                    action == '<' ? moveCards(*q, owner, n, sign) : moveCards(owner, *q, n, sign);
                done = done || moved;
                if (!BudgetLeft(table)) break;
                count = 0;
                sign = 0;
                q = ResolvePileRef(owner, pos, count, sign);
            }
        }
        if (done && turnOver) {
            ++owner.Turns;
            table->RecordTurn(&owner);
        }
        if (!BudgetLeft(table)) return done;
        SkipAlternative(pos);
    }
    return done;
}

} // namespace

bool RunActions(TPile& owner, const char* text, TPile* other, TMoveCards moveCards) {
    return Run(owner, text, other, moveCards, false);
}

bool RunClickActions(TPile& owner, TMoveCards moveCards) {
    return Run(owner, TextOrNull(owner.ClickActions), nullptr, moveCards, true);
}

// "!" followed by a section end: the pile pattern is "!" alone, whatever conditions
// follow it.
bool IsTurnOver(const char* text) {
    return text && text[0] == '!' && IsSectionEnd(text[1]);
}

bool TurnsUsedUp(const TPile& pile) {
    return pile.TurnLimit != NoTurnLimit && pile.Turns >= pile.TurnLimit;
}

// Every position is exchanged with one drawn from the whole range.
bool ShufflePile(TPile& pile) {
    std::vector<TCard*> cards;
    for (TCard* c = pile.Top; c; c = c->Below) cards.push_back(c);
    const int32_t n = int32_t(cards.size());
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = pile.Table->Random.Below(n);
        TCard* held = cards[i];
        cards[i] = cards[j];
        cards[j] = held;
    }
    for (int32_t i = 0; i < n; ++i) {
        cards[i]->Above = i > 0 ? cards[i - 1] : nullptr;
        cards[i]->Below = i + 1 < n ? cards[i + 1] : nullptr;
    }
    pile.Top = n > 0 ? cards[0] : nullptr;
    for (TCard* c : cards) c->Place(pile.X, pile.Y);
    pile.Arrange(false);
    return true;
}
