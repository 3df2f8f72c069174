#include "play/move.h"

#include "model/table.h"
#include "rules/actions.h"
#include "rules/moverule.h"

#include <vector>

namespace {

// Keeps ActionDepth for one run of an action text. An outermost run outside a press
// starts a fresh move budget; during a press the budget is the press's (PointerDown starts
// it), so all actions of one player action share it.
class TActionLevel {
  public:
    explicit TActionLevel(TTable& table) : Table(table) {
        if (Table.ActionDepth == 0 && !Table.ActionUnderWay) Table.ActionMoves = 0;
        ++Table.ActionDepth;
    }
    ~TActionLevel() { --Table.ActionDepth; }
    TActionLevel(const TActionLevel&) = delete;
    TActionLevel& operator=(const TActionLevel&) = delete;

  private:
    TTable& Table;
};

bool BudgetLeft(const TTable& table) {
    return table.ActionMoves < MaxActionMoves;
}

// "^": the top card of the pile turned by sign (0: over) as a move onto its own pile;
// done only when the face changed.
bool TurnInPlace(TPile& pile, int16_t sign) {
    if (!pile.Top) return false;
    const int16_t face = pile.Top->Code > 0 ? 1 : -1;
    const int16_t wanted = sign == 0 ? int16_t(-face) : sign;
    if (wanted == face) return false;
    return MoveCards(pile, pile, 1, wanted);
}

// "*": a shuffle of no cards changes nothing and is not done. The shuffle is journaled
// before it happens, so that undo puts the order and the dice back.
bool ShuffleAction(TPile& pile) {
    if (!pile.Top) return false;
    TTable& table = *pile.Table;
    table.RecordShuffle(&pile);
    ShufflePile(pile);
    RECT rect{};
    pile.Top->ChainRect(rect, true);
    table.Changed(rect, rect);
    ++table.Changes;
    return true;
}

bool CarryOut(TPile& owner, const TActionStep& step) {
    switch (step.Kind) {
    case TActionKind::Pull:
        return MoveCards(*step.Pile, owner, step.Count, step.Sign);
    case TActionKind::Push:
        return MoveCards(owner, *step.Pile, step.Count, step.Sign);
    case TActionKind::Shuffle:
        return ShuffleAction(*step.Pile);
    case TActionKind::Turn:
        return TurnInPlace(*step.Pile, step.Sign);
    }
    return false;
}

// Past a bound no further step starts; a turn-over that did something is counted.
bool Run(TPile& owner, const char* text, TPile* other, bool turns) {
    if (!text) return false;
    TTable& table = *owner.Table;
    if (table.ActionDepth >= MaxActionDepth) return false;
    TActionLevel level(table);
    if (!BudgetLeft(table)) return false;
    TActionReader reader(owner, text, other, turns);
    TActionStep step;
    while (reader.Next(step)) {
        reader.Carried(CarryOut(owner, step));
        if (!BudgetLeft(table)) break;
    }
    if (reader.CountsTurn()) {
        ++owner.Turns;
        table.RecordTurn(&owner);
    }
    return reader.Done();
}

// The rectangle covering a pile's cards; false (rect untouched) for an empty pile.
bool PileRect(const TPile& pile, RECT& rect) {
    if (!pile.Top) return false;
    pile.Top->ChainRect(rect, true);
    return true;
}

void Widen(RECT& rect, const RECT& other) {
    if (other.left < rect.left) rect.left = other.left;
    if (other.top < rect.top) rect.top = other.top;
    if (other.right > rect.right) rect.right = other.right;
    if (other.bottom > rect.bottom) rect.bottom = other.bottom;
}

// The pile's DropRule for the chain (named by any of its cards) from source.
bool DropRuleHolds(const TPile& pile, const TCard* chain, const TPile* source) {
    const TCard* bottom = chain;
    while (bottom->Below) bottom = bottom->Below;
    return CheckMoveRule(pile, TextOrNull(pile.DropRule), source, bottom, pile.Top);
}

} // namespace

TCard* TakeChain(TPile& pile, TCard* card, bool check) {
    if (!card) return nullptr;
    // The card must lie on this pile before its rule is read.
    TCard* c = pile.Top;
    while (c && c != card) c = c->Below;
    if (!c) return nullptr;
    if (check && !CheckMoveRule(pile, TextOrNull(pile.TakeRule), nullptr, card, card->Below))
        return nullptr;
    pile.Table->RecordTake(&pile, card);
    return pile.Detach(card);
}

TCard* PutChain(TPile& pile, TCard* chain, TPile* source, bool check) {
    if (!chain) return nullptr;
    if (check && !DropRuleHolds(pile, chain, source)) return nullptr;
    return pile.Attach(chain);
}

bool DropAccepted(const TPile& pile, const TCard* chain, const TPile* source) {
    if (!chain || pile.Dragged) return false;
    int32_t n = 0;
    const TCard* c = chain;
    while (c->Below) c = c->Below;
    for (; c; c = c->Above) ++n;
    return int32_t(pile.Count) + n <= int32_t(pile.MaxCards) && DropRuleHolds(pile, chain, source);
}

bool MoveChain(TPile& destination, TCard* chain, TPile* source, bool check) {
    if (!chain) return false;
    TTable& table = *destination.Table;
    // A table that nobody sees (a search, a tool) needs no rectangles.
    const bool shown = table.Events != nullptr;
    RECT oldRect{};
    const bool hadCards = shown && PileRect(destination, oldRect);
    TCard* topmost = chain;
    while (topmost->Above) topmost = topmost->Above;
    RECT chainRect{};
    if (shown) topmost->ChainRect(chainRect, true);
    if (check && destination.Dragged) return false;
    if (!PutChain(destination, chain, source, check)) return false;
    // A chain held by a press has landed: from here on the source holds no dragged chain,
    // so the actions below see it as it is.
    if (source && source->Dragged == topmost) source->Dragged = nullptr;
    destination.Arrange(false);
    if (shown) {
        RECT newRect{};
        PileRect(destination, newRect);
        if (hadCards) Widen(newRect, oldRect);
        table.Changed(chainRect, newRect);
    }
    if (source && source->Top) {
        RECT before{}, after{};
        if (shown) PileRect(*source, before);
        if (source->Arrange(false) && shown) {
            PileRect(*source, after);
            table.Changed(before, after);
        }
    }
    table.RecordPut(&destination, topmost);
    if (!table.Undoing && &destination != source) {
        if (source) RunActions(*source, TextOrNull(source->MoveActions), nullptr);
        RunActions(destination, TextOrNull(destination.MoveActions), source);
    }
    return true;
}

bool MoveCards(TPile& source, TPile& destination, int16_t count, int16_t sign) {
    if (!source.Top || count < 1) return false;
    TTable& table = *source.Table;
    while (count > 0 && source.Top) {
        if (table.ActionDepth > 0) {
            if (table.ActionMoves >= MaxActionMoves) break;
            ++table.ActionMoves;
        }
        TCard* card = TakeChain(source, source.Top, false);
        if (!card) break;
        card->SetFace(sign);
        if (!MoveChain(destination, card, &source, false)) MoveChain(source, card, &source, false);
        --count;
    }
    return true;
}

bool RunActions(TPile& owner, const char* text, TPile* other) {
    return Run(owner, text, other, false);
}

bool RunClickActions(TPile& owner) {
    return Run(owner, TextOrNull(owner.ClickActions), nullptr, true);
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

bool TryDestinations(TTable& table, TCard* chain, TPile* source) {
    if (!chain) return false;
    for (TPile* pile : table.KeyOrder())
        if (MoveChain(*pile, chain, source, true)) return true;
    return false;
}
