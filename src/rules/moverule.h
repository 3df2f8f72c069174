// Move rules: the DropRule and TakeRule of a pile, and the conditions on other piles and
// the source lists that the action texts share with them. The owner is the pile whose
// rule is read.
#pragma once
#include "model/pile.h"
#include "rules/readpos.h"

#include <cstdint>

class TExplain;

// True when one alternative of rule holds for a move of the chain from moving upward,
// with reference the card below it (a take) or the owner's top card (a drop) and other
// the pile the chain comes from (none for a take). False for an absent rule or no card.
bool CheckMoveRule(const TPile& owner, const char* rule, const TPile* other, const TCard* moving,
                   const TCard* reference);

// True when every condition "&" pileref "=" pattern [":" pattern] at pos holds; the
// second pattern is read only with a moving card.
bool CheckConditions(const TPile& owner, TReadPos& pos, const TCard* moving);

// True when there is no source list at pos or other is in it; count 0 compares no counts.
bool CheckSources(TReadPos& pos, const TPile* other, int16_t count);

// The explain mode (rules/explain.h). A DropRule or TakeRule (e.Kind) read whole; the
// conditions at e.At, chain: read with moving cards (a second pattern may follow); a
// source list at e.At, with neverHolds the warning for a text whose source lists can
// never fit, or nullptr. False when one tells an error.
bool ExplainMoveRule(TExplain& e);
bool ExplainConditions(TExplain& e, bool chain);
bool ExplainSources(TExplain& e, const char* neverHolds);
