// The undo journal's entries. The journal itself is the table's (model/table.h), its
// bookkeeping model/journal.cpp, and Undo play's (play/undo.h).
#pragma once
#include "model/card.h"
#include "model/pile.h"
#include "util/random.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The journal keeps at most this many entries (TTable::BeginUndoGroup).
constexpr size_t MaxJournalEntries = 100000;

// One entry of the undo journal: a chain taken from Source (its bottom card Card, with the
// face FaceSign it had there) and put on Destination; or, with Turn, one turn-over of the
// stock Source (Destination the same pile, no card), which undoing gives back; or, with
// Shuffle, a shuffle of the pile Source (Destination the same pile, no card), which
// undoing puts back in Order with the Dice as they were. The entries refer to piles and
// cards without owning them; cards keep their identity for a whole deal, piles for a game.
struct TUndoRecord {
    TPile* Source = nullptr;      // set by RecordTake
    TPile* Destination = nullptr; // set by RecordPut: the entry is complete
    TCard* Card = nullptr;        // the chain's bottom card
    int16_t FaceSign = 0;         // +1 face up when taken, -1 face down
    bool GroupStart = false;      // first entry of one player action
    bool Turn = false;            // set by RecordTurn
    bool Shuffle = false;         // set by RecordShuffle, with the two below
    // The pile's cards before the shuffle, top card first, by their place in the table's
    // card store: a byte each, so that many shuffles of many cards take little room.
    std::vector<uint8_t> Order{};
    util::TRandom Dice{}; // the table's dice before the shuffle
};
static_assert(MaxDeckSlots <= 256, "a shuffle entry holds card numbers as bytes");
