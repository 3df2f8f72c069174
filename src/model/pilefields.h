// The readers of the two pile fields that are not rule texts: DealSpec (model/deal.cpp)
// and LayoutSpec (model/layout.cpp). The deal and the layout read with them; given notes,
// they also say where a text does not read as written (the checker asks so).
#pragma once
#include "model/notes.h"
#include "model/pile.h"

#include <cstdint>
#include <string>

// One item of a DealSpec: a named card, or a count of cards from the top of the deck.
struct TDealItem {
    int16_t Card = 0;          // the named card's face-up code 1..52; 0 for a count
    int16_t Sign = 1;          // -1: dealt face down
    int32_t Count = 1;         // cards from the top of the deck (1 for a named card)
    size_t Begin = 0, End = 0; // where it stands in the text
};

// Reads a DealSpec item by item, as the deal does.
class TDealReader {
  public:
    explicit TDealReader(const char* text, TTextNotes* notes = nullptr);
    // The next item; false when the deal has ended.
    bool Next(TDealItem& item);

  private:
    void Note(bool error, const char* from, const char* to, std::string reason);

    const char* Text;
    const char* P;
    TTextNotes* Notes;
    bool WarnedPassed = false; // one warning for the characters passed over
};

// What a LayoutSpec sets.
struct TLayoutSpec {
    int16_t X = 0, Y = 0; // tenths of a grid unit
    char Direction = '\0';
    bool SetsMaxCards = false;
    int16_t MaxCards = 0;
    uint32_t Flags = 0;
    int32_t TurnLimit = NoTurnLimit;
    int32_t FanCards = FanEveryCard;
};

// Reads a LayoutSpec (model/layout.cpp gives its grammar). With notes, also the options
// the layout skips, numbers of "M", "R" and "V" that do not read as written or are left
// out, and "R" and "V" where they can have no effect: "R" unless turnsOver (the pile's
// ClickActions can turn it over), "V" on a pile that does not fan.
TLayoutSpec ReadLayoutSpec(const char* text, TTextNotes* notes = nullptr, bool turnsOver = true);

// Whether cards fan in this direction of a LayoutSpec.
bool FansCards(char direction);
