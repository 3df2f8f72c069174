// Keyboard play helpers shared with the tools that press cards the way a player does.
#pragma once
#include "model/card.h"
#include "platform/types.h"

// The point a player presses on a card: the middle of the strip that the card above it
// leaves visible, or the middle of the card when nothing lies on it. The keyboard pointer
// goes to the same point.
POINT VisiblePoint(const TCard* card);
