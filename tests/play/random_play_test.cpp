// Random play of every bundled game through the pointer operations: whatever the player
// does, no card is lost, doubled or mislinked, and undoing everything gives back the deal.
#include "model/table.h"
#include "play/undo.h"
#include "support/random_play.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::BundledFile;
using testing_support::BundledGames;
using testing_support::HasShuffleAction;
using testing_support::KeyOrder;
using testing_support::Position;
using testing_support::RandomAction;

// Every card on exactly one pile, each pile's Count its chain's length, the links agreeing
// both ways, and as many cards as were dealt.
void CheckTable(TTable& table, size_t dealt, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_FALSE(table.ActionUnderWay);
    std::set<const TCard*> seen;
    for (TPile* pile = table.Piles; pile; pile = pile->Next) {
        ASSERT_EQ(pile->Dragged, nullptr);
        int count = 0;
        if (pile->Top) {
            ASSERT_EQ(pile->Top->Above, nullptr) << pile->Letter << int(pile->Number);
        }
        for (const TCard* card = pile->Top; card; card = card->Below) {
            ++count;
            ASSERT_TRUE(seen.insert(card).second) << "a card lies on two piles";
            ASSERT_EQ(card->Table, &table);
            ASSERT_NE(card->Code, 0);
            if (card->Below) {
                ASSERT_EQ(card->Below->Above, card);
            }
        }
        ASSERT_EQ(pile->Count, count) << pile->Letter << int(pile->Number);
    }
    ASSERT_EQ(seen.size(), dealt);
}

TEST(RandomPlay, EveryBundledGameKeepsItsCardsAndUndoesToTheDeal) {
    const std::vector<std::string> games = BundledGames();
    ASSERT_GE(games.size(), 6u);
    constexpr int Seeds = 15;
    constexpr int Actions = 300;
    for (const std::string& game : games) {
        TTable table;
        table.SetCardSize(71, 96);
        ASSERT_TRUE(table.LoadGame(BundledFile(), game.c_str())) << game;
        const std::vector<TPile*> piles = KeyOrder(table);
        const bool undoesToDeal = !HasShuffleAction(table);
        int moves = 0;
        for (int seed = 1; seed <= Seeds; ++seed) {
            table.Random.Seed(uint64_t(seed));
            table.ShuffleDeck();
            table.DealGame();
            const auto deal = Position(table);
            size_t dealt = 0;
            for (TPile* pile : piles) dealt += size_t(pile->Count);
            std::mt19937 random{uint32_t(seed)};
            for (int action = 0; action < Actions; ++action) {
                const auto before = Position(table);
                const char* what = RandomAction(table, piles, random);
                CheckTable(table, dealt,
                           game + " seed " + std::to_string(seed) + " action " +
                               std::to_string(action) + " " + what);
                if (HasFatalFailure()) return;
                if (Position(table) != before) ++moves;
            }
            while (Undo(table)) {
            }
            CheckTable(table, dealt, game + " after undoing all");
            if (HasFatalFailure()) return;
            if (undoesToDeal) {
                EXPECT_EQ(Position(table), deal) << game << " seed " << seed;
            }
        }
        // The play must have done something for the checks to mean anything.
        EXPECT_GT(moves, Seeds * 10) << game;
    }
}

} // namespace
