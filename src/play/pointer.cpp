// Pointer play: a press takes the chain under the pointer, a move drags it, the release
// drops it on the pile under the pointer; a press and release without a move is a click,
// which runs the pile's ClickActions or sends the clicked cards to the first pile that
// takes them. The mouse and the Space key both drive these operations.
#include "model/pile.h"
#include "model/table.h"

// Starts a press at (x, y): the pile under the point takes it. False, with nothing
// changed, when the table has no piles or a press is already in progress.
bool TTable::PointerDown(int16_t x, int16_t y) {
    if (!Piles || DragPile) return false;
    // One player action begins: the automatic actions it sets off share one move budget.
    ActionMoves = 0;
    return Piles->PressAt(x, y);
}

// The press hit test from this pile on through the list (the pile of the later key first):
// the first pile with a card under the point, or with its empty base there, owns the
// press and becomes DragPile; the chain from the hit card up is taken if the TakeRule
// allows. False when no pile took the press.
bool TPile::PressAt(int16_t x, int16_t y) {
    for (TPile* p = this; p; p = p->Next) {
        TTable* table = p->Table;
        table->DragPile = nullptr;
        p->Grabbed = p->Top ? p->Top->HitCard(x, y) : nullptr;
        table->BeginUndoGroup(true);
        if (p->Grabbed) {
            table->DragPile = p;
            p->ClickPending = true;
            p->Dragged = p->TakeChain(p->Grabbed, true);
            if (p->Dragged) {
                RECT before{}, after{};
                p->Dragged->ChainRect(before, true);
                p->FollowPointer(x, y);
                p->Dragged->ChainRect(after, true);
                table->RepaintRects(before, after);
            } else {
                p->Grabbed = nullptr;
            }
        } else if (p->HitBase(x, y)) {
            table->DragPile = p;
            p->ClickPending = true;
            p->Dragged = nullptr;
        }
        if (table->DragPile) return true;
    }
    return false;
}

// Places the held chain so that the pointer lies at the horizontal middle of the grabbed
// card, a tenth of the card height below its top edge.
void TPile::FollowPointer(int16_t x, int16_t y) {
    if (!Grabbed) return;
    const int dx = x - Width / 2 - Grabbed->X;
    const int dy = y - Height / 10 - Grabbed->Y;
    for (TCard* c = Grabbed; c; c = c->Above) {
        c->X = int16_t(c->X + dx);
        c->Y = int16_t(c->Y + dy);
    }
}

// A pointer move during a press drags the held chain along; false when no press is in
// progress or the press has nothing more to do with moves.
bool TTable::PointerMove(int16_t x, int16_t y) {
    return DragPile ? DragPile->DragTo(x, y) : false;
}

bool TPile::DragTo(int16_t x, int16_t y) {
    if (Dragged) {
        ClickPending = false;
        RECT before{}, after{};
        Dragged->ChainRect(before, true);
        FollowPointer(x, y);
        Dragged->ChainRect(after, true);
        Table->RepaintRects(before, after);
        return true;
    }
    if (ClickPending) {
        // A press that took no cards stops being a click once the pointer moves.
        ClickPending = false;
        return true;
    }
    return false;
}

// Ends the press at (x, y); false when there was none.
bool TTable::PointerUp(int16_t x, int16_t y) {
    if (!DragPile) return false;
    const bool result = DragPile->ReleaseAt(x, y);
    DragPile = nullptr;
    return result;
}

// The release on the press's pile: click actions, then the drop (or, for a click, the
// first pile in key order that takes the chain), then turning over a face-down card left
// on top. Always true.
bool TPile::ReleaseAt(int16_t x, int16_t y) {
    bool handled = false;
    if (ClickPending && ClickActions && ClickActions[0] != '\0') {
        // The chain goes back onto this pile for the actions and is not held while they
        // run: drawn as held it would cover the cards the actions put on it, and seen as
        // held the conditions of the actions would walk it wherever the actions took it
        // rather than this pile as it is.
        TCard* grabbed = Grabbed;
        Grabbed = nullptr;
        if (Dragged) {
            MoveChain(Dragged, this, false);
            Dragged = nullptr;
            Table->BeginUndoGroup(true);
        }
        if (RunActions(ClickActions, nullptr)) {
            handled = true;
        } else if (grabbed) {
            // The actions did nothing, so the clicked cards lie where they were; take them
            // again for the click-to-move.
            Dragged = TakeChain(grabbed, false);
            if (Dragged) Grabbed = grabbed;
        }
    }
    if (!handled && Dragged) {
        Grabbed = nullptr;
        bool moved = false;
        if (!ClickPending) {
            TPile* destination = Table->Piles ? Table->Piles->PileAt(x, y) : nullptr;
            if (destination) moved = destination->MoveChain(Dragged, this, true);
        } else {
            moved = Table->TryDestinations(Dragged, this);
        }
        if (!moved) MoveChain(Dragged, this, false);
        if (Top && Top->Code < 0) {
            Table->RecordTake(this, Top);
            Top->Code = int16_t(-Top->Code);
            Table->RecordPut(this, Top);
            RECT rect{};
            Top->ChainRect(rect, true);
            Table->RepaintRects(rect, rect);
        }
    }
    Dragged = nullptr;
    Grabbed = nullptr;
    ClickPending = false;
    return true;
}

// True when this pile shows its empty base at the point: it has no cards, is neither
// Hidden nor HideWhenEmpty, and the point lies in its base rectangle.
bool TPile::HitBase(int16_t x, int16_t y) {
    if (Flags & (Hidden | HideWhenEmpty)) return false;
    if (Top) return false;
    return X <= x && x < X + Width && Y <= y && y < Y + Height;
}

// The pile under the point from this one on through the list, by its cards or its empty
// base; Hidden piles are passed over. None when no pile lies there.
TPile* TPile::PileAt(int16_t x, int16_t y) {
    for (TPile* p = this; p; p = p->Next) {
        if (p->Flags & Hidden) continue;
        if ((p->Top && p->Top->HitCard(x, y)) || p->HitBase(x, y)) return p;
    }
    return nullptr;
}

// Ends a press in progress: the held chain goes back onto its pile as after a refused
// drop, without a turn-over, and the press state is cleared. False when there was none.
bool TTable::CancelPress() {
    TPile* pile = DragPile;
    if (!pile) return false;
    // Not held any more, so the repaint of the put-back does not draw the chain as held.
    pile->Grabbed = nullptr;
    if (pile->Dragged) pile->MoveChain(pile->Dragged, pile, false);
    pile->Dragged = nullptr;
    pile->ClickPending = false;
    DragPile = nullptr;
    return true;
}
