// A deal in progress kept as text, so that a game is never lost at exit: the position
// (every card's pile and face, the deck, the dice, the stocks' turn-overs) and the journal,
// so that undo still works after it is put back (turn-overs given back included), and the
// deal's record. The text is a list of keys and values, written where the caller keeps
// them (the player's data folder).
#pragma once
#include "model/journal.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TTable;

using TSavedValues = std::vector<std::pair<std::string, std::string>>;

// The keys and values of the table's deal. Cards are held by their place in the card
// store, piles by their place in the pile list. The journal is written as the table would
// keep it at its next action: at most MaxJournalEntries entries, its oldest actions left
// out whole past that, so that what is written is always read back.
TSavedValues SaveDeal(const TTable& table);

// Puts a saved deal back on the table, which must have the same game loaded and dealt
// (its piles, capacities and deck size are compared). read gives a key's value ("" when
// missing). False, with the table as it was and the reason in refusal (when given), when
// the values are not a deal of this game: another version, another game, a damaged or
// cut text, or a table that fails the model's integrity check (model/integrity.h: a card
// that is not the game's, a card on two piles, a deck that is no deck). A text is refused
// whole, never half read. The cards are laid out afresh for the table's card and window
// size.
bool LoadDeal(TTable& table, const std::function<std::string(const std::string& key)>& read,
              std::string* refusal = nullptr);

// The widest journal entry as written: two pile numbers (at most 5 digits), a card number
// (at most 3), a face ("-1"), two flags, and a blank after all but the last.
constexpr size_t MaxSavedEntryWidth = 5 + 5 + 3 + 2 + 1 + 1 + 6;
// The largest value SaveDeal writes, with room to spare: the journal of MaxJournalEntries
// entries. A longer value is no value SaveDeal wrote.
constexpr size_t MaxSavedValue = 4u << 20;
static_assert(MaxJournalEntries * MaxSavedEntryWidth <= MaxSavedValue);
