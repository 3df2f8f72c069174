// The undo journal's bookkeeping: every move between piles notes where its chain came from
// and where it went; the moves of one player action form a group that Undo (play/undo.cpp)
// takes back as a whole.
#include "model/position.h"
#include "model/table.h"

// Removes the newest entry; false when the journal is empty.
bool TTable::PopUndo() {
    if (Journal.empty()) return false;
    Journal.pop_back();
    return true;
}

// Empties the journal: after a deal or a game load nothing before them can be taken back.
void TTable::ClearUndo() {
    Journal.clear();
    RedoSteps.clear();
}

// Opens a new, empty entry, first discarding an incomplete newest one. Refuses while Undo
// replays moves.
bool TTable::BeginUndoGroup(bool groupStart) {
    if (Undoing) return false;
    while (!Journal.empty() && !Journal.back().Destination) Journal.pop_back();
    if (groupStart && Journal.size() >= MaxJournalEntries) {
        // Past the bound the oldest actions go whole: up to the first group start that
        // leaves no more than the bound, so the rest still undo as the actions they were.
        size_t cut = Journal.size() - MaxJournalEntries + 1;
        while (cut < Journal.size() && !Journal[cut].GroupStart) ++cut;
        Journal.erase(Journal.begin(), Journal.begin() + std::ptrdiff_t(cut));
    }
    TUndoRecord entry;
    entry.GroupStart = groupStart;
    Journal.push_back(entry);
    return true;
}

// Notes that the chain from card upward is being taken from pile. A take whose chain never
// reached a pile leaves an incomplete entry that the next take fills afresh.
bool TTable::RecordTake(TPile* pile, TCard* card) {
    if (Undoing || !pile || !card) return false;
    if (Journal.empty() || Journal.back().Destination) BeginUndoGroup(false);
    TUndoRecord& entry = Journal.back();
    entry.Source = pile;
    entry.Card = card;
    entry.FaceSign = card->Code > 0 ? 1 : -1;
    return true;
}

// Completes the newest entry with the pile the chain went to; card is the chain's topmost
// card. A chain put back on its own pile with the face it had changed nothing, and its
// entry (with any group-start mark) is dropped.
bool TTable::RecordPut(TPile* pile, TCard* card) {
    if (Undoing || !pile || Journal.empty()) return false;
    TUndoRecord& entry = Journal.back();
    if (!entry.Source || entry.Destination) return false;
    const int16_t sign = (card && card->Code > 0) ? 1 : -1;
    if (pile == entry.Source && sign == entry.FaceSign) {
        Journal.pop_back();
        return false;
    }
    entry.Destination = pile;
    // A new move: what was taken back can no longer be given back.
    RedoSteps.clear();
    ++Changes;
    return true;
}

// Notes one turn-over of pile (its Turns already counted), made by the moves journaled
// just before it. Like a take, it fills an incomplete newest entry, so that it keeps the
// mark of a player action that has journaled nothing else yet.
bool TTable::RecordTurn(TPile* pile) {
    if (Undoing || !pile) return false;
    if (Journal.empty() || Journal.back().Destination) BeginUndoGroup(false);
    TUndoRecord& entry = Journal.back();
    entry.Source = entry.Destination = pile;
    entry.Card = nullptr;
    entry.FaceSign = 0;
    entry.Turn = true;
    RedoSteps.clear();
    ++Changes;
    return true;
}

// Notes that pile is about to be shuffled: its cards in their order and the table's dice,
// which undoing puts back. Like a turn, it fills an incomplete newest entry.
bool TTable::RecordShuffle(TPile* pile) {
    if (Undoing || !pile) return false;
    if (Journal.empty() || Journal.back().Destination) BeginUndoGroup(false);
    TUndoRecord& entry = Journal.back();
    entry.Source = entry.Destination = pile;
    entry.Card = nullptr;
    entry.FaceSign = 0;
    entry.Shuffle = true;
    entry.Order.clear();
    for (const TCard* c = pile->Top; c; c = c->Below) entry.Order.push_back(uint8_t(c - Cards));
    entry.Dice = Random;
    RedoSteps.clear();
    return true;
}
