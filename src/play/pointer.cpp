#include "play/pointer.h"

#include "model/integrity.h"
#include "model/table.h"
#include "play/keyboard.h"
#include "play/move.h"
#include "rules/win.h"

#include <cstdint>

namespace {

// Makes target the table's drop target and has the frame drawn or taken away.
void SetDropTarget(TTable& table, const TPile* target) {
    if (target == table.DropTarget) return;
    const RECT before = table.DropTarget ? DropFrameRect(*table.DropTarget) : RECT{};
    table.DropTarget = target;
    const RECT after = target ? DropFrameRect(*target) : RECT{};
    table.Changed(before, after);
}

// The drop target for the chain held from pile with the pointer at (x, y). The table does
// not change during a drag, so a pile's answer is asked once while the pointer stays on it.
void FindDropTarget(TPile& pile, int16_t x, int16_t y) {
    TTable& table = *pile.Table;
    const TPile* under = PileAt(table.Piles, x, y);
    if (under == table.DropProbe) return;
    table.DropProbe = under;
    SetDropTarget(table, under && under != &pile && DropAccepted(*under, pile.Dragged, &pile)
                             ? under
                             : nullptr);
}

} // namespace

RECT DropFrameRect(const TPile& pile) {
    RECT r{pile.X, pile.Y, int16_t(pile.X + pile.Width), int16_t(pile.Y + pile.Height)};
    if (pile.Top) pile.Top->ChainRect(r, true);
    return {int16_t(r.left - DropFrame), int16_t(r.top - DropFrame), int16_t(r.right + DropFrame),
            int16_t(r.bottom + DropFrame)};
}

bool PointerDown(TTable& table, int16_t x, int16_t y) {
    if (!table.Piles || table.DragPile) return false;
    table.DropTarget = table.DropProbe = nullptr;
    // One player action begins: the automatic actions it sets off share one move budget.
    table.ActionMoves = 0;
    table.ChangesAtPress = table.Changes;
    return PressAt(*table.Piles, x, y);
}

bool PressAt(TPile& pile, int16_t x, int16_t y) {
    TTable& table = *pile.Table;
    table.DragPile = nullptr;
    table.BeginUndoGroup(true);
    const TPressHit hit = PressHit(&pile, x, y);
    if (!hit.Pile) return false;
    TPile& p = *hit.Pile;
    PressCard(p, hit.Card);
    if (hit.Card && p.Dragged) {
        RECT before{}, after{};
        p.Dragged->ChainRect(before, true);
        FollowPointer(p, x, y);
        p.Dragged->ChainRect(after, true);
        table.Changed(before, after);
    }
    return true;
}

void PressCard(TPile& pile, TCard* card) {
    pile.Table->DragPile = &pile;
    pile.ClickPending = true;
    pile.Grabbed = card;
    pile.Dragged = card ? TakeChain(pile, card, true) : nullptr;
    if (!pile.Dragged) pile.Grabbed = nullptr;
}

void FollowPointer(TPile& pile, int16_t x, int16_t y) {
    if (!pile.Grabbed) return;
    const int dx = x - pile.Width / 2 - pile.Grabbed->X;
    const int dy = y - pile.Height / 10 - pile.Grabbed->Y;
    for (TCard* c = pile.Grabbed; c; c = c->Above) {
        c->X = int16_t(c->X + dx);
        c->Y = int16_t(c->Y + dy);
    }
}

bool PointerMove(TTable& table, int16_t x, int16_t y) {
    return table.DragPile ? DragTo(*table.DragPile, x, y) : false;
}

bool DragTo(TPile& pile, int16_t x, int16_t y) {
    if (pile.Dragged) {
        pile.ClickPending = false;
        RECT before{}, after{};
        pile.Dragged->ChainRect(before, true);
        FollowPointer(pile, x, y);
        pile.Dragged->ChainRect(after, true);
        pile.Table->Changed(before, after);
        FindDropTarget(pile, x, y);
        return true;
    }
    if (pile.ClickPending) {
        // A press that took no cards stops being a click once the pointer moves.
        pile.ClickPending = false;
        return true;
    }
    return false;
}

