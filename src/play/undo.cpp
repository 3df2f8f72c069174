#include "play/undo.h"

#include "model/integrity.h"
#include "model/position.h"
#include "model/table.h"
#include "play/move.h"

#include <algorithm>
#include <cstdint>

namespace {

// Puts a shuffled pile back in the order its shuffle entry noted, with the dice as they
// were. The pile must hold exactly the noted cards (entries are undone newest first, so it
// does); otherwise nothing changes and false comes back.
bool Unshuffle(TTable& table, const TUndoRecord& entry) {
    TPile* pile = entry.Source;
    if (!pile) return false;
    std::vector<TCard*> order, now;
    for (uint8_t number : entry.Order) {
        if (number >= table.CardsUsed) return false;
        order.push_back(&table.Cards[number]);
    }
    for (TCard* c = pile->Top; c; c = c->Below) now.push_back(c);
    std::vector<TCard*> noted = order;
    std::sort(now.begin(), now.end());
    std::sort(noted.begin(), noted.end());
    if (now != noted) return false;
    RECT before{};
    if (pile->Top) pile->Top->ChainRect(before, true);
    const size_t n = order.size();
    for (size_t i = 0; i < n; ++i) {
        order[i]->Above = i > 0 ? order[i - 1] : nullptr;
        order[i]->Below = i + 1 < n ? order[i + 1] : nullptr;
    }
    pile->Top = n > 0 ? order[0] : nullptr;
    pile->Relay();
    table.Random = entry.Dice;
    RECT after{};
    if (pile->Top) pile->Top->ChainRect(after, true);
    table.Changed(before, after);
    return true;
}

} // namespace

bool Undo(TTable& table) {
    std::vector<TUndoRecord>& journal = table.Journal;
    while (!journal.empty() && !journal.back().Destination) journal.pop_back();
    if (journal.empty()) return false;
    // The position the action left, for Redo; the entries taken back are added below.
    TRedoStep step;
    table.SavePosition(step.After, false);
    table.Undoing = true;
    bool groupStart = false;
    do {
        const TUndoRecord entry = journal.back();
        journal.pop_back();
        step.Group.push_back(entry);
        TPile* from = entry.Destination;
        TPile* to = entry.Source;
        if (entry.Turn) {
            // The stock's turn-over is given back; its cards come back by the moves
            // journaled before it, which are undone next.
            if (to && to->Turns > 0) --to->Turns;
            groupStart = entry.GroupStart;
            continue;
        }
        if (entry.Shuffle) {
            // The cards the shuffle found come back in their order; the moves journaled
            // before it then find their chains as they left them.
            Unshuffle(table, entry);
            groupStart = entry.GroupStart;
            continue;
        }
        // Entries are undone newest first, so the entry's card lies on its destination
        // with exactly the cards that its move put there above it. Should it not (the
        // journal was not emptied when it had to be), the entry is dropped untouched.
        TCard* chain = (from && to) ? TakeChain(*from, entry.Card, false) : nullptr;
        if (chain) {
            chain->SetFace(entry.FaceSign);
            if (!MoveChain(*to, chain, from, false)) MoveChain(*from, chain, from, false);
        }
        groupStart = entry.GroupStart;
    } while (!groupStart && !journal.empty());
    table.Undoing = false;
    std::reverse(step.Group.begin(), step.Group.end());
    if (table.RedoSteps.size() >= MaxRedoSteps) table.RedoSteps.erase(table.RedoSteps.begin());
    table.RedoSteps.push_back(std::move(step));
    table.Assisted = true;
    DAVAV_ASSERT_INTEGRITY(table);
    return true;
}

bool Redo(TTable& table) {
    if (table.RedoSteps.empty()) return false;
    TRedoStep step = std::move(table.RedoSteps.back());
    table.RedoSteps.pop_back();
    std::vector<TUndoRecord> journal = std::move(table.Journal);
    // The deal's record goes on: the help that undo was stays counted, as do the moves.
    const bool assisted = table.Assisted;
    const int32_t moves = table.Moves;
    if (!table.RestorePosition(step.After)) {
        table.Journal = std::move(journal);
        return false;
    }
    table.Assisted = assisted;
    table.Moves = moves;
    // An empty entry that a press left goes first: only the newest entry may be incomplete.
    while (!journal.empty() && !journal.back().Destination) journal.pop_back();
    journal.insert(journal.end(), step.Group.begin(), step.Group.end());
    table.Journal = std::move(journal);
    // Every card lies where the action left it: show the whole table again (the sink shows
    // what of it lies in its window).
    const RECT all{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};
    table.Changed(all, all);
    DAVAV_ASSERT_INTEGRITY(table);
    return true;
}
