// The model's integrity check: what every table promises, however it was played, loaded,
// dealt or put back. Tests, the fuzzers and the reader of a kept deal call it; debug and
// sanitizer builds also assert it after every player action (DAVAV_ASSERT_INTEGRITY), as
// an engine keeps its invariants in the code and not only in its tests.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

class TTable;

// Faults past this many are not listed: one broken link can break every card above it.
constexpr size_t MaxIntegrityFaults = 16;

// The promises the table breaks, one sentence each (for messages), in the order they were
// found; empty when it keeps them all:
// - every pile's chain is linked both ways (nothing lies above its Top, each card's Below
//   has it Above), its cards are cards of the table's store, and its Count is the chain's
//   length and no more than MaxCards (none, for a capacity below 0);
// - every card of the store lies on exactly one pile, or in the one chain a pile holds
//   (Dragged), which only a player action under way holds;
// - every card's code is a card, face up (1..52) or face down (its negative);
// - the deck is a deck: its slots in play hold its packs' cards, each code as often as
//   the packs do, DeckLeft of them undealt; and the table's cards are cards dealt from it
//   (no code more often than the dealt slots hold it). A deck never filled (a table built
//   card by card, as tests build one) holds no cards to compare with and is passed over;
// - a pile's turn-overs are at least 0 and within its limit, and the journal gives back
//   no more turn-overs of a pile than it has made; the deal's move count is at least 0;
// - every journal entry names piles of the table and cards of its store: a move both its
//   piles, its chain's bottom card and that card's face; a turn-over its pile alone; a
//   shuffle its pile and cards of the store; only the newest entry may be incomplete (a
//   take whose chain has not landed yet).
// Journal entries before journalFrom count as checked already: the assertion after a
// player action checks only the entries that the action made (the turn-overs given back
// are then not counted).
std::vector<std::string> CheckIntegrity(const TTable& table, size_t journalFrom = 0);

// Builds that assert the check: those without NDEBUG (debug builds), those with
// AddressSanitizer, and any built with DAVAV_INTEGRITY_CHECKS defined. In every other
// build the assertion is compiled out and its argument never evaluated.
#if !defined(NDEBUG) || defined(DAVAV_INTEGRITY_CHECKS) || defined(__SANITIZE_ADDRESS__)
#define DAVAV_INTEGRITY_ASSERTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DAVAV_INTEGRITY_ASSERTS 1
#endif
#endif

#ifdef DAVAV_INTEGRITY_ASSERTS
// Checks the table, its journal from the newest player action on, and aborts the program
// with the faults and the place of the assertion when it breaks a promise.
void AssertIntegrity(const TTable& table, const char* file, int line);
#define DAVAV_ASSERT_INTEGRITY(table) AssertIntegrity((table), __FILE__, __LINE__)
#else
#define DAVAV_ASSERT_INTEGRITY(table) ((void)0)
#endif