bool PointerUp(TTable& table, int16_t x, int16_t y) {
    if (!table.DragPile) return false;
    SetDropTarget(table, nullptr);
    const bool result = ReleaseAt(*table.DragPile, x, y);
    table.DragPile = nullptr;
    EndAction(table);
    return result;
}

void EndAction(TTable& table) {
    DAVAV_ASSERT_INTEGRITY(table);
    if (table.Changes == table.ChangesAtPress) return;
    table.ChangesAtPress = table.Changes;
    // A deal kept with the most moves a count holds stays at that count.
    if (table.Moves < INT32_MAX) ++table.Moves;
    if (!table.WonReported && GameWon(table)) {
        table.WonReported = true;
        if (table.Events) table.Events->Won();
    }
}

bool ReleaseAt(TPile& pile, int16_t x, int16_t y) {
    // A drop lands on the pile under the pointer, not under the chain.
    TPile* destination = pile.ClickPending ? nullptr : PileAt(pile.Table->Piles, x, y);
    return Release(pile, destination);
}

bool Release(TPile& pile, TPile* destination) {
    TTable& table = *pile.Table;
    bool handled = false;
    if (pile.ClickPending && !pile.ClickActions.empty()) {
        // The chain goes back onto this pile for the actions and is not held while they
        // run: drawn as held it would cover the cards the actions put on it, and seen as
        // held the conditions of the actions would walk it wherever the actions took it
        // rather than this pile as it is.
        TCard* grabbed = pile.Grabbed;
        pile.Grabbed = nullptr;
        if (pile.Dragged) {
            MoveChain(pile, pile.Dragged, &pile, false);
            pile.Dragged = nullptr;
            table.BeginUndoGroup(true);
        }
        if (RunClickActions(pile)) {
            handled = true;
        } else if (grabbed) {
            // The actions did nothing, so the clicked cards lie where they were; take them
            // again for the click-to-move.
            pile.Dragged = TakeChain(pile, grabbed, false);
            if (pile.Dragged) pile.Grabbed = grabbed;
        }
    }
    if (!handled && pile.Dragged) {
        pile.Grabbed = nullptr;
        bool moved = false;
        if (!pile.ClickPending) {
            if (destination) moved = MoveChain(*destination, pile.Dragged, &pile, true);
        } else {
            moved = TryDestinations(table, pile.Dragged, &pile);
        }
        if (!moved) MoveChain(pile, pile.Dragged, &pile, false);
        if (pile.Top && pile.Top->Code < 0) {
            table.RecordTake(&pile, pile.Top);
            pile.Top->Code = int16_t(-pile.Top->Code);
            table.RecordPut(&pile, pile.Top);
            RECT rect{};
            pile.Top->ChainRect(rect, true);
            table.Changed(rect, rect);
        }
    }
    pile.Dragged = nullptr;
    pile.Grabbed = nullptr;
    pile.ClickPending = false;
    return true;
}

bool HitBase(const TPile& pile, int16_t x, int16_t y) {
    if (pile.Flags & (Hidden | HideWhenEmpty)) return false;
    if (pile.Top) return false;
    return pile.X <= x && x < pile.X + pile.Width && pile.Y <= y && y < pile.Y + pile.Height;
}

TPressHit PressHit(TPile* pile, int16_t x, int16_t y) {
    for (TPile* p = pile; p; p = p->Next) {
        if (TCard* card = p->Top ? p->Top->HitCard(x, y) : nullptr) return {p, card};
        if (HitBase(*p, x, y)) return {p, nullptr};
    }
    return {};
}

