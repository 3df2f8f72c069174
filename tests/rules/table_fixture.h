// A small table for rule tests: piles built from keys and texts as a game section builds
// them, filled with cards written as rank and suit ("KS", "TH", "AD"; "-KS" face down).
#pragma once
#include "model/card.h"
#include "model/pile.h"
#include "model/table.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace rules_test {

// The card code of "KS", "TH", "-AD" ...; 0 for anything else.
int16_t Code(const std::string& card);

// The texts of a pile, each absent when nullptr.
struct TTexts {
    const char* Drop = nullptr;
    const char* Take = nullptr;
    const char* Move = nullptr;
    const char* Click = nullptr;
};

class TTestTable {
  public:
    TTestTable() = default;
    ~TTestTable();
    TTestTable(const TTestTable&) = delete;
    TTestTable& operator=(const TTestTable&) = delete;

    // A pile put in front of the pile list, as for a later key of a section, holding the
    // cards from the bottom to the top.
    TPile* AddPile(const char* key, std::initializer_list<const char*> cards,
                   const TTexts& texts = {});
    // A chain belonging to no pile, from its bottom card (returned) to its top; destroyed
    // with the table.
    TCard* Chain(std::initializer_list<const char*> cards);

    TTable Table;

  private:
    std::vector<TCard*> chains_; // top cards
};

} // namespace rules_test
