// The model's integrity check: a played table keeps every promise, also while a chain is
// held; each broken promise of a table of cases is found and named.
#include "model/integrity.h"
#include "model/table.h"
#include "play/pointer.h"
#include "support/random_play.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using testing_support::BundledFile;
using testing_support::KeyOrder;
using testing_support::RandomAction;

std::string Joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults) text += fault + "\n";
    return text;
}

// Klondike, deal 7, after 60 random actions: a journal with moves in it.
struct TPlayed {
    TTable Table;
    std::vector<TPile*> Piles;
    TPlayed() {
        Table.SetCardSize(71, 96);
        EXPECT_TRUE(Table.LoadGame(BundledFile(), "Klondike"));
        Table.ShuffleDeal(7);
        Table.DealGame();
        Piles = KeyOrder(Table);
        std::mt19937 random(11);
        for (int i = 0; i < 60; ++i) RandomAction(Table, Piles, random);
    }
    TPile& P(char letter, int number) { return *Table.FindPile(letter, uint8_t(number)); }
};

TEST(Integrity, APlayedTableKeepsEveryPromiseAlsoWhileAChainIsHeld) {
    TPlayed g;
    EXPECT_EQ(Joined(CheckIntegrity(g.Table)), "");
    // A press on T7's top card holds it off the pile: it lies in the held chain.
    TPile& t7 = g.P('T', 7);
    const int16_t x = int16_t(t7.Top->X + 5), y = int16_t(t7.Top->Y + 5);
    TPress press;
    ASSERT_TRUE(PointerDown(g.Table, press, x, y));
    ASSERT_TRUE(PointerMove(g.Table, press, int16_t(x + 40), int16_t(y + 40)));
    ASSERT_NE(t7.Dragged, nullptr);
    EXPECT_EQ(Joined(CheckIntegrity(g.Table)), "");
    PointerUp(g.Table, press, int16_t(x + 40), int16_t(y + 40));
    EXPECT_EQ(Joined(CheckIntegrity(g.Table)), "");
}

TEST(Integrity, FindsEachBrokenPromise) {
    TTable other;
    char value[] = "0.0";
    std::unique_ptr<TPile> foreign(TPile::Create(&other, "Z1", value));
    struct Row {
        const char* why;
        std::function<void(TPlayed&)> breakIt;
        const char* fault; // a piece of one of the faults
    } rows[] = {
        {"a link one way only", [](TPlayed& g) { g.P('T', 7).Top->Below->Above = nullptr; },
         "pile T7: card"},
        {"a count that is not the chain's",
         [](TPlayed& g) { g.P('T', 6).Count = int16_t(g.P('T', 6).Count + 1); },
         "pile T6: Count is"},
        {"more cards than the pile may hold", [](TPlayed& g) { g.P('T', 7).MaxCards = 2; },
         "more than its 2"},
        {"a card on two piles", [](TPlayed& g) { g.P('T', 1).Top = g.P('T', 2).Top; },
         "lies on another pile too"},
        {"a chain that runs in a circle",
         [](TPlayed& g) {
             TPile& p = g.P('T', 7);
             p.Top->ChainBottom()->Below = p.Top;
         },
         "runs in a circle"},
        {"a card on no pile",
         [](TPlayed& g) {
             TPile& p = g.P('S', 1);
             p.Top = p.Top->Below;
             p.Top->Above = nullptr;
             --p.Count;
         },
         "lies on no pile"},
        {"a card that is no card", [](TPlayed& g) { g.P('T', 1).Top->Code = 0; },
         "has no card's code"},
        {"a card the deck never dealt",
         [](TPlayed& g) { g.P('T', 1).Top->Code = g.P('T', 2).Top->Code; }, "the deck dealt it 1"},
        {"a deck of one code",
         [](TPlayed& g) {
             for (uint8_t& slot : g.Table.Deck) slot = 13;
             for (int n = 0; n < g.Table.CardsUsed; ++n) g.Table.Cards[n].Code = 13;
         },
         "the deck is no deck"},
        {"more undealt cards than slots",
         [](TPlayed& g) { g.Table.DeckLeft = int16_t(g.Table.DeckSize + 1); }, "the deck has"},
        {"a chain held with no press on it",
         [](TPlayed& g) {
             TPile& p = g.P('T', 7);
             p.Dragged = p.Top;
         },
         "holds a chain but no press"},
        {"more turn-overs than the limit",
         [](TPlayed& g) {
             g.P('S', 1).TurnLimit = 2;
             g.P('S', 1).Turns = 3;
         },
         "turned over 3 times, its limit 2"},
        {"a turn-over given back that was never made",
         [](TPlayed& g) {
             TUndoRecord turn;
             turn.Source = turn.Destination = &g.P('S', 1);
             turn.Turn = true;
             g.Table.Journal.push_back(turn);
         },
         "gives back 1 turn-overs of pile S1"},
        {"a journal entry naming another table's pile",
         [&](TPlayed& g) { g.Table.Journal.front().Destination = foreign.get(); },
         "journal entry 0 names a pile not on the table"},
        {"an incomplete entry before the newest",
         [](TPlayed& g) { g.Table.Journal.front().Destination = nullptr; },
         "journal entry 0 is incomplete"},
        {"a move without a face", [](TPlayed& g) { g.Table.Journal.front().FaceSign = 0; },
         "journal entry 0 has no face"},
        {"a shuffle of a card not in the store",
         [](TPlayed& g) {
             TUndoRecord shuffle;
             shuffle.Source = shuffle.Destination = &g.P('S', 1);
             shuffle.Shuffle = true;
             shuffle.Order = {0, uint8_t(g.Table.CardsUsed)};
             g.Table.Journal.push_back(shuffle);
         },
         "names a card not in the store"},
        {"a negative move count", [](TPlayed& g) { g.Table.Moves = -1; }, "-1 moves"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TPlayed g;
        // What the rows break is there to break.
        ASSERT_GT(g.Table.Journal.size(), 2u);
        for (int n : {1, 2, 6}) ASSERT_NE(g.P('T', n).Top, nullptr);
        ASSERT_GE(g.P('T', 7).Count, 3);
        ASSERT_GE(g.P('S', 1).Count, 2);
        row.breakIt(g);
        const std::vector<std::string> faults = CheckIntegrity(g.Table);
        ASSERT_FALSE(faults.empty());
        EXPECT_NE(Joined(faults).find(row.fault), std::string::npos) << Joined(faults);
        EXPECT_LE(faults.size(), MaxIntegrityFaults);
    }
}

// Entries before the one given count as checked: the assertion after an action reads only
// what the action added.
TEST(Integrity, ChecksTheJournalFromTheEntryGiven) {
    TPlayed g;
    g.Table.Journal.front().FaceSign = 0;
    EXPECT_FALSE(CheckIntegrity(g.Table).empty());
    EXPECT_TRUE(CheckIntegrity(g.Table, 1).empty());
}

} // namespace
