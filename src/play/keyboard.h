// Keyboard play: the pointer keys move the mouse pointer from pile to pile and, in a
// fanned pile, from card to card; the window then puts the system pointer there.
#pragma once
#include "model/card.h"
#include "platform/types.h"

#include <cstdint>

class TTable;

// Moves point (client coordinates) by key: the arrow keys to the nearest pile in their
// direction (measured between base corners, from the current pile's corner when the
// point is over one), VK_PRIOR and VK_NEXT along a fanned pile, any other key onto the
// top card of the pile under the point. The point lands on the visible part of the card
// (or the middle of an empty pile's base), where a press finds it (PressPoint). False,
// point unchanged, when there is no pile to go to.
bool MovePointerByKey(TTable& table, uint16_t key, POINT& point);

// The point a player presses on a card: the middle of the strip that the card above it
// leaves visible, or the middle of the card when nothing lies on it. The keyboard pointer
// goes to the same point.
POINT VisiblePoint(const TCard* card);
