// TTable: the state of the current game. Its members are the model's
// own operations (finding piles, loading a game, the deck and deal, layout, the card store,
// the undo journal's bookkeeping, positions); the operations of the rules, of play and of
// drawing are functions of those folders that take the table first.
#pragma once
#include "model/card.h"
#include "model/events.h"
#include "model/pile.h"
#include "model/position.h"
#include "util/random.h"

#include <cstdint>
#include <string>
#include <vector>

// The client size a game is laid out for when no window gives one (a window's own, before
// it has told its size).
constexpr int16_t FirstClientWidth = 640, FirstClientHeight = 480;

// The rule functions of a game set (rules/registry.h): the table carries a pointer to its
// set's registry for the rules and never looks into it.
class TRuleRegistry;

// Cards fitted to a window: the sizes tried, and the fanned cards a pile is given room for.
constexpr int16_t MinFitCardWidth = 24;
constexpr int16_t MaxFitCardWidth = 590;
constexpr int32_t FitFanCards = 8;

class TTable {
  public:
    TTable() = default;
    virtual ~TTable();
    TTable(const TTable&) = delete;
    TTable& operator=(const TTable&) = delete;

    // The first pile in the list with this letter (exact) and number (0: any); the head
    // of the list for the zero letter.
    TPile* FindPile(char letter, uint8_t number) const;

    // Puts a pile made for this table at the head of the pile list, which therefore runs
    // from the last key of the game section to the first; the table owns it from now on.
    void AddPile(TPile* pile);
    // The piles in the order of their keys in the game section: the pile list backwards.
    const std::vector<TPile*>& KeyOrder() const { return KeyOrder_; }

    // Game loading (model/game.cpp): the piles measured against the client size.
    bool LoadGame(const std::string& file, const char* section,
                  int16_t clientWidth = FirstClientWidth, int16_t clientHeight = FirstClientHeight);

    // Deck and deal (model/deal.cpp).
    bool ShuffleDeck();
    bool DealGame();
    int16_t DrawFromDeck();
    int16_t TakeFromDeck(int16_t code);

    // Layout (model/layout.cpp).
    void GridToPixels(int16_t& x, int16_t& y) const;
    void CardSize(int16_t& width, int16_t& height) const {
        width = CardWidth;
        height = CardHeight;
    }
    // The card size and the grid unit that goes with it (the size plus a tenth). The one
    // place that sets them; the piles are not laid out again here.
    void SetCardSize(int16_t width, int16_t height);
    // Lays out, measures for the client size and arranges every pile; false without piles,
    // else the result of the arrange.
    bool Resize(int16_t clientWidth, int16_t clientHeight);
    // The space the piles take at the current card size: their card places, and room for
    // FitFanCards fanned cards (or all of a pile's, when it has more) right and down.
    void Extent(int32_t& width, int32_t& height) const;
    // Chooses the largest card size, of the given proportions and between MinFitCardWidth
    // and MaxFitCardWidth wide, at which the piles' extent fits the client size; lays the
    // piles out at it, centred across the width (OriginX), and returns the card width.
    // The caller gives the pictures of that size. Without piles nothing changes.
    int16_t FitCardSize(int16_t clientWidth, int16_t clientHeight, int16_t aspectWidth,
                        int16_t aspectHeight);

    // The card store: a new card of the deal at (x, y); nullptr for code 0 or when the
    // store is full. Cards go back to the store all at once, when the piles are dealt
    // anew or a game is loaded.
    TCard* NewCard(int16_t code, int16_t x, int16_t y);

    // Shuffles the deck as deal n: the dice seeded with n, then ShuffleDeck. Always true.
    bool ShuffleDeal(int32_t n);

    // The undo journal's bookkeeping (model/journal.cpp); Undo itself is play's. The
    // journal keeps at most MaxJournalEntries entries: when a player action begins past
    // that, its oldest actions are dropped whole.
    bool PopUndo();
    void ClearUndo();
    bool BeginUndoGroup(bool groupStart);
    bool RecordTake(TPile* pile, TCard* card);
    bool RecordPut(TPile* pile, TCard* card);
    bool RecordTurn(TPile* pile);
    bool RecordShuffle(TPile* pile);

    // Positions (model/table.cpp): every card's place, face and links, every pile's
    // state, the deck, the random source and the journal, saved and put back exactly.
    // Restore refuses (false), changing nothing, a position of another game: one saved
    // from a table whose game has another name or another number of piles.
    void SavePosition(TPosition& position, bool withJournal = true) const;
    bool RestorePosition(const TPosition& position);

    // The event sink's calls; nothing happens without a sink.
    void Changed(const RECT& a, const RECT& b) {
        if (Events) Events->RectsChanged(a, b);
    }
    void ShowText(const std::string& caption, const std::string& text) {
        if (Events) Events->ShowText(caption, text);
    }

    std::string GameName; // the section of the current game
    std::string WinRule;  // its WIN key: what a won position is (rules/win.h)
    int16_t CardWidth = 0, CardHeight = 0;
    int16_t UnitX = 0, UnitY = 0;
    // Added to every pile's x: 0, but for cards fitted to the window, which are centred.
    int16_t OriginX = 0;
    uint8_t Deck[MaxDeckSlots + 1] = {}; // index 1..208
    int16_t DeckSize = 0;
    int16_t DeckLeft = 0;
    TPile* Piles = nullptr;
    // A player action is under way: a pile took a press that has not ended (or an action
    // named by its piles is being made, play/pointer.h). The automatic actions it sets off
    // share one move budget, and no search starts from the table meanwhile.
    bool ActionUnderWay = false;
    std::vector<TUndoRecord> Journal; // oldest first
    bool Undoing = false;
    // The actions taken back since the last new action, newest last (play/undo.h).
    std::vector<TRedoStep> RedoSteps;
    // Bookkeeping of the automatic actions (play/move.h holds the bounds): how deeply
    // RunActions is nested now, and how many moves the actions of the current player
    // action (or outermost run) have made.
    int16_t ActionDepth = 0;
    int32_t ActionMoves = 0;
    // The dice of this table: every shuffle of the deck and of a pile draws from them.
    util::TRandom Random;
    // Where the engine's side effects go; none for a silent table.
    TTableEvents* Events = nullptr;
    // The rule functions of the game set this table plays, owned by whoever loaded the set;
    // none: every call of a rule function is false.
    const TRuleRegistry* Functions = nullptr;

    // The card store of the current deal: Cards[0 .. CardsUsed - 1] are in play.
    // It starts on a cache line, whatever comes before it: the rules and moves walk its
    // cards all the time.
    alignas(64) TCard Cards[MaxDeckSlots];
    int16_t CardsUsed = 0;
    // The pile list as a vector, kept by RestorePosition to find piles by number.
    std::vector<TPile*> PileOrder;

    // The record of the current deal (from DealGame on): the number it was shuffled from
    // (0 for a deck shuffled on from earlier dice), the player actions that changed the
    // table, whether undo or another help was used, and whether its win was reported.
    int32_t DealNumber = 0;
    int32_t Moves = 0;
    bool Assisted = false;
    bool WonReported = false;
    // Counts every change of the table that is journaled (a completed move, a turn-over, a
    // shuffle action); a player action compares it before and after.
    int32_t Changes = 0;
    int32_t ChangesAtPress = 0;

  private:
    std::vector<TPile*> KeyOrder_; // every pile of the list, the last one first
};
