// Moving cards between piles. Every move of play goes through these operations: the take
// detaches a chain, the put attaches one, and MoveChain makes the complete move (put,
// arrange, repaint, undo record, automatic actions).
#include "model/pile.h"
#include "model/table.h"
#include "rules/actions.h"

#include <vector>

namespace {

// The rectangle covering a pile's cards; false (rect untouched) for an empty pile.
bool PileRect(TPile* pile, RECT& rect) {
    if (!pile->Top) return false;
    pile->Top->ChainRect(rect, true);
    return true;
}

void Widen(RECT& rect, const RECT& other) {
    if (other.left < rect.left) rect.left = other.left;
    if (other.top < rect.top) rect.top = other.top;
    if (other.right > rect.right) rect.right = other.right;
    if (other.bottom > rect.bottom) rect.bottom = other.bottom;
}

} // namespace

// Detaches the chain from card up to the top of this pile and returns its topmost card.
// With check, the pile's TakeRule must allow it. Refuses (nullptr, nothing changed) for no
// card, a card that does not lie on this pile, or a rule that does not hold. The take is
// journaled before anything is detached, so the entry notes the card's face on the pile.
TCard* TPile::TakeChain(TCard* card, bool check) {
    if (!card) return nullptr;
    // The count of the taken cards, and the proof that card lies on this pile.
    int32_t taken = 0;
    TCard* c = Top;
    while (c && c != card) {
        c = c->Below;
        ++taken;
    }
    if (!c) return nullptr;
    ++taken;
    if (check && !CheckMoveRule(TakeRule, nullptr, card, card->Below)) return nullptr;
    Table->RecordTake(this, card);
    TCard* formerTop = Top;
    Top = card->Below;
    if (Top) Top->Above = nullptr;
    card->Below = nullptr;
    Count = int16_t(Count - taken);
    return formerTop;
}

// Attaches a detached chain (named by any of its cards) on top of this pile and returns
// the new Top. Refuses (nullptr) for no chain, a chain that would take the pile beyond
// MaxCards (checked also without check), or, with check, a DropRule that does not hold.
TCard* TPile::PutChain(TCard* chain, TPile* source, bool check) {
    if (!chain) return nullptr;
    TCard* topmost = chain;
    while (topmost->Above) topmost = topmost->Above;
    int32_t n = 1;
    TCard* bottom = topmost;
    while (bottom->Below) {
        bottom = bottom->Below;
        ++n;
    }
    if (int32_t(Count) + n > int32_t(MaxCards)) return nullptr;
    if (check && !CheckMoveRule(DropRule, source, bottom, Top)) return nullptr;
    bottom->Below = Top;
    if (Top) Top->Above = bottom;
    Top = topmost;
    Count = int16_t(Count + n);
    return Top;
}

// The complete move of a detached chain onto this pile from source (or none): put,
// arrange, repaint, journal, and then the MoveActions of both piles unless undo is
// replaying or the chain went back to its own pile. False when the put was refused (the
// chain then stays detached; the caller puts it back) or, with check, while this pile's
// own chain is held by the player.
bool TPile::MoveChain(TCard* chain, TPile* source, bool check) {
    if (!chain) return false;
    RECT oldRect{};
    const bool hadCards = PileRect(this, oldRect);
    TCard* topmost = chain;
    while (topmost->Above) topmost = topmost->Above;
    RECT chainRect{};
    topmost->ChainRect(chainRect, true);
    if (check && Dragged) return false;
    if (!PutChain(chain, source, check)) return false;
    // A chain held by a press has landed: from here on the source holds no dragged chain,
    // so the actions below see it as it is.
    if (source && source->Dragged == topmost) source->Dragged = nullptr;
    Arrange(false);
    RECT newRect{};
    PileRect(this, newRect);
    if (hadCards) Widen(newRect, oldRect);
    Table->RepaintRects(chainRect, newRect);
    if (source && source->Top) {
        RECT before{}, after{};
        PileRect(source, before);
        if (source->Arrange(false)) {
            PileRect(source, after);
            Table->RepaintRects(before, after);
        }
    }
    Table->RecordPut(this, topmost);
    if (!Table->Undoing && this != source) {
        if (source) source->RunActions(source->MoveActions, nullptr);
        RunActions(MoveActions, source);
    }
    return true;
}

// Moves up to count cards one at a time from the top of this pile onto destination, each
// turned by sign, each as a full move without rule checks; a card the destination refuses
// goes back. False exactly when this pile was empty, count was below 1 or there is no
// destination. Inside automatic actions every card counts toward MaxActionMoves, and the
// moves stop there.
bool TPile::MoveCards(TPile* destination, int16_t count, int16_t sign) {
    if (!Top || count < 1 || !destination) return false;
    while (count > 0 && Top) {
        if (Table->ActionDepth > 0) {
            if (Table->ActionMoves >= MaxActionMoves) break;
            ++Table->ActionMoves;
        }
        TCard* card = TakeChain(Top, false);
        if (!card) break;
        card->SetFace(sign);
        if (!destination->MoveChain(card, this, false)) MoveChain(card, this, false);
        --count;
    }
    return true;
}

// Offers a detached chain, with the rule check, to every pile in the order of their keys
// in the game section (the pile list runs the other way); true when one took it.
bool TTable::TryDestinations(TCard* chain, TPile* source) {
    if (!chain) return false;
    std::vector<TPile*> inKeyOrder;
    for (TPile* p = Piles; p; p = p->Next) inKeyOrder.push_back(p);
    for (auto it = inKeyOrder.rbegin(); it != inKeyOrder.rend(); ++it)
        if ((*it)->MoveChain(chain, source, true)) return true;
    return false;
}
