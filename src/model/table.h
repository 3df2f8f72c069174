// TTable: the state of the current game and the card pictures. The main window holds one
// for the whole run. Its operations are declared here; each body lives in the folder of
// its subsystem (model, play, draw).
#pragma once
#include "model/card.h"
#include "model/pile.h"
#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/types.h"

#include <cstdint>
#include <string>

class TWnd;
using HWND = TWnd*;
struct TUndoRecord;

constexpr int MaxDeckSlots = 208;
constexpr int16_t FirstBackCell = 65;

class TTable {
  public:
    TTable();
    virtual ~TTable();
    TTable(const TTable&) = delete;
    TTable& operator=(const TTable&) = delete;

    // The first pile in the list with this letter (exact) and number (0: any); the head
    // of the list for the zero letter.
    TPile* FindPile(char letter, uint8_t number);

    // Game loading (model/game.cpp).
    bool LoadGame(const std::string& file, const char* section);

    // Deck and deal (model/deal.cpp).
    bool ShuffleDeck();
    bool DealGame();
    int16_t DrawFromDeck();
    int16_t TakeFromDeck(int16_t code);

    // Layout (model/layout.cpp).
    void GridToPixels(int16_t& x, int16_t& y);
    void CardSize(int16_t& width, int16_t& height) const {
        width = CardWidth;
        height = CardHeight;
    }
    bool Resize(int16_t clientWidth, int16_t clientHeight);

    // Moves (play/move.cpp).
    bool TryDestinations(TCard* chain, TPile* source);

    // Undo journal (play/undo.cpp).
    bool PopUndo();
    bool BeginUndoGroup(bool groupStart);
    bool RecordTake(TPile* pile, TCard* card);
    bool RecordPut(TPile* pile, TCard* card);
    bool Undo();

    // Pointer and keyboard play (play/pointer.cpp, play/keyboard.cpp).
    bool PointerDown(int16_t x, int16_t y);
    bool PointerMove(int16_t x, int16_t y);
    bool PointerUp(int16_t x, int16_t y);
    bool MovePointerByKey(uint16_t key, POINT& point);
    // Ends a press in progress as a refused drop does: the held chain goes back onto its
    // pile. False when no press was in progress. Called before any command that would
    // otherwise destroy or move the cards that the press refers to.
    bool CancelPress();

    // Pile instructions (play/pilehelp.cpp).
    bool ShowPileHelp(const std::string& file, int16_t x, int16_t y);

    // Painting and card sets (draw/).
    void PaintTable(HDC dc, const RECT& rect);
    void RepaintRects(const RECT& a, const RECT& b);
    bool LoadCardSet(const char* name);

    HMODULE CardLibrary = 0;
    HBITMAP Strip = nullptr;
    HBITMAP Faces[53] = {}; // index 1..52
    HBITMAP BlankPicture = nullptr;
    HBITMAP BackPicture = nullptr;
    char* GameName = nullptr;
    int16_t CardWidth = 0, CardHeight = 0;
    int16_t ClientWidth = 640, ClientHeight = 480;
    int16_t UnitX = 0, UnitY = 0;
    uint8_t Deck[MaxDeckSlots + 1] = {}; // index 1..208
    int16_t DeckSize = 0;
    int16_t DeckLeft = 0;
    int16_t BackIndex = FirstBackCell;
    TPile* Piles = nullptr;
    TPile* DragPile = nullptr;
    TUndoRecord* UndoStack = nullptr;
    bool Undoing = false;

    // Bookkeeping of the automatic actions (rules/actions.h holds the bounds): how deeply
    // RunActions is nested now, and how many moves the actions of the current player
    // action (or outermost run) have made.
    int16_t ActionDepth = 0;
    int32_t ActionMoves = 0;

    // The window the table is shown in: its client surface is what RepaintRects draws
    // into and it owns the instruction boxes. None for a table without a window.
    HWND Window = nullptr;
};

// A private heap copy of a text (nullptr for nullptr), freed with FreeText.
char* CopyText(const char* text);
void FreeText(char*& text);
