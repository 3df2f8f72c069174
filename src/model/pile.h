// TPile: one pile of the table, built from one pile key of a game section. Its operations
// are declared here with the type; each body lives in the folder of its subsystem:
// model (building, layout, deal), rules (patterns, move rules, actions, marker),
// play (moves, pointer play), draw (painting).
#pragma once
#include "model/card.h"
#include "rules/readpos.h"

#include <cstdint>

class TTable;

constexpr uint32_t HideWhenEmpty = 1; // LayoutSpec option I
constexpr uint32_t Hidden = 2;        // LayoutSpec option U
constexpr int16_t DefaultMaxCards = 9999;

class TPile {
  public:
    // The constructor of the definitions: nullptr when the key has no non-zero number
    // (modulo 256) or the value's first field is empty. The value is split in place.
    static TPile* Create(TTable* table, const char* key, char* value);
    // Destroys its chain, then the rest of the pile list, then its texts.
    virtual ~TPile();
    TPile(const TPile&) = delete;
    TPile& operator=(const TPile&) = delete;

    // Deck and deal (model/deal.cpp).
    bool DealPile();

    // Layout (model/layout.cpp): of this pile and every pile after it, except Arrange
    // without all.
    void Layout();
    void MeasureRoom(int16_t clientWidth, int16_t clientHeight);
    bool Arrange(bool all);

    // Card patterns (rules/pattern.cpp).
    bool ReadPileRef(TReadPos& pos, char& letter, uint16_t& number, uint16_t& count,
                     int16_t& sign);
    TPile* ResolvePileRef(TReadPos& pos, uint16_t& count, int16_t& sign);
    bool MatchCard(TCard* previous, TCard* card, TReadPos& pos);
    bool MatchPosition(TCard* previous, TCard* card, TReadPos& pos);
    bool MatchChain(TCard* startPrevious, TCard* first, bool upward, TReadPos& pos);

    // Move rules (rules/moverule.cpp).
    bool CheckMoveRule(const char* rule, TPile* other, TCard* moving, TCard* reference);
    bool CheckConditions(TReadPos& pos, TCard* moving);
    bool CheckSources(TReadPos& pos, TPile* other, int16_t count);

    // Automatic actions (rules/actions.cpp).
    bool RunActions(const char* text, TPile* other);
    bool ShufflePile();

    // Empty-pile marker (rules/marker.cpp): 1..78.
    int16_t EmptyPileMarker();

    // Moves (play/move.cpp).
    TCard* TakeChain(TCard* card, bool check);
    TCard* PutChain(TCard* chain, TPile* source, bool check);
    bool MoveChain(TCard* chain, TPile* source, bool check);
    bool MoveCards(TPile* destination, int16_t count, int16_t sign);

    // Pointer play (play/pointer.cpp).
    bool PressAt(int16_t x, int16_t y);
    void FollowPointer(int16_t x, int16_t y);
    bool DragTo(int16_t x, int16_t y);
    bool ReleaseAt(int16_t x, int16_t y);
    bool HitBase(int16_t x, int16_t y);
    TPile* PileAt(int16_t x, int16_t y);

    // Painting (draw/paint.cpp).
    void DrawPile(HDC dest, HDC pictures, const RECT& rect);
    void DrawDragged(HDC dest, HDC pictures, const RECT& rect);

    TPile* Next = nullptr;
    TTable* Table = nullptr;
    char Letter = 0;
    uint8_t Number = 0;
    TCard* Top = nullptr;
    int16_t X = 0, Y = 0;
    int16_t Width = 0, Height = 0;
    int16_t FanX = 0, FanY = 0;
    int16_t RoomX = 0, RoomY = 0;
    int16_t StepX = 0, StepY = 0;
    int16_t MaxCards = DefaultMaxCards;
    int16_t Count = 0;
    uint32_t Flags = 0;
    char* LayoutSpec = nullptr;
    char* DealSpec = nullptr;
    char* DropRule = nullptr;
    char* TakeRule = nullptr;
    char* MoveActions = nullptr;
    char* ClickActions = nullptr;
    TCard* Grabbed = nullptr;
    TCard* Dragged = nullptr;
    bool ClickPending = false;

  private:
    explicit TPile(TTable* table) : Table(table) {}
};
