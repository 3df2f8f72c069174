// The empty-pile marker: the picture an empty pile shows (model/cells.h numbers them),
// chosen by a quick look at the first characters of the pile's texts rather than by
// evaluating its rules.
#pragma once
#include "model/pile.h"

#include <cstdint>

// 1..52 one card, 53..65 a rank of any suit, BlankMarker, ClickMarker, ComplexMarker or
// AnyCardMarker. It does not look at whether the pile is empty, but it does look at
// whether a stock has used up its turns (option R).
int16_t EmptyPileMarker(const TPile& pile);
