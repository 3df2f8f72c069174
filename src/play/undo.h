// Undo: takes back the newest player action as a whole. The journal itself and its
// bookkeeping belong to the table (model/table.h); undoing replays moves, which is play's.
#pragma once
#include <cstddef>

class TTable;

// Takes back the newest group of complete entries, newest first: each chain goes back to
// the pile it came from with the face its bottom card had when it was taken, each
// turn-over of a stock is given back, and each shuffled pile gets back the order it had,
// with the dice as they were before the shuffle. Nothing of the replay is journaled and
// no automatic action runs. False when there is nothing to take back. What it took back
// can be given back by Redo until the next new action; the deal counts as helped from
// then on.
bool Undo(TTable& table);

// Gives back the newest action taken back: the table as that action left it, automatic
// actions and shuffles included, and its entries in the journal. False when there is
// nothing to give back.
bool Redo(TTable& table);

// At most this many actions taken back are kept for Redo; the oldest go first.
constexpr size_t MaxRedoSteps = 1000;
