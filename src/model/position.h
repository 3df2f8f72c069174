// A saved position of a table: enough to put the table back exactly as it was, cheaply, so
// that a search can try a move and come back (also past a shuffle action, whose dice are
// part of the position). Cards and piles are held by their numbers (a card's place in the
// card store, a pile's place in the pile list), so a position can also be put on another
// table that loaded the same game: a search works on a table of its own.
#pragma once
#include "model/card.h"
#include "model/journal.h"
#include "model/pile.h"
#include "util/random.h"

#include <string>
#include <vector>

struct TPosition {
    // Which game the position belongs to.
    std::string GameName;
    size_t PileCount = 0;

    // A card of the store: its links as card numbers (-1 none) and its face and place.
    struct TCardState {
        int16_t Below = -1, Above = -1;
        int16_t Code = 0, X = 0, Y = 0, Width = 0, Height = 0;
    };
    // A pile's state, with its card references as card numbers.
    struct TPileSaved {
        TPileState State;
        int16_t Top = -1, Dragged = -1;
    };
    // A journal entry with piles and cards by number.
    struct TRecordSaved {
        int16_t Source = -1, Destination = -1, Card = -1;
        int16_t FaceSign = 0;
        bool GroupStart = false;
        bool Turn = false;
        bool Shuffle = false;
        std::vector<int16_t> Order{}; // a shuffle's cards before it, top first
        util::TRandom Dice{};         // and the dice before it
    };

    std::vector<TCardState> Cards;
    std::vector<TPileSaved> Piles; // in the order of the pile list
    uint8_t Deck[MaxDeckSlots + 1] = {};
    int16_t DeckSize = 0, DeckLeft = 0;
    util::TRandom Random;
    std::vector<TRecordSaved> Journal;
    bool ActionUnderWay = false;
    bool Undoing = false;
    int16_t ActionDepth = 0;
    int32_t ActionMoves = 0;
    // The deal's record (TTable::DealNumber and what follows it).
    int32_t DealNumber = 0, Moves = 0, Changes = 0, ChangesAtPress = 0;
    bool Assisted = false, WonReported = false;
};

// One action taken back: the position after it (without the journal) and the journal's
// entries that the undo removed, so that a redo gives back exactly what the action left,
// automatic actions and shuffles included.
struct TRedoStep {
    TPosition After;
    std::vector<TUndoRecord> Group;
};
