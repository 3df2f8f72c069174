// Position keys: a 64-bit hash of every pile's cards and faces, and of the turns used by a
// stock with a turn limit, by which the search knows a position it has met before. Piles that
// cannot be told apart by the rules (the same texts, options and capacity, and no text naming one
// of them by number) are keyed as a set, so that two positions that only exchange their contents
// count as one.
#pragma once
#include <cstdint>
#include <vector>

class TTable;

struct TKeyPlan {
    // For each pile in list order, the group it is keyed in; piles of one group are
    // interchangeable.
    std::vector<uint16_t> Group;
    // Whether the game shuffles (an action "*"): its dice are then part of the position.
    bool Dice = false;
};

TKeyPlan MakeKeyPlan(const TTable& table);
uint64_t PositionKey(const TTable& table, const TKeyPlan& plan);
