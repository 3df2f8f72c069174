// Automatic actions: the MoveActions run after a move and the ClickActions run by a click.
#include "rules/actions.h"

#include "model/pile.h"
#include "model/table.h"
#include "rules/readpos.h"
#include "util/random.h"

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

} // namespace

// actions     -> alternative { "|" alternative }
// alternative -> pattern { condition } [ ":" [ sources ] { action } ] ...
// action      -> "<" ref { ref } | ">" ref { ref } | "*" ref
// Runs the first alternative that does something (or that matches without ":"), with
// other as the pile a move came from. True when it did; false for an absent text, and for
// a run refused by the nesting or move bounds. Past a bound no further action starts.
bool TPile::RunActions(const char* text, TPile* other) {
    if (!text) return false;
    if (Table->ActionDepth >= MaxActionDepth) return false;
    TActionLevel level(Table);
    if (!BudgetLeft(Table)) return false;
    TReadPos pos(text);
    bool done = false;
    while (!done && !pos.AtEnd()) {
        if (!MatchChain(nullptr, Top, false, pos) || !CheckConditions(pos, nullptr)) {
            SkipAlternative(pos);
            continue;
        }
        done = true;
        if (pos.Peek() != ':') {
            SkipAlternative(pos);
            continue;
        }
        pos.Skip();
        done = false;
        if (!CheckSources(pos, other, 0)) {
            SkipAlternative(pos);
            continue;
        }
        while (pos.Peek() == '<' || pos.Peek() == '>' || pos.Peek() == '*') {
            if (!BudgetLeft(Table)) return done;
            const char action = pos.Peek();
            pos.Skip();
            uint16_t count = 0;
            int16_t sign = 0;
            TPile* q = ResolvePileRef(pos, count, sign);
            if (action == '*') {
                // A shuffle of no pile or of no cards changes nothing and is not done.
                if (!q || !q->Top) continue;
                q->ShufflePile();
                RECT rect{};
                q->Top->ChainRect(rect, true);
                Table->RepaintRects(rect, rect);
                while (Table->PopUndo()) {
                }
                done = true;
                continue;
            }
            while (q) {
                const int16_t n = count < 1 ? 1 : (count > SHRT_MAX ? SHRT_MAX : int16_t(count));
                const bool moved =
                    action == '<' ? q->MoveCards(this, n, sign) : MoveCards(q, n, sign);
                done = done || moved;
                if (!BudgetLeft(Table)) return done;
                count = 0;
                sign = 0;
                q = ResolvePileRef(pos, count, sign);
            }
        }
        SkipAlternative(pos);
    }
    return done;
}

// Shuffles this pile's cards in place (faces and count stay), every position exchanged
// with one drawn from the whole range, then lays them out again. Always true.
bool TPile::ShufflePile() {
    std::vector<TCard*> cards;
    for (TCard* c = Top; c; c = c->Below) cards.push_back(c);
    const int32_t n = int32_t(cards.size());
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = util::Random(n);
        TCard* held = cards[i];
        cards[i] = cards[j];
        cards[j] = held;
    }
    for (int32_t i = 0; i < n; ++i) {
        cards[i]->Above = i > 0 ? cards[i - 1] : nullptr;
        cards[i]->Below = i + 1 < n ? cards[i + 1] : nullptr;
    }
    Top = n > 0 ? cards[0] : nullptr;
    for (TCard* c : cards) c->Place(X, Y);
    Arrange(false);
    return true;
}
