// The checker's one door to the engine: where the engine itself knows the answer (which
// keys make piles, where piles lie and how far their cards fan, where the program finds a
// game, which rule functions it can call, whether a card set gives pictures), the checker
// asks it here, so that the two never disagree. Everything the rest of the checker sees
// is in the plain types below; engine.cpp is the only file that includes engine headers.
#pragma once
#include <string>
#include <vector>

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
};

namespace engine {

// Loads section of file as the program does, at the classic card size in the classic
// window, deals it with a fixed seed and arranges it. False when it gives no pile.
bool LoadGame(const std::string& file, const std::string& section, TGameView& game);

// The entries of [GAMES] FILES of mainFile, as the program keeps them.
std::vector<std::string> GameFiles(const std::string& mainFile);

// Where the program finds section: -1 the main file, 0.. that entry of files, -2 nowhere.
int FindGame(const std::string& mainFile, const std::vector<std::string>& files,
             const std::string& section);

// The names rule texts can call once the program has filled its registry from mainFile's
// [FUNCTIONS] (the built-ins included). The registry is emptied again afterwards.
std::vector<std::string> RuleFunctionNames(const std::string& mainFile);

// Whether the card set named as [CARDS] names it gives the program a card size.
bool CardSetGivesPictures(const std::string& name);

} // namespace engine

} // namespace check
