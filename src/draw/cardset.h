// Card sets: loading a set's pictures into the view, with the card size and grid unit they
// give the table and the relayout of the piles for a new size.
#pragma once
#include <cstdint>

class TTable;
class TView;

// Frees the view's card-set module, loads the one named and, when it holds pictures that
// give a card size, replaces the view's pictures and the table's card size by them and
// lays the piles out again. True when the new card set is in use. A module that cannot be loaded,
// or holds neither "CARDS" nor "BLANK", leaves the previous pictures, size and layout in
// place (they do not depend on the freed module). Nothing is repainted here.
bool LoadCardSet(TView& view, TTable& table, const char* name);

// The program's own card set, drawn at run time: the pictures for cards of the largest
// size at which the table's piles fit the client size (TTable::FitCardSize), the piles
// laid out for them and centred across the width. The strip is made again only when the
// size changes, with no cell drawn in it yet (DrawShownCells draws them as they show).
// True when the view has its pictures at that size; a size the artwork cannot draw keeps
// the pictures it had.
bool FitDrawnCards(TView& view, TTable& table, int16_t clientWidth, int16_t clientHeight);

// Draws the cells of the program's own card set that the table shows now and that were
// left out so far (a face turned up for the first time), all at once: to be called before
// the table is painted. False when they could not be drawn.
bool DrawShownCells(TView& view, const TTable& table);

// Draws a cell the program's own card set left out (a back to show in a menu); false when
// it is there already or cannot be drawn.
bool DrawMissingCell(TView& view, const TTable& table, int cell);

// The proportions of the drawn cards (those of the classic set).
constexpr int16_t DrawnCardAspectWidth = 71, DrawnCardAspectHeight = 96;
