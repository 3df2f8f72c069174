// Undo: one player action taken back at a time, the replay and what leaves no entry.
#include "play/move.h"
#include "play/pointer.h"
#include "play/undo.h"
#include "support/random_play.h"
#include "support/table_builder.h"
#include "util/random.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ExpectConsistent;
using testing_support::TTestTable;

// Middle of the top card of a pile laid out at grid place "N.0" (71 x 96 cards).
int16_t MidX(TPile* p) {
    return int16_t((p->Top ? p->Top->X : p->X) + 35);
}
int16_t MidY(TPile* p) {
    return int16_t((p->Top ? p->Top->Y : p->Y) + 48);
}

void Drag(TTable& t, TPile* from, TPile* to) {
    TPress press;
    PointerDown(t, press, MidX(from), MidY(from));
    PointerMove(t, press, int16_t(MidX(from) + 3), MidY(from));
    PointerUp(t, press, MidX(to), MidY(to));
}

TEST(Undo, NothingAfterADeal) {
    TTestTable g({"A1=0.0,3,:,:", "B1=10.0,,:"});
    g.T.ShuffleDeck();
    g.T.DealGame();
    const std::string dealt = g.Dump();
    EXPECT_FALSE(Undo(g.T));
    EXPECT_EQ(g.Dump(), dealt);
    // A move, then a redeal: the move cannot be undone into.
    Drag(g.T, g.P("A1"), g.P("B1"));
    EXPECT_EQ(g.T.Journal.size(), 1u);
    g.T.DealGame();
    EXPECT_EQ(g.T.Journal.size(), 0u);
    EXPECT_FALSE(Undo(g.T));
}

TEST(Undo, OneUndoTakesBackTheWholeAction) {
    TPress press;
    // A drag of two cards from A1 to B1; B1's MoveActions push its top card on to C1;
    // the face-down card left on A1 is turned up.
    TTestTable g({"A1=0D0,,,:", "B1=10D0,,:,,XX:[A]>C1", "C1=20.0", "D1=30.0"});
    g.Lay("A1", "-KS AH 2H");
    const std::string before = g.Dump();
    PointerDown(g.T, press, MidX(g.P("A1")), int16_t(g.P("A1")->Top->Below->Y + 5)); // on AH
    PointerMove(g.T, press, 200, 300);
    PointerUp(g.T, press, MidX(g.P("B1")), MidY(g.P("B1")));
    EXPECT_EQ(g.Dump(), "A1 1: KS\nB1 1: AH\nC1 1: 2H\nD1 0:\n");
    EXPECT_EQ(g.T.Journal.size(), 3u);
    ASSERT_TRUE(Undo(g.T));
    EXPECT_EQ(g.Dump(), before);
    EXPECT_EQ(g.T.Journal.size(), 0u);
    EXPECT_FALSE(Undo(g.T));
    ExpectConsistent(g.T);
}

TEST(Undo, GroupsComeBackOneAtATime) {
    TTestTable g({"A1=0.0,,:,:", "B1=10.0,,:,:", "C1=20.0,,:,:"});
    g.Lay("A1", "AH 2H");
    const std::string start = g.Dump();
    Drag(g.T, g.P("A1"), g.P("B1"));
    const std::string afterFirst = g.Dump();
    Drag(g.T, g.P("A1"), g.P("C1"));
    EXPECT_EQ(g.Dump(), "A1 0:\nB1 1: 2H\nC1 1: AH\n");
    ASSERT_TRUE(Undo(g.T));
    EXPECT_EQ(g.Dump(), afterFirst);
    ASSERT_TRUE(Undo(g.T));
    EXPECT_EQ(g.Dump(), start);
    EXPECT_FALSE(Undo(g.T));
}

TEST(Undo, RefusedDropLeavesNothingInTheJournal) {
    TTestTable g({"A1=0.0,,:,:", "B1=10.0,,:,:", "C1=20.0"});
    g.Lay("A1", "AH 2H");
    Drag(g.T, g.P("A1"), g.P("B1"));
    const size_t afterMove = g.T.Journal.size();
    Drag(g.T, g.P("A1"), g.P("C1")); // C1 has no DropRule: the chain goes back
    EXPECT_EQ(g.Dump(), "A1 1: AH\nB1 1: 2H\nC1 0:\n");
    EXPECT_EQ(g.T.Journal.size(), afterMove);
    ASSERT_TRUE(Undo(g.T)); // takes back the move before
    EXPECT_EQ(g.Dump(), "A1 2: AH 2H\nB1 0:\nC1 0:\n");
}

TEST(Undo, ChainGetsTheFaceOfItsBottomCard) {
    TTestTable g({"A1=0.0", "B1=10.0"});
    g.Lay("A1", "KS -AH 2H -3H");
    g.T.BeginUndoGroup(true);
    TCard* chain = TakeChain(*g.P("A1"), g.P("A1")->Top->Below->Below, false);
    chain->SetFace(1);
    ASSERT_TRUE(MoveChain(*g.P("B1"), chain, g.P("A1"), false));
    EXPECT_EQ(g.Cards("B1"), "AH 2H 3H");
    ASSERT_TRUE(Undo(g.T));
    EXPECT_EQ(g.Cards("A1"), "KS -AH -2H -3H");
    EXPECT_EQ(g.Cards("B1"), "");
}

