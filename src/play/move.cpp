#include "play/move.h"

#include "model/table.h"
#include "rules/actions.h"
#include "rules/moverule.h"

#include <vector>

namespace {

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
        if (source) RunActions(*source, TextOrNull(source->MoveActions), nullptr, MoveCards);
        RunActions(destination, TextOrNull(destination.MoveActions), source, MoveCards);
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

bool TryDestinations(TTable& table, TCard* chain, TPile* source) {
    if (!chain) return false;
    for (TPile* pile : table.KeyOrder())
        if (MoveChain(*pile, chain, source, true)) return true;
    return false;
}
