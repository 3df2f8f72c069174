// TCard: one card, a node of a doubly linked chain. A chain is named by its topmost card;
// Below runs toward the bottom of the pile, Above toward its top.
#pragma once
#include "platform/gdi.h"
#include "platform/types.h"

#include <cstdint>

class TTable;

// Card code: 1..52 face up (suit index (code - 1) / 13: hearts, clubs, diamonds, spades;
// rank (code - 1) % 13 + 1, ace 1 .. king 13), the negated value face down, 0 no card.
inline int SuitIndex(int16_t code) { return ((code < 0 ? -code : code) - 1) / 13; }
inline int RankIndex(int16_t code) { return ((code < 0 ? -code : code) - 1) % 13; }

class TCard {
  public:
    // The constructor of the definitions: nullptr (nothing made) when code is 0 or there
    // is no table; otherwise a lone card placed at (x, y).
    static TCard* Create(TTable* table, int16_t code, int16_t x, int16_t y);
    // Destroys the card below it (and so the whole chain below), never a card above.
    virtual ~TCard();

    void Place(int16_t x, int16_t y);
    // sign 0: nothing; > 0: this card and every card below it face up; < 0: face down.
    TCard* SetFace(int16_t sign);
    // Makes rect cover this card and every card below it; first: start from this card.
    void ChainRect(RECT& rect, bool first);
    TCard* ChainBottom();
    // The first card from this one downward whose rectangle holds the point.
    TCard* HitCard(int16_t x, int16_t y);

    // Painting (draw): this card, and with fanned the cards below it first.
    void DrawCards(HDC dest, HDC pictures, const RECT& rect, bool fanned);

    TCard* Below = nullptr;
    TCard* Above = nullptr;
    TTable* Table = nullptr;
    int16_t Code = 0;
    int16_t X = 0, Y = 0;
    int16_t Width = 0, Height = 0;

  private:
    TCard(TTable* table, int16_t code) : Table(table), Code(code) {}
};
