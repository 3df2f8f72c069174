// The undo journal: every move between piles notes where its chain came from and where it
// went; the moves of one player action form a group that Undo takes back as a whole.
#include "play/undo.h"

#include "model/pile.h"
#include "model/table.h"

// Removes and destroys the newest entry; false when the journal is empty.
bool TTable::PopUndo() {
    TUndoRecord* newest = UndoStack;
    if (!newest) return false;
    UndoStack = newest->Older;
    delete newest;
    return true;
}

// Opens a new, empty entry, first discarding an incomplete newest one. Refuses while Undo
// replays moves.
bool TTable::BeginUndoGroup(bool groupStart) {
    if (Undoing) return false;
    while (UndoStack && !UndoStack->Destination) PopUndo();
    auto* entry = new TUndoRecord(groupStart);
    entry->Older = UndoStack;
    UndoStack = entry;
    return true;
}

// Notes that the chain from card upward is being taken from pile. A take whose chain never
// reached a pile leaves an incomplete entry that the next take fills afresh.
bool TTable::RecordTake(TPile* pile, TCard* card) {
    if (Undoing || !pile || !card) return false;
    if (!UndoStack || UndoStack->Destination) BeginUndoGroup(false);
    TUndoRecord* entry = UndoStack;
    entry->Source = pile;
    entry->Card = card;
    entry->FaceSign = card->Code > 0 ? 1 : -1;
    return true;
}

// Completes the newest entry with the pile the chain went to; card is the chain's topmost
// card. A chain put back on its own pile with the face it had changed nothing, and its
// entry (with any group-start mark) is dropped.
bool TTable::RecordPut(TPile* pile, TCard* card) {
    if (Undoing || !pile || !UndoStack) return false;
    TUndoRecord* entry = UndoStack;
    if (!entry->Source || entry->Destination) return false;
    int16_t sign = (card && card->Code > 0) ? 1 : -1;
    if (pile == entry->Source && sign == entry->FaceSign) {
        PopUndo();
        return false;
    }
    entry->Destination = pile;
    return true;
}

// Takes back the newest group of complete entries, newest first: each chain goes back to
// the pile it came from with the face its bottom card had when it was taken. Nothing of
// the replay is journaled and no automatic action runs. False when there is nothing to
// take back.
bool TTable::Undo() {
    while (UndoStack && !UndoStack->Destination) PopUndo();
    if (!UndoStack) return false;
    Undoing = true;
    bool groupStart = false;
    do {
        TUndoRecord* entry = UndoStack;
        TPile* from = entry->Destination;
        TPile* to = entry->Source;
        // Entries are undone newest first, so the entry's card lies on its destination
        // with exactly the cards that its move put there above it. Should it not (the
        // journal was not emptied when it had to be), the entry is dropped untouched.
        TCard* chain = (from && to) ? from->TakeChain(entry->Card, false) : nullptr;
        if (chain) {
            chain->SetFace(entry->FaceSign);
            if (!to->MoveChain(chain, from, false)) from->MoveChain(chain, from, false);
        }
        groupStart = entry->GroupStart;
        PopUndo();
    } while (!groupStart && UndoStack);
    Undoing = false;
    return true;
}
