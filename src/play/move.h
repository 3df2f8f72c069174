// Moving cards between piles. Every move of play goes through these operations: the take
// detaches a chain, the put attaches one, and MoveChain makes the complete move (put,
// arrange, the changed rectangles, undo record, automatic actions). The automatic actions
// are carried out here, step by step as the rules read them (rules/actions.h).
#pragma once
#include "model/pile.h"

#include <cstdint>

class TTable;

// Bounds on automatic actions. Action texts of different piles can set each other off
// without end (a pushes to b, b pushes back to a). These limits stop such a definition:
// past either of them no further action runs, while every move already begun completes,
// so the table stays consistent and the player's action stays undoable.

// How deeply RunActions may nest: the actions of a move made by an action made by ... .
constexpr int16_t MaxActionDepth = 64;

// How many card moves the automatic actions of one player action (one press and release)
// may make in all. Outside a press (a tool driving the table) the budget is that of each
// outermost run of an action text.
constexpr int32_t MaxActionMoves = 20000;

// Detaches the chain from card up to the top of pile and returns its topmost card. With
// check, the pile's TakeRule must allow it. Refuses (nullptr, nothing changed) for no
// card, a card that does not lie on the pile, or a rule that does not hold. The take is
// journaled before anything is detached, so the entry notes the card's face on the pile.
TCard* TakeChain(TPile& pile, TCard* card, bool check);

// Attaches a detached chain (named by any of its cards) on top of pile and returns the new
// Top. Refuses (nullptr) for no chain, a chain that would take the pile beyond MaxCards
// (checked also without check), or, with check, a DropRule that does not hold.
TCard* PutChain(TPile& pile, TCard* chain, TPile* source, bool check);

// Whether pile would take a drop of the detached chain from source, as MoveChain with
// check decides: the pile's own chain is not held, it has room, and its DropRule holds.
bool DropAccepted(const TPile& pile, const TCard* chain, const TPile* source);

// The complete move of a detached chain onto destination from source (or none): put,
// arrange, the changed rectangles, journal, and then the MoveActions of both piles unless
// undo is replaying or the chain went back to its own pile. False when the put was refused
// (the chain then stays detached; the caller puts it back) or, with check, while the
// destination's own chain is held by the player.
bool MoveChain(TPile& destination, TCard* chain, TPile* source, bool check);

// Moves up to count cards one at a time from the top of source onto destination, each
// turned by sign, each as a full move without rule checks; a card the destination refuses
// goes back. False exactly when source was empty or count was below 1. Inside automatic
// actions every card counts toward MaxActionMoves, and the moves stop there.
bool MoveCards(TPile& source, TPile& destination, int16_t count, int16_t sign);

// Runs the first alternative of an action text of owner that does something (or that
// matches without ":"), with other as the pile a move came from: its pulls and pushes are
// MoveCards, its turns ("^") moves of one card onto its own pile, its shuffles
// ShufflePile, each followed by the changed rectangles, and a shuffle empties the
// journal. True when it did; false for an absent text, and for a run refused by the
// nesting or move bounds.
bool RunActions(TPile& owner, const char* text, TPile* other);

// Runs the owner's ClickActions as RunActions does, with its turn-overs counted: an
// alternative whose pile pattern is "!" alone turns the pile over when it does something.
// With option R (TurnLimit), each such turn is counted in Turns and journaled, and once
// TurnLimit turns are used those alternatives are passed over as if they did not match.
bool RunClickActions(TPile& owner);

// Shuffles the pile's cards in place with the table's dice (faces and count stay) and lays
// them out again. Always true.
bool ShufflePile(TPile& pile);

// Offers a detached chain, with the rule check, to every pile in the order of their keys
// in the game section (the pile list runs the other way); true when one took it.
bool TryDestinations(TTable& table, TCard* chain, TPile* source);
