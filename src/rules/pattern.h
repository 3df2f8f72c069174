// Card patterns and pile references: the smallest units of the rule language. Every
// function reads at the one shared read position and leaves it where the next step
// starts. The owner is the pile whose text is read; it gives the table through which
// pile references are resolved.
#pragma once
#include "model/pile.h"
#include "rules/readpos.h"

#include <cstdint>

class TExplain;
class TTable;

// Reads [sign] [count] letter [number] at pos. False when no letter follows (the sign and
// count are consumed all the same; letter and number keep what they held).
bool ReadPileRef(TReadPos& pos, char& letter, uint16_t& number, uint16_t& count, int16_t& sign);

// The pile a reference names: only a reference with a number resolves; none otherwise.
TPile* ResolvePileRef(const TPile& owner, TReadPos& pos, uint16_t& count, int16_t& sign);

// The pile of table that a reference of this letter and number names.
TPile* ReferencedPile(const TTable& table, char letter, uint16_t number);

// One card test (two characters, or a "(" or "@" form) against card, with previous as the
// card tested before it (a face-down previous card counts as none).
bool MatchCard(const TPile& owner, const TCard* previous, const TCard* card, TReadPos& pos);

// One position of a walk: the card may be none (the walk has gone past the last card).
bool MatchPosition(const TPile& owner, const TCard* previous, const TCard* card, TReadPos& pos);

// A pattern against the cards from first on, along Below (downward) or Above (upward),
// with startPrevious before the first; pos ends on the next section end.
bool MatchChain(const TPile& owner, const TCard* startPrevious, const TCard* first, bool upward,
                TReadPos& pos);

// The explain mode (rules/explain.h): a pattern read at e.At up to its section end, the
// previous card known (hasPrevious) or not. False when it tells an error.
bool ExplainPattern(TExplain& e, bool hasPrevious);
