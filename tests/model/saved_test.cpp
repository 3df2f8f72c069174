// A deal kept as text and put back: the same position and journal, and a damaged or
// foreign text refused whole.
#include "model/notation.h"
#include "model/saved.h"
#include "model/table.h"
#include "play/pointer.h"
#include "play/undo.h"
#include "support/random_play.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

namespace {

using testing_support::BundledFile;
using testing_support::KeyOrder;
using testing_support::RandomAction;

// Where the n-th blank of a text stands (counted from 0); its length when there is none.
size_t Nth(const std::string& text, int n) {
    size_t at = text.find(' ');
    while (n-- > 0 && at != std::string::npos) at = text.find(' ', at + 1);
    return at == std::string::npos ? text.size() : at;
}

std::map<std::string, std::string> AsMap(const TSavedValues& values) {
    return {values.begin(), values.end()};
}

struct TDeal {
    TTable Table;
    explicit TDeal(const char* game, int32_t deal = 7) {
        Table.SetCardSize(71, 96);
        EXPECT_TRUE(Table.LoadGame(BundledFile(), game));
        Table.ShuffleDeal(deal);
        Table.DealGame();
    }
    bool Load(const std::map<std::string, std::string>& values) {
        return LoadDeal(Table, [&](const std::string& key) {
            auto it = values.find(key);
            return it == values.end() ? std::string() : it->second;
        });
    }
};

TEST(SavedDeal, ComesBackWithItsJournal) {
    for (const char* game : {"Klondike", "Spider", "Canfield"}) {
        SCOPED_TRACE(game);
        TDeal played(game);
        std::mt19937 random(3);
        const auto piles = KeyOrder(played.Table);
        for (int i = 0; i < 200; ++i) RandomAction(played.Table, piles, random);
        const auto saved = AsMap(SaveDeal(played.Table));

        TDeal resumed(game, 99);
        ASSERT_TRUE(resumed.Load(saved));
        EXPECT_EQ(DumpPiles(resumed.Table), DumpPiles(played.Table));
        EXPECT_EQ(resumed.Table.Moves, played.Table.Moves);
        EXPECT_EQ(resumed.Table.DealNumber, 7);
        // Undo takes both back the same way, to the same deal.
        while (Undo(played.Table)) ASSERT_TRUE(Undo(resumed.Table));
        EXPECT_FALSE(Undo(resumed.Table));
        EXPECT_EQ(DumpPiles(resumed.Table), DumpPiles(played.Table));
        // The cards are laid out: each lies where its pile puts it.
        for (const TPile* p = resumed.Table.Piles; p; p = p->Next) {
            if (p->Top) {
                EXPECT_EQ(p->Top->ChainBottom()->X, p->X);
            }
        }
    }
}

TEST(SavedDeal, RefusesDamagedOrForeignTextWhole) {
    TDeal played("Klondike");
    const auto saved = AsMap(SaveDeal(played.Table));
    struct Row {
        const char* why;
        const char* key;
        std::string value;
    } rows[] = {
        {"another version", "Version", "2"},
        {"another game", "Game", "Spider"},
        {"another number of piles", "Piles", "12"},
        {"a card code out of range", "Cards", saved.at("Cards") + " 60"},
        {"not a number", "Deck", "x"},
        {"a card on two piles", "Pile2", saved.at("Pile1")},
        {"a card that does not exist", "Pile0", "250"},
        {"a blank at the end", "Pile0", saved.at("Pile0") + " "},
        {"a journal entry cut short", "Journal", "1 2 3"},
        {"a journal pile out of range", "Journal", "40 1 0 1 1"},
        {"dice that never roll", "Dice", "0 0 0 0"},
        {"a flag that is no flag", "Won", "yes"},
        {"too many cards for a pile", "Pile0",
         "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 "
         "20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        auto damaged = saved;
        damaged[row.key] = row.value;
        TDeal other("Klondike", 5);
        const std::string before = DumpPiles(other.Table);
        EXPECT_FALSE(other.Load(damaged));
        EXPECT_EQ(DumpPiles(other.Table), before);
    }
    TDeal empty("Klondike", 5);
    EXPECT_FALSE(empty.Load({}));
}

// A click that gathers A1 onto R1, which shuffles it, and uses R1's one turn: the kept deal
// holds the shuffle and the turn, so that undo after it is put back reaches the deal. A
// damaged shuffle or turn count is refused whole.
TEST(SavedDeal, KeepsShufflesAndTurnsOfItsJournal) {
    const std::vector<std::string> lines = {"R1=0.0R1,,,,,!:<9A1", "A1=10.0,,,,!&R1=XX:*R1"};
    testing_support::TTestTable played(lines);
    played.T.ShuffleDeck();
    played.Lay("A1", "AH 2H 3H 4H");
    ASSERT_TRUE(ClickPile(*played.P("R1"), nullptr));
    ASSERT_EQ(played.P("R1")->Turns, 1);
    const auto saved = AsMap(SaveDeal(played.T));
    ASSERT_EQ(saved.at("Kinds"), "0 0 0 0 2 1") << "four pulls, the shuffle, the turn";
    auto load = [&](TTable& table, const std::map<std::string, std::string>& values) {
        return LoadDeal(table, [&](const std::string& key) {
            auto it = values.find(key);
            return it == values.end() ? std::string() : it->second;
        });
    };

    testing_support::TTestTable resumed(lines);
    resumed.T.ShuffleDeck();
    ASSERT_TRUE(load(resumed.T, saved));
    EXPECT_EQ(resumed.Dump(), played.Dump());
    EXPECT_EQ(resumed.P("R1")->Turns, 1);
    ASSERT_TRUE(Undo(resumed.T));
    EXPECT_EQ(resumed.Cards("A1"), "AH 2H 3H 4H");
    EXPECT_EQ(resumed.P("R1")->Turns, 0);
    EXPECT_EQ(resumed.T.Random, played.T.Journal[4].Dice) << "the dice before the shuffle";

    // Shuffles holds the four dice words, the number of cards, then the cards, top first.
    const std::string shuffles = saved.at("Shuffles");
    const std::string noDice = "0 0 0 0" + shuffles.substr(Nth(shuffles, 3));
    const std::string topTwice =
        shuffles.substr(0, Nth(shuffles, 5)) + " " +
        shuffles.substr(Nth(shuffles, 4) + 1, Nth(shuffles, 5) - Nth(shuffles, 4) - 1) +
        shuffles.substr(Nth(shuffles, 6));
    const std::string kinds = saved.at("Kinds");
    struct Row {
        const char* why;
        const char* key;
        std::string value;
    } rows[] = {
        {"kinds for fewer entries than the journal", "Kinds", "0"},
        {"a kind that is none", "Kinds", kinds.substr(0, kinds.rfind(' ') + 1) + "3"},
        {"a shuffle whose dice never roll", "Shuffles", noDice},
        {"a shuffle with a card twice", "Shuffles", topTwice},
        {"a shuffle cut short", "Shuffles", shuffles.substr(0, Nth(shuffles, 6))},
        {"a shuffle no entry names", "Shuffles", shuffles + " 1 1 1 1 0"},
        {"more turns than the limit", "Turns", "0 2"},
        {"turns for another number of piles", "Turns", "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        auto damaged = saved;
        damaged[row.key] = row.value;
        testing_support::TTestTable other(lines);
        other.T.ShuffleDeck();
        const std::string before = other.Dump();
        EXPECT_FALSE(load(other.T, damaged));
        EXPECT_EQ(other.Dump(), before);
    }
}

} // namespace