namespace {

// The point a player aims at on a card or an empty base, then the points of a 5 x 5 grid
// over its rectangle, until found(x, y) holds there.
template <class Found>
bool FindPoint(const TPile& pile, const TCard* card, POINT& point, Found found) {
    RECT r{pile.X, pile.Y, int16_t(pile.X + pile.Width), int16_t(pile.Y + pile.Height)};
    POINT aim{int16_t(pile.X + pile.Width / 2), int16_t(pile.Y + pile.Height / 2)};
    if (card) {
        r = {card->X, card->Y, int16_t(card->X + card->Width), int16_t(card->Y + card->Height)};
        aim = VisiblePoint(card);
    }
    if (found(aim.x, aim.y)) {
        point = aim;
        return true;
    }
    constexpr int Grid = 5;
    for (int j = 0; j < Grid; ++j)
        for (int i = 0; i < Grid; ++i) {
            const auto x = int16_t(r.left + (r.right - r.left) * (2 * i + 1) / (2 * Grid));
            const auto y = int16_t(r.top + (r.bottom - r.top) * (2 * j + 1) / (2 * Grid));
            if (found(x, y)) {
                point = {x, y};
                return true;
            }
        }
    return false;
}

} // namespace

bool PressPoint(TTable& table, TPile& pile, TCard* card, POINT& point) {
    return FindPoint(pile, card, point, [&](int16_t x, int16_t y) {
        const TPressHit hit = PressHit(table.Piles, x, y);
        return hit.Pile == &pile && hit.Card == card;
    });
}

bool DropPoint(TTable& table, TPile& pile, POINT& point) {
    return FindPoint(pile, pile.Top, point,
                     [&](int16_t x, int16_t y) { return PileAt(table.Piles, x, y) == &pile; });
}

TPile* PileAt(TPile* pile, int16_t x, int16_t y) {
    for (TPile* p = pile; p; p = p->Next) {
        if (p->Flags & Hidden) continue;
        if ((p->Top && p->Top->HitCard(x, y)) || HitBase(*p, x, y)) return p;
    }
    return nullptr;
}

namespace {

// The start of a player action that does not come from the pointer: as PointerDown.
bool BeginAction(TTable& table) {
    if (!table.Piles || table.DragPile) return false;
    table.ActionMoves = 0;
    table.ChangesAtPress = table.Changes;
    table.BeginUndoGroup(true);
    return true;
}

bool OnPile(const TPile& pile, const TCard* card) {
    for (const TCard* c = pile.Top; c; c = c->Below)
        if (c == card) return true;
    return false;
}

// The end of such an action: as PointerUp after the release. True when it changed the
// table.
bool FinishAction(TTable& table, TPile& pile, TPile* destination) {
    const int32_t before = table.ChangesAtPress;
    Release(pile, destination);
    table.DragPile = nullptr;
    EndAction(table);
    return table.Changes != before;
}

} // namespace

bool DragCards(TPile& from, TCard* card, TPile& to) {
    TTable& table = *from.Table;
    if (!card || !OnPile(from, card) || !BeginAction(table)) return false;
    PressCard(from, card);
    // The pointer moved: the press is a drag now, not a click.
    from.ClickPending = false;
    return FinishAction(table, from, &to);
}

bool ClickPile(TPile& pile, TCard* card) {
    TTable& table = *pile.Table;
    if (card ? !OnPile(pile, card) : (pile.Top || (pile.Flags & (Hidden | HideWhenEmpty))))
        return false;
    if (!BeginAction(table)) return false;
    PressCard(pile, card);
    return FinishAction(table, pile, nullptr);
}

bool CancelPress(TTable& table) {
    TPile* pile = table.DragPile;
    if (!pile) return false;
    SetDropTarget(table, nullptr);
    // Not held any more, so the repaint of the put-back does not draw the chain as held.
    pile->Grabbed = nullptr;
    if (pile->Dragged) MoveChain(*pile, pile->Dragged, pile, false);
    pile->Dragged = nullptr;
    pile->ClickPending = false;
    table.DragPile = nullptr;
    return true;
}
