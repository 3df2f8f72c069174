// Positions saved and restored: every card where it lay with its face, the journal and the
// dice, on tables that random play of the bundled games has brought into many states.
#include "model/notation.h"
#include "model/position.h"
#include "model/table.h"
#include "play/keyboard.h"
#include "play/pointer.h"
#include "play/undo.h"
#include "support/random_play.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using testing_support::BundledFile;
using testing_support::BundledGames;
using testing_support::KeyOrder;
using testing_support::Position;
using testing_support::RandomAction;

// A position saved in the middle of random play comes back exactly after more play: every
// card where it lay with its face, the journal (so undo still reaches the deal) and the
// dice (so the next shuffle of the deck is the same).
TEST(Positions, ASavedPositionComesBackExactly) {
    for (const std::string& game : BundledGames()) {
        TTable table;
        table.SetCardSize(71, 96);
        ASSERT_TRUE(table.LoadGame(BundledFile(), game.c_str())) << game;
        const std::vector<TPile*> piles = KeyOrder(table);
        for (int seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(game + " seed " + std::to_string(seed));
            table.Random.Seed(uint64_t(seed));
            table.ShuffleDeck();
            table.DealGame();
            const auto deal = Position(table);
            std::mt19937 random{uint32_t(seed)};
            for (int action = 0; action < 150; ++action) RandomAction(table, piles, random);
            TPosition saved;
            table.SavePosition(saved);
            const auto position = Position(table);
            const std::string dump = DumpPiles(table);
            const size_t journal = table.Journal.size();
            for (int action = 0; action < 150; ++action) RandomAction(table, piles, random);
            table.ShuffleDeck(); // draws from the dice
            ASSERT_TRUE(table.RestorePosition(saved));
            EXPECT_EQ(DumpPiles(table), dump);
            EXPECT_EQ(Position(table), position);
            EXPECT_EQ(table.Journal.size(), journal);
            while (Undo(table)) {
            }
            EXPECT_EQ(Position(table), deal);
        }
    }
}

// The dice are part of a position: a shuffle action made after restoring shuffles as it
// did the first time, on the same table or another that loaded the same game. A position
// of another game is refused and changes nothing.
TEST(Positions, ARestoredPositionShufflesAsBefore) {
    TTable table;
    table.SetCardSize(71, 96);
    const std::string file = BundledFile();
    ASSERT_TRUE(table.LoadGame(file, "Golf"));
    table.Random.Seed(5);
    table.ShuffleDeck();
    table.DealGame();
    TPile* stock = table.FindPile('S', 1);
    ASSERT_NE(stock, nullptr);
    stock->ClickActions = ":*T1";
    TPosition saved;
    table.SavePosition(saved);
    const POINT at = VisiblePoint(stock->Top);
    TPress press;
    PointerDown(table, press, at.x, at.y);
    PointerUp(table, press, at.x, at.y);
    const std::string shuffled = DumpPiles(table);
    ASSERT_EQ(table.Journal.size(), 1u);
    EXPECT_TRUE(table.Journal.back().Shuffle);
    ASSERT_TRUE(table.RestorePosition(saved));
    EXPECT_NE(DumpPiles(table), shuffled);
    PointerDown(table, press, at.x, at.y);
    PointerUp(table, press, at.x, at.y);
    EXPECT_EQ(DumpPiles(table), shuffled);

    // Another table that loaded the same game takes the position: a search works on one.
    TTable copy;
    copy.SetCardSize(71, 96);
    ASSERT_TRUE(copy.LoadGame(file, "Golf"));
    copy.FindPile('S', 1)->ClickActions = ":*T1";
    ASSERT_TRUE(copy.RestorePosition(saved));
    EXPECT_NE(DumpPiles(copy), shuffled);
    PointerDown(copy, press, at.x, at.y);
    PointerUp(copy, press, at.x, at.y);
    EXPECT_EQ(DumpPiles(copy), shuffled);

    ASSERT_TRUE(copy.LoadGame(file, "Klondike"));
    copy.ShuffleDeck();
    copy.DealGame();
    const std::string other = DumpPiles(copy);
    EXPECT_FALSE(copy.RestorePosition(saved));
    EXPECT_EQ(DumpPiles(copy), other);
}

} // namespace
