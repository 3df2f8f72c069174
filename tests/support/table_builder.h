// The one way tests build a table: pile lines as a game section gives them ("T1=0D10,,
// !:XK|XX:or.,:XX!"), in key order, with classic cards (71 x 96) on a 640 x 480 table,
// laid out and measured as a loaded game is. Cards are written as the scenario runner
// dumps them, rank then suit, "-" for face down: "AH -5D TS".
#pragma once
#include "model/notation.h"
#include "model/table.h"

#include <string>
#include <vector>

namespace testing_support {

class TTestTable {
  public:
    // A deck of decks packs. Without lines the table has no piles, ready for LoadGame.
    explicit TTestTable(const std::vector<std::string>& lines = {}, int decks = 1);
    TTestTable(const TTestTable&) = delete;
    TTestTable& operator=(const TTestTable&) = delete;

    // The pile of a name as the notation writes it ("T1"; of two alike, the later key's);
    // fails the test when there is none.
    TPile* P(const std::string& name);
    // Lays cards ("AH -5D", bottom first) on a pile as a deal would, then arranges it;
    // returns the pile. Fails the test for a text that is no card or a full pile.
    TPile* Lay(const std::string& pile, const std::string& cards);
    // A chain of new cards ("8H 7S", bottom first) that belongs to no pile, at (0, 0): its
    // bottom card, nullptr for no cards.
    TCard* Chain(const std::string& cards);
    // A pile's cards from the bottom up ("" when empty), and the runner's dump of them all.
    std::string Cards(const std::string& pile);
    std::string Dump() const { return DumpPiles(T); }

    TTable T;
};

// The model's integrity check (model/integrity.h): each fault it finds fails the test.
void ExpectConsistent(const TTable& table);

} // namespace testing_support
