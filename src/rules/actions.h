// Bounds on automatic actions. Action texts of different piles can set each other off
// without end (a pushes to b, b pushes back to a). These limits stop such a definition:
// past either of them no further action runs, while every move already begun completes,
// so the table stays consistent and the player's action stays undoable.
#pragma once
#include <cstdint>

// How deeply RunActions may nest: the actions of a move made by an action made by ... .
constexpr int16_t MaxActionDepth = 64;

// How many card moves the automatic actions of one player action (one press and release)
// may make in all. Outside a press (a tool driving the table) the budget is that of each
// outermost run of an action text.
constexpr int32_t MaxActionMoves = 20000;