TEST(Undo, PutBackLeavesNoEntry) {
    TPress press;
    TTestTable g({"A1=0D0,,:,:", "B1=10.0,,:,:"});
    g.Lay("A1", "KS AH 5H");
    PointerDown(g.T, press, MidX(g.P("A1")), int16_t(g.P("A1")->Top->Below->Y + 5)); // AH and 5H
    PointerMove(g.T, press, 300, 300);
    PointerUp(g.T, press, MidX(g.P("A1")), MidY(g.P("A1"))); // over their own pile
    EXPECT_EQ(g.Dump(), "A1 3: KS AH 5H\nB1 0:\n");
    EXPECT_EQ(g.T.Journal.size(), 0u);
    EXPECT_FALSE(Undo(g.T));
}

TEST(Undo, TurnOverAfterAPutBackTakesTheActionBeforeWithIt) {
    // The face-down card taken goes back unchanged, so the press leaves no entry; the
    // release then turns it up without a group start, and one undo turns it back and
    // takes back the drag before it too.
    TTestTable g({"A1=0.0,,:,:", "B1=10.0,,:,:", "C1=20.0,,:,:"});
    g.Lay("A1", "-KS");
    g.Lay("B1", "5H");
    Drag(g.T, g.P("B1"), g.P("C1"));
    Drag(g.T, g.P("A1"), g.P("A1"));
    EXPECT_EQ(g.Dump(), "A1 1: KS\nB1 0:\nC1 1: 5H\n");
    ASSERT_EQ(g.T.Journal.size(), 2u);
    EXPECT_FALSE(g.T.Journal.back().GroupStart);
    ASSERT_TRUE(Undo(g.T));
    EXPECT_EQ(g.Dump(), "A1 1: -KS\nB1 1: 5H\nC1 0:\n");
    EXPECT_FALSE(Undo(g.T));
}

TEST(Undo, GivesBackAStocksTurnAndRedoTakesItAgain) {
    // One turn-over allowed. Clicks: turn the waste over, deal its two cards back to it;
    // the next click on the empty stock then does nothing.
    TTestTable g({"S1=0.0R1,,,,,:>+W1|!:<-99W1", "W1=10.0"});
    g.Lay("W1", "2H AH");
    TPile& stock = *g.P("S1");
    auto click = [&] { return ClickPile(stock, stock.Top); };
    ASSERT_TRUE(click());
    EXPECT_EQ(stock.Turns, 1);
    const std::string turned = g.Dump();
    ASSERT_TRUE(click());
    ASSERT_TRUE(click());
    EXPECT_FALSE(click());
    const std::string usedUp = g.Dump();

    ASSERT_TRUE(Undo(g.T));
    ASSERT_TRUE(Undo(g.T));
    EXPECT_EQ(g.Dump(), turned);
    EXPECT_EQ(stock.Turns, 1);
    ASSERT_TRUE(Undo(g.T)); // the turn-over itself
    EXPECT_EQ(g.Dump(), "S1 0:\nW1 2: 2H AH\n");
    EXPECT_EQ(stock.Turns, 0);
    EXPECT_FALSE(Undo(g.T));

    ASSERT_TRUE(Redo(g.T));
    EXPECT_EQ(g.Dump(), turned);
    EXPECT_EQ(stock.Turns, 1);
    ASSERT_TRUE(Redo(g.T));
    ASSERT_TRUE(Redo(g.T));
    EXPECT_EQ(g.Dump(), usedUp);
    EXPECT_FALSE(click()); // the turn taken again is used up again

    // Undone all the way and played anew: the turn given back is there to use.
    while (Undo(g.T)) {
    }
    EXPECT_EQ(stock.Turns, 0);
    EXPECT_TRUE(click());
    EXPECT_EQ(g.Dump(), turned);
    ExpectConsistent(g.T);
}

// A click that gathers two piles and deals the cards out again, with a shuffle each time a
// pile is emptied (two in the middle of the moves), is taken back whole: every card where
// it lay, with its face, and the dice as they were, so that the click made again shuffles
// the same way. Redo gives the shuffled table back.
TEST(Undo, TakesBackAGatherShuffleAndDealWhole) {
    TTestTable g(
        {"R1=0.0,,,,,!:<9A1+9B1>2A1+3B1", "A1=10D0,,,,!&R1=XX:*R1", "B1=20D0,,,,!&R1=XX:*R1"});
    g.Lay("A1", "AH -2H 3H");
    g.Lay("B1", "AS 2S");
    g.T.Random.Seed(4);
    const auto laid = testing_support::Position(g.T);
    const util::TRandom dice = g.T.Random;
    TPile& redeal = *g.P("R1");
    ASSERT_TRUE(ClickPile(redeal, nullptr));
    const std::string dealt = g.Dump();
    const auto shuffled = testing_support::Position(g.T);
    ASSERT_NE(shuffled, laid);

    ASSERT_TRUE(Undo(g.T));
    EXPECT_EQ(testing_support::Position(g.T), laid);
    EXPECT_EQ(g.T.Random, dice);
    EXPECT_FALSE(Undo(g.T));
    ASSERT_TRUE(Redo(g.T));
    EXPECT_EQ(testing_support::Position(g.T), shuffled);
    ASSERT_TRUE(Undo(g.T));
    ASSERT_TRUE(ClickPile(redeal, nullptr));
    EXPECT_EQ(g.Dump(), dealt);
    ExpectConsistent(g.T);
}

} // namespace
