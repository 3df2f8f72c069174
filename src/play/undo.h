// TUndoRecord: one entry of the table's undo journal. The entries form a stack through
// Older, newest first, headed by TTable::UndoStack. An entry refers to piles and cards
// without owning them, so the journal is emptied before those are destroyed or dealt.
#pragma once
#include <cstdint>

class TPile;
class TCard;

struct TUndoRecord {
    explicit TUndoRecord(bool groupStart) : GroupStart(groupStart) {}
    virtual ~TUndoRecord() = default;
    TUndoRecord(const TUndoRecord&) = delete;
    TUndoRecord& operator=(const TUndoRecord&) = delete;

    TUndoRecord* Older = nullptr; // the next older entry
    TPile* Source = nullptr;      // where the chain was taken from; set by RecordTake
    TPile* Destination = nullptr; // where it was put; set by RecordPut (entry complete)
    TCard* Card = nullptr;        // the chain's bottom card
    int16_t FaceSign = 0;         // +1 face up when taken, -1 face down
    bool GroupStart = false;      // first entry of one player action
};
