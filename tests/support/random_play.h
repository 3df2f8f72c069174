// Random play of the bundled games through the pointer operations, for the tests that need
// a table in many different states: the play test itself and the test of positions.
#pragma once
#include "model/pile.h"
#include "model/table.h"

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

// The bundled definition file of the source tree.
std::string BundledFile();

// The game sections named in its [GAMES], as the Games menu finds them (submenus aside).
std::vector<std::string> BundledGames();

// A game of the bundled library and the definition file of the source tree that holds it.
struct TLibraryGame {
    std::string Name, File;
};
// How a test's parameter shows in its failure message: the game's name.
inline void PrintTo(const TLibraryGame& game, std::ostream* out) {
    *out << game.Name;
}

// Every game of the bundled Games menu, its submenus included, each once, in menu order;
// each found as the window finds it: in the main file, else in the first of the files
// [GAMES] FILES names that holds it (an empty File when none does).
std::vector<TLibraryGame> LibraryGames();

// The table's piles in key order.
std::vector<TPile*> KeyOrder(TTable& table);

// One card as it lies: which card object, its code and its place.
struct TLying {
    const TCard* Card;
    int16_t Code, X, Y;
    bool operator==(const TLying&) const = default;
};

// Every pile's cards as they lie, piles in key order, each from its top card down.
std::vector<std::vector<TLying>> Position(TTable& table);

// One player action chosen by random: a click, a drag to a pile, a drag to anywhere, a
// press anywhere, or an undo. Returns a word for the trace.
const char* RandomAction(TTable& table, const std::vector<TPile*>& piles, std::mt19937& random);

} // namespace testing_support
