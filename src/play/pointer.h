// Pointer play: a press takes the chain under the pointer, a move drags it, the release
// drops it on the pile under the pointer; a press and release without a move is a click,
// which runs the pile's ClickActions or sends the clicked cards to the first pile that
// takes them. The mouse and the Space key both drive these operations.
//
// The press is play's state, held by whoever presses (the window, the scenario runner):
// the table knows only that a player action is under way (TTable::ActionUnderWay) and
// which chain a pile holds (TPile::Dragged), which are cards of the deal that the rules
// read.
#pragma once
#include "model/pile.h"

#include <cstdint>

class TTable;

// A press of the pointer (or of Space) in progress: the pile that took it, the card it
// hit while the chain from that card is held, whether it is still a click (the pointer
// has not moved since), and, while a chain is dragged, the pile under the pointer that
// would take it (the drop target, which the table shows framed) and the pile last looked
// at, so that moves over the same pile ask its DropRule once.
struct TPress {
    TPile* Pile = nullptr; // none while no press is in progress
    TCard* Grabbed = nullptr;
    bool ClickPending = false;
    const TPile* DropTarget = nullptr;
    const TPile* DropProbe = nullptr;
};

// Starts a press at (x, y): the pile under the point takes it. False, with nothing
// changed, when the table has no piles or a player action is already under way.
bool PointerDown(TTable& table, TPress& press, int16_t x, int16_t y);
// A pointer move during a press drags the held chain along; false when no press is in
// progress or the press has nothing more to do with moves.
bool PointerMove(TTable& table, TPress& press, int16_t x, int16_t y);
// Ends the press at (x, y), and with it the player action (EndAction); false when there
// was none.
bool PointerUp(TTable& table, TPress& press, int16_t x, int16_t y);
// The end of a player action, once its automatic actions have run: when it changed the
// table, it counts as one of the deal's moves, and a deal won by it is told to the
// table's sink (once a deal).
void EndAction(TTable& table);
// Whole player actions named by their piles rather than by points, as the search makes
// them: the drag of the chain from card (a card of from) released over to, and the click
// on a card of pile (none: on its empty base, which must show). Each is one undo group
// and ends as PointerUp ends an action. True when it changed the table; false, nothing
// changed, for a card not on the pile, a base that cannot be clicked or a player action
// under way.
bool DragCards(TPile& from, TCard* card, TPile& to);
bool ClickPile(TPile& pile, TCard* card);
// While a chain is dragged, the pile under the pointer that would take it is the press's
// DropTarget (none over no pile, over the chain's own pile or over one that refuses it),
// which the table shows framed DropFrame pixels wide; this is the rectangle the frame
// covers: the pile's cards, or its base when it has none, grown by the frame.
constexpr int DropFrame = 3;
RECT DropFrameRect(const TPile& pile);

// Ends a press in progress as a refused drop does: the held chain goes back onto its
// pile, without a turn-over. False when no press was in progress. Called before any
// command that would otherwise destroy or move the cards that the press refers to.
bool CancelPress(TTable& table, TPress& press);

// The press hit test from pile on through the list (the pile of the later key first):
// the first pile with a card under the point, or with its empty base there, owns the
// press (PressCard). False when no pile took the press.
bool PressAt(TPress& press, TPile& pile, int16_t x, int16_t y);
// The press on a pile at one of its cards (none: at its empty base): the pile owns the
// press, the table's player action is under way, and the chain from card up is taken if
// the TakeRule allows.
void PressCard(TPress& press, TPile& pile, TCard* card);
// Places the held chain so that the pointer lies at the horizontal middle of the grabbed
// card, a tenth of the card height below its top edge.
void FollowPointer(const TPress& press, int16_t x, int16_t y);
// A move of a press in progress (PointerMove once it knows there is one).
bool DragTo(TPress& press, int16_t x, int16_t y);
// The release on the press's pile: click actions, then the drop (or, for a click, the
// first pile in key order that takes the chain), then turning over a face-down card left
// on top. Always true.
bool ReleaseAt(TPress& press, int16_t x, int16_t y);
// The release with the drop's destination found (none for a click, or for a drop over no
// pile): what ReleaseAt does once it knows the pile under the pointer.
bool Release(TPress& press, TPile* destination);
// True when the pile shows its empty base at the point: it has no cards, is neither
// Hidden nor HideWhenEmpty, and the point lies in its base rectangle.
bool HitBase(const TPile& pile, int16_t x, int16_t y);
// The pile under the point from pile on through the list, by its cards or its empty base;
// Hidden piles are passed over. None when no pile lies there.
TPile* PileAt(TPile* pile, int16_t x, int16_t y);
// What a press at the point would take, as PressAt finds it from pile on through the list:
// the pile and its card under the point, or the pile and no card for its empty base; no
// pile when the press would find none. Nothing changes.
struct TPressHit {
    TPile* Pile = nullptr;
    TCard* Card = nullptr;
};
TPressHit PressHit(TPile* pile, int16_t x, int16_t y);
// Where a press reaches the card of the pile (none: its empty base): the point a player
// presses (VisiblePoint, or the middle of the base) when the press there finds that very
// card, else the first point of a grid over the card's (or base's) rectangle that does,
// for a card that another pile partly covers. False when no point of it can be pressed.
bool PressPoint(TTable& table, TPile& pile, TCard* card, POINT& point);
// Where a release lands on the pile: its top card's visible point (or its base's middle)
// when the pile under the pointer there is this one, else the first point of a grid over
// the top card (or the base) that is. False when the pointer can never drop on it.
bool DropPoint(TTable& table, TPile& pile, POINT& point);
