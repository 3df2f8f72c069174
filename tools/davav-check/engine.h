// The checker's door to the engine's game loading: which keys make piles, where piles lie
// and how far their cards fan, where the program finds a game, whether a card set gives
// pictures. The checker asks the engine here, so that the two never disagree; the texts
// themselves it has read by the engine's own readers in their explain mode (rules/
// explain.h, model/pilefields.h), against the table the game was loaded into.
#pragma once
#include <memory>
#include <string>
#include <vector>

class TRuleRegistry;
class TTable;

namespace check {

// The size the layout is worked out at: the classic card set in the program's first
// window, whose client area is 800 x 600 (where the screen allows) while no placement
// is saved.
constexpr int ClassicCardWidth = 71, ClassicCardHeight = 96;
constexpr int FirstWindowWidth = 800, FirstWindowHeight = 600;

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Pile fields in the order of a pile key's value.
enum TField { LayoutField, DealField, DropField, TakeField, MoveField, ClickField, FieldCount };

struct TPileView {
    std::string Key; // the key that made the pile
    char Letter = 0;
    int Number = 0;
    std::string Texts[FieldCount]; // as the pile holds them; "" for an absent field
    TRect Place;                   // its own card place
    int FanX = 0, FanY = 0;        // the nominal step of its fan
    int MaxCards = 0;
    bool Hidden = false;
    int Dealt = 0; // cards it holds after a deal
    TRect Cards;   // what its cards cover after that deal, arranged (its place when empty)
};

struct TGameView {
    std::vector<TPileView> Piles; // in the order of their keys
    int DeckSize = 0;             // cards in play
    // The table the game was loaded into, dealt and arranged, with the game set's rule
    // functions; a table without piles for a section that makes none.
    std::shared_ptr<const TTable> Table;
};

namespace engine {

// Loads section of file as the program does, at the classic card size in the classic
// window, with the rule functions of functions, deals it with a fixed seed and arranges
// it. False when it gives no pile.
bool LoadGame(const std::string& file, const std::string& section, const TRuleRegistry& functions,
              TGameView& game);

// A game of no piles with the rule functions of functions, for a section that makes none.
TGameView NoPiles(const TRuleRegistry& functions);

// The entries of [GAMES] FILES of mainFile, as the program keeps them.
std::vector<std::string> GameFiles(const std::string& mainFile);

// Where the program finds section: -1 the main file, 0.. that entry of files, -2 nowhere.
int FindGame(const std::string& mainFile, const std::vector<std::string>& files,
             const std::string& section);

// Whether the card set named as [CARDS] names it gives the program a card size.
bool CardSetGivesPictures(const std::string& name);

} // namespace engine

} // namespace check
