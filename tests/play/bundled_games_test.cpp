// Rules of the bundled games that a random deal seldom shows, played on positions laid out
// by hand on the bundled definitions: Spider's completed runs and its stock, Canfield's
// spaces.
#include "model/table.h"
#include "play/pointer.h"
#include "play/undo.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string BundledFile = std::string(DAVAV_SOURCE_DIR) + "/games/davav.INI";

class BundledGame : public ::testing::Test {
  protected:
    // Loads a bundled game with every pile empty, ready for Lay.
    void Load(const char* game) { ASSERT_TRUE(t.T.LoadGame(BundledFile, game)); }

    // Where a player presses a pile's top card, or its base when it is empty.
    static POINT Top(const TPile* pile) {
        if (const TCard* c = pile->Top) return {int16_t(c->X + c->Width / 2), int16_t(c->Y + 10)};
        return {int16_t(pile->X + pile->Width / 2), int16_t(pile->Y + pile->Height / 2)};
    }

    void Drag(const char* from, const char* to) {
        const POINT a = Top(t.P(from));
        PointerDown(t.T, press, a.x, a.y);
        const POINT b = Top(t.P(to));
        PointerMove(t.T, press, b.x, b.y);
        PointerUp(t.T, press, b.x, b.y);
    }

    void Click(const char* pile) {
        const POINT a = Top(t.P(pile));
        PointerDown(t.T, press, a.x, a.y);
        PointerUp(t.T, press, a.x, a.y);
    }

    testing_support::TTestTable t;
    TPress press;
};

constexpr const char* SpadesKingToTwo = "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S";

TEST_F(BundledGame, SpiderSendsARunOfOneSuitToTheFirstEmptyFoundation) {
    Load("Spider");
    t.Lay("T1", std::string("-5H ") + SpadesKingToTwo);
    t.Lay("T2", "9H AS");
    t.Lay("T3", SpadesKingToTwo);
    t.Lay("T4", "9H AS");
    const std::string laid = t.Dump();

    // The ace completes T1's run: all thirteen go to F1, king on top, and T1's face-down
    // five turns up.
    Drag("T2", "T1");
    EXPECT_EQ(t.Cards("F1"), "AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS");
    EXPECT_EQ(t.Cards("T1"), "5H");
    // The second run finds F1 taken and goes to F2.
    Drag("T4", "T3");
    EXPECT_EQ(t.P("F2")->Count, 13);
    EXPECT_EQ(t.Cards("T3"), "");

    // Each undo takes back one drag with the run it completed.
    EXPECT_TRUE(Undo(t.T));
    EXPECT_TRUE(Undo(t.T));
    EXPECT_EQ(t.Dump(), laid);
    EXPECT_FALSE(Undo(t.T));
}

TEST_F(BundledGame, SpiderRunOfMixedSuitsStays) {
    Load("Spider");
    t.Lay("T1", "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2H");
    t.Lay("T2", "AS");
    Drag("T2", "T1");
    EXPECT_EQ(t.P("T1")->Count, 13);
    EXPECT_EQ(t.P("F1")->Count, 0);
}

TEST_F(BundledGame, SpiderStockDealsOnlyWhenNoColumnIsEmpty) {
    Load("Spider");
    for (int i = 1; i <= 9; ++i) t.Lay("T" + std::to_string(i), "9H");
    t.Lay("S1", "-AC -2C -3C -4C -5C -6C -7C -8C -9C -TC -JC");
    // T10 is empty: the click does nothing.
    Click("S1");
    EXPECT_EQ(t.P("S1")->Count, 11);
    t.Lay("T10", "9H");
    // The top card goes to T1, the next to T2, and so on, each face up.
    Click("S1");
    EXPECT_EQ(t.Cards("S1"), "-AC");
    EXPECT_EQ(t.Cards("T1"), "9H JC");
    EXPECT_EQ(t.Cards("T10"), "9H 2C");
}

TEST_F(BundledGame, CanfieldFillsASpaceFromTheReserveThenFromTheWaste) {
    Load("Canfield");
    t.Lay("F1", "5C");
    t.Lay("T1", "AH");
    t.Lay("T2", "2S");
    t.Lay("T3", "9D");
    t.Lay("T4", "4S");
    t.Lay("S1", "-7D -4H -3H");

    // The reserve is empty: the space stays open, and only the waste may fill it.
    Drag("T1", "T2");
    EXPECT_EQ(t.Cards("T2"), "2S AH");
    EXPECT_EQ(t.Cards("T1"), "");
    Drag("T3", "T1");
    EXPECT_EQ(t.Cards("T1"), "") << "a tableau card never goes into a space";
    Click("S1");
    EXPECT_EQ(t.Cards("W1"), "3H 4H 7D") << "three cards, the third on top";
    Drag("W1", "T1");
    EXPECT_EQ(t.Cards("T1"), "7D");

    // With cards in the reserve, a space is filled at once by its top card.
    t.Lay("R1", "QD QS");
    t.Lay("T3", "8C");
    Drag("T1", "T3");
    EXPECT_EQ(t.Cards("T3"), "9D 8C 7D");
    EXPECT_EQ(t.Cards("T1"), "QS");
    EXPECT_EQ(t.Cards("R1"), "QD");
    // One undo takes back the move and the refill together.
    EXPECT_TRUE(Undo(t.T));
    EXPECT_EQ(t.Cards("T1"), "7D");
    EXPECT_EQ(t.Cards("R1"), "QD QS");
}

} // namespace
