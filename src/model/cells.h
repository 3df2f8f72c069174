// The pictures of a card set form a grid of 13 x 6 cells, numbered 0..77 row by row. The
// empty-pile markers of the rules are numbered 1..78 and shown as cell marker - 1; this is
// the one place that says which cell holds what.
#pragma once
#include <cstdint>

constexpr int StripColumns = 13;
constexpr int StripRows = 6;
constexpr int CellCount = StripColumns * StripRows; // 78

// Cells 0..51: the faces, by card code - 1.
constexpr int CellOfFace(int16_t code) {
    return code - 1;
}
constexpr int FirstRankMarkerCell = 52; // 52..64: a rank of any suit, ace to king
constexpr int16_t FirstBackCell = 65;   // 65..73: the nine card backs
constexpr int BackCount = 9;
constexpr int BlankCell = 74; // the plain empty pile, and the mask over a card marker

// Markers: 1..52 one particular card (its face-up code), 53..65 a rank of any suit.
constexpr int16_t FirstRankMarker = 53;
constexpr int16_t BlankMarker = 75;   // the plain empty pile
constexpr int16_t ClickMarker = 76;   // clicking the empty pile does something
constexpr int16_t ComplexMarker = 77; // a drop rule that is no single simple test
constexpr int16_t AnyCardMarker = 78; // any card

constexpr int CellOfMarker(int16_t marker) {
    return marker - 1;
}
