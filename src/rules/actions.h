// Automatic actions: the MoveActions run after a move and the ClickActions run by a click.
// An action text pulls cards from other piles, pushes cards to them or shuffles a pile.
// The card moves themselves are play's: the caller hands them in, so the rules never call
// up into play.
#pragma once
#include "model/pile.h"

#include <cstdint>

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

// Moves up to count cards one at a time from the top of source onto destination, each
// turned by sign (0 keeps the face), each a full move; false when nothing could be tried.
using TMoveCards = bool (*)(TPile& source, TPile& destination, int16_t count, int16_t sign);

// Runs the first alternative of text that does something (or that matches without ":"),
// with other as the pile a move came from; moveCards makes the pulls, the pushes and the
// turns in place ("^", a move of one card onto its own pile). True when it did; false for
// an absent text, and for a run refused by the nesting or move bounds.
bool RunActions(TPile& owner, const char* text, TPile* other, TMoveCards moveCards);

// Runs the owner's ClickActions as RunActions does, with its turn-overs counted: an
// alternative whose pile pattern is "!" alone turns the pile over when it does something.
// With option R (TurnLimit), each such turn is counted in Turns and journaled, and once
// TurnLimit turns are used those alternatives are passed over as if they did not match.
bool RunClickActions(TPile& owner, TMoveCards moveCards);

// Whether a ClickActions alternative that begins at text turns its pile over: its pile
// pattern is "!" alone.
bool IsTurnOver(const char* text);

// Whether the pile has used up the turns its option R allows.
bool TurnsUsedUp(const TPile& pile);

// Shuffles the pile's cards in place with the table's dice (faces and count stay) and lays
// them out again. Always true.
bool ShufflePile(TPile& pile);
