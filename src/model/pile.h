// TPile: one pile of the table, built from one pile key of a game section. Its members are
// the model's own operations (building, deal, layout); what the rules, play and drawing do
// with a pile are functions of those folders that take the pile first.
#pragma once
#include "model/card.h"

#include <cstdint>
#include <string>

class TTable;

constexpr uint32_t HideWhenEmpty = 1; // LayoutSpec option I
constexpr uint32_t Hidden = 2;        // LayoutSpec option U
constexpr int16_t DefaultMaxCards = 9999;
// LayoutSpec options R and V left out: the stock may be turned over without limit, and
// every card of the pile is fanned.
constexpr int32_t NoTurnLimit = -1;
constexpr int32_t FanEveryCard = -1;

// Everything of a pile that changes while a game is played or laid out: a position saves
// and restores it whole (model/position.h).
struct TPileState {
    TCard* Top = nullptr;
    int16_t X = 0, Y = 0;
    int16_t Width = 0, Height = 0;
    int16_t FanX = 0, FanY = 0;
    int16_t RoomX = 0, RoomY = 0;
    int16_t StepX = 0, StepY = 0;
    int16_t MaxCards = DefaultMaxCards;
    int16_t Count = 0;
    uint32_t Flags = 0;
    // Option V: how many of the top cards are fanned; the cards below them lie squared.
    int32_t FanCards = FanEveryCard;
    // Option R: how often the pile may be turned over in a deal (play/move.h), and
    // how often it has been since the deal.
    int32_t TurnLimit = NoTurnLimit;
    int32_t Turns = 0;
    TCard* Grabbed = nullptr;  // the card a press hit on this pile
    TCard* Dragged = nullptr;  // the topmost card of the chain held from this pile
    bool ClickPending = false; // a press began here and the pointer has not moved
};

class TPile : public TPileState {
  public:
    // The constructor of the definitions: nullptr when the key has no non-zero number
    // (modulo 256) or the value's first field is empty. The value is split in place.
    static TPile* Create(TTable* table, const char* key, char* value);
    // Destroys the rest of the pile list. The cards belong to the table's card store.
    virtual ~TPile();
    TPile(const TPile&) = delete;
    TPile& operator=(const TPile&) = delete;

    // The links of a chain, without rules or journal (model/pile.cpp). Attach puts a
    // detached chain (named by any of its cards) on top of this pile and returns the new
    // Top; nullptr, nothing changed, when the pile would hold more than MaxCards. Detach
    // takes the chain from card up to the Top off this pile and returns its topmost card;
    // nullptr when card does not lie on this pile.
    TCard* Attach(TCard* chain);
    TCard* Detach(TCard* card);

    // Deck and deal (model/deal.cpp): clears this pile and every pile after it, then deals
    // them in key order.
    bool DealPile();

    // Layout (model/layout.cpp): of this pile and every pile after it, except Arrange
    // without all.
    void Layout();
    void MeasureRoom(int16_t clientWidth, int16_t clientHeight);
    bool Arrange(bool all);
    // Puts every card of this pile at its place, however its cards lie now: for a chain
    // linked anew (Arrange passes over a pile whose top card lies in place).
    void Relay();

    TPile* Next = nullptr;
    TTable* Table = nullptr;
    // The pile's place in the pile list, as positions number piles; set when a position
    // is saved or restored.
    mutable int16_t Index = 0;
    char Letter = 0;
    uint8_t Number = 0;
    // The six texts of the pile's value; an empty field is held as an empty text, which
    // every reader treats as absent.
    std::string LayoutSpec, DealSpec, DropRule, TakeRule, MoveActions, ClickActions;

  private:
    explicit TPile(TTable* table) : Table(table) {}
};

// A pile text for the readers of the rule language: nullptr for an absent (empty) text.
inline const char* TextOrNull(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}
