// The picture grid of a card set and the colours the table is painted with. The card-set
// generator draws its strips to the same grid.
#pragma once
#include "platform/gdi.h"

#include <cstdint>

namespace draw {

// A strip is 13 columns by 6 rows of card-sized cells, numbered row by row from 0.
constexpr int kStripColumns = 13;
constexpr int kStripRows = 6;
constexpr int kCellCount = kStripColumns * kStripRows; // 78

constexpr int kFirstRankMarkerCell = 52; // 52..64: a rank of any suit, ace to king
constexpr int kFirstBackCell = 65;       // 65..73: the nine card backs
constexpr int kBackCount = 9;
constexpr int kBlankCell = 74;       // the plain empty pile, and the mask over a card marker
constexpr int kClickCell = 75;       // a pile that does something when clicked
constexpr int kSpecialRuleCell = 76; // a drop rule that is not one simple card test
constexpr int kAnyCardCell = 77;     // any card

// The felt the table lies on: RGB (0, 127, 0).
constexpr COLORREF kFeltColor = 0x007F00;

} // namespace draw
