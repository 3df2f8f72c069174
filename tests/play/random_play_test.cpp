// Random play of every game of the bundled library through the pointer operations: whatever
// the player does, no card is lost, doubled or mislinked; a position saved in the middle of
// play, and the deal kept as text, come back exactly; and undoing everything gives back the
// deal exactly, redeals and shuffles included.
#include "model/notation.h"
#include "model/position.h"
#include "model/saved.h"
#include "model/table.h"
#include "play/undo.h"
#include "rules/registry.h"
#include "support/random_play.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::KeyOrder;
using testing_support::LibraryGames;
using testing_support::Position;
using testing_support::RandomAction;
using testing_support::TLibraryGame;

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

// What a player's undo must give back: every card where it lay with its face, each stock's
// turns used, and the dice (the next shuffle depends on them).
struct TState {
    std::vector<std::vector<testing_support::TLying>> Cards;
    std::vector<int32_t> Turns;
    util::TRandom Dice;
    bool operator==(const TState&) const = default;
};

std::vector<int32_t> Turns(TTable& table) {
    std::vector<int32_t> turns;
    for (TPile* pile : KeyOrder(table)) turns.push_back(pile->Turns);
    return turns;
}

TState StateOf(TTable& table) {
    return {Position(table), Turns(table), table.Random};
}

class LibraryGame : public ::testing::TestWithParam<TLibraryGame> {
  protected:
    // The rule functions the games call, as the program enters them at start-up.
    void SetUp() override {
        LoadRuleFunctions(functions, testing_support::BundledFile());
        table.Functions = &functions;
        table.SetCardSize(71, 96);
        ASSERT_TRUE(table.LoadGame(GetParam().File, GetParam().Name.c_str()))
            << GetParam().Name << " in " << GetParam().File;
        piles = KeyOrder(table);
    }

    void Deal(int seed) {
        table.Random.Seed(uint64_t(seed));
        table.ShuffleDeck();
        table.DealGame();
    }

    TRuleRegistry functions;
    TTable table;
    std::vector<TPile*> piles;
};

TEST_P(LibraryGame, RandomPlayKeepsItsCardsAndUndoesToTheDeal) {
    constexpr int Seeds = 15;
    constexpr int Actions = 300;
    int moves = 0;
    for (int seed = 1; seed <= Seeds; ++seed) {
        Deal(seed);
        const TState deal = StateOf(table);
        size_t dealt = 0;
        for (TPile* pile : piles) dealt += size_t(pile->Count);
        std::mt19937 random{uint32_t(seed)};
        for (int action = 0; action < Actions; ++action) {
            const auto before = Position(table);
            const char* what = RandomAction(table, piles, random);
            CheckTable(table, dealt,
                       "seed " + std::to_string(seed) + " action " + std::to_string(action) + " " +
                           what);
            if (HasFatalFailure()) return;
            if (Position(table) != before) ++moves;
        }
        while (Undo(table)) {
        }
        CheckTable(table, dealt, "after undoing all");
        if (HasFatalFailure()) return;
        EXPECT_TRUE(StateOf(table) == deal) << "seed " << seed << ": undo stops short of the deal";
    }
    // The play must have done something for the checks to mean anything.
    EXPECT_GT(moves, Seeds * 10);
}

// A position saved in the middle of play comes back exactly after more play; the deal kept
// as text at the same point comes back on a table of its own with the same journal, so that
// both undo step by step alike, down to the deal.
TEST_P(LibraryGame, SavedPositionAndKeptDealComeBackExactly) {
    for (int seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Deal(seed);
        const TState deal = StateOf(table);
        std::mt19937 random{uint32_t(seed)};
        for (int action = 0; action < 150; ++action) RandomAction(table, piles, random);
        TPosition saved;
        table.SavePosition(saved);
        const TSavedValues kept = SaveDeal(table);
        const TState state = StateOf(table);
        const std::string dump = DumpPiles(table);
        const size_t journal = table.Journal.size();
        for (int action = 0; action < 150; ++action) RandomAction(table, piles, random);
        table.ShuffleDeck(); // draws from the dice
        ASSERT_TRUE(table.RestorePosition(saved));
        EXPECT_EQ(DumpPiles(table), dump);
        EXPECT_TRUE(StateOf(table) == state);
        EXPECT_EQ(table.Journal.size(), journal);

        TTable resumed;
        resumed.Functions = &functions;
        resumed.SetCardSize(71, 96);
        ASSERT_TRUE(resumed.LoadGame(GetParam().File, GetParam().Name.c_str()));
        resumed.ShuffleDeal(seed + 1000);
        resumed.DealGame();
        const std::map<std::string, std::string> text(kept.begin(), kept.end());
        ASSERT_TRUE(LoadDeal(resumed, [&](const std::string& key) {
            const auto it = text.find(key);
            return it == text.end() ? std::string() : it->second;
        }));
        EXPECT_EQ(DumpPiles(resumed), dump);
        EXPECT_EQ(Turns(resumed), state.Turns);
        EXPECT_EQ(resumed.Journal.size(), journal);
        while (Undo(table)) {
            ASSERT_TRUE(Undo(resumed));
            ASSERT_EQ(DumpPiles(resumed), DumpPiles(table));
            ASSERT_EQ(Turns(resumed), Turns(table));
        }
        EXPECT_FALSE(Undo(resumed));
        EXPECT_TRUE(StateOf(table) == deal);
        EXPECT_EQ(resumed.Random, table.Random);
    }
}

// A test's name of letters, digits and "_" alone: "Baker's Dozen" is Baker_s_Dozen.
std::string TestName(const ::testing::TestParamInfo<TLibraryGame>& info) {
    std::string name = info.param.Name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Library, LibraryGame, ::testing::ValuesIn(LibraryGames()), TestName);

// The menu's games are the library: each found in a file, as many as the library holds.
TEST(Library, EveryMenuGameIsFoundInAFile) {
    const std::vector<TLibraryGame> games = LibraryGames();
    for (const TLibraryGame& game : games) EXPECT_FALSE(game.File.empty()) << game.Name;
    EXPECT_GE(games.size(), 108u);
}

} // namespace
