// Pile layout and fanning: the grid, LayoutSpec reading, the room of a fan in each
// direction, compression of the steps and the placing of cards, and Resize.
#include "model/notation.h"
#include "model/pile.h"
#include "model/table.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::TTestTable;

namespace {

// A detached chain of n new face-up cards, the ace of hearts at the bottom, then the two
// and so on, all at (0, 0): laid on a pile with Attach, they wait for an Arrange.
TCard* NewCards(TTestTable& t, int n) {
    std::string cards;
    for (int i = 0; i < n; ++i) cards += CardText(int16_t(i % 52 + 1)) + " ";
    return t.Chain(cards);
}

std::vector<TCard*> CardsBottomUp(const TPile& pile) {
    std::vector<TCard*> cards;
    for (TCard* c = pile.Top; c; c = c->Below) cards.insert(cards.begin(), c);
    return cards;
}

// The tables have the classic cards, 71 x 96 on a grid unit of 78 x 105.
TEST(Layout, GridToPixelsTruncates) {
    TTestTable t;
    TTable& table = t.T;
    ASSERT_EQ(table.UnitX, 78);
    ASSERT_EQ(table.UnitY, 105);
    struct Case {
        int16_t x, y, px, py;
    } cases[] = {
        {0, 0, 7, 9},   {10, 10, 85, 114}, {15, 0, 124, 9},  {70, 20, 553, 219},
        {1, 1, 14, 19}, {-1, -1, 0, -1},   {-10, 0, -71, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        int16_t x = c.x, y = c.y;
        table.GridToPixels(x, y);
        EXPECT_EQ(x, c.px);
        EXPECT_EQ(y, c.py);
    }
}

struct LayoutCase {
    const char* layout;
    int16_t x, y, fanX, fanY;
    uint32_t flags;
    int16_t maxCards;
};

TEST(Layout, ReadsPlaceDirectionAndOptions) {
    const LayoutCase cases[] = {
        {"0R0", 7, 9, 17, 0, 0, 9999},
        {"0r0", 7, 9, 11, 0, 0, 9999},
        {"0L0", 7, 9, -17, 0, 0, 9999},
        {"0l0", 7, 9, -11, 0, 0, 9999},
        {"0D0", 7, 9, 0, 24, 0, 9999},
        {"0d0", 7, 9, 0, 16, 0, 9999},
        {"0U0", 7, 9, 0, -24, 0, 9999},
        {"0u0", 7, 9, 0, -16, 0, 9999},
        {"0X0", 7, 9, 0, 0, 0, 9999},
        {"15D0M13", 124, 9, 0, 24, 0, 13},
        {"70.0I", 553, 9, 0, 0, HideWhenEmpty, 9999},
        {"10U20", 85, 219, 0, -24, 0, 9999},
        {"10U20U", 85, 219, 0, -24, Hidden, 9999},
        {"10", 85, 9, 0, 0, 0, 9999},    // ends after x: no direction, y 0
        {"10R", 85, 9, 17, 0, 0, 9999},  // no digits for y
        {"R10", 7, 114, 17, 0, 0, 9999}, // no digits for x
        {"0R0M", 7, 9, 17, 0, 0, 0},     // M without digits: takes no card
        {"0R0M0", 7, 9, 17, 0, 0, 0},
        {"0R0m5", 7, 9, 17, 0, 0, 9999}, // m is read and ignored
        {"0R0m5M", 7, 9, 17, 0, 0, 0},
        {"0R0IU", 7, 9, 17, 0, HideWhenEmpty | Hidden, 9999},
        {"0R0 M7 xDR", 7, 9, 17, 0, 0, 7}, // other characters are skipped
        {"0R0M3M4", 7, 9, 17, 0, 0, 4},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.layout);
        TTestTable t({std::string("A1=") + c.layout});
        TPile* pile = t.P("A1");
        ASSERT_NE(pile, nullptr);
        pile->Flags = 0xF0; // Layout starts the options afresh
        pile->Layout();
        EXPECT_EQ(pile->X, c.x);
        EXPECT_EQ(pile->Y, c.y);
        EXPECT_EQ(pile->Width, 71);
        EXPECT_EQ(pile->Height, 96);
        EXPECT_EQ(pile->FanX, c.fanX);
        EXPECT_EQ(pile->FanY, c.fanY);
        EXPECT_EQ(pile->StepX, c.fanX);
        EXPECT_EQ(pile->StepY, c.fanY);
        EXPECT_EQ(pile->Flags, c.flags);
        EXPECT_EQ(pile->MaxCards, c.maxCards);
    }
}

TEST(Layout, ReadsTurnLimitAndFannedCards) {
    const struct {
        const char* layout;
        int32_t turnLimit, fanCards;
    } cases[] = {
        {"0.0", NoTurnLimit, FanEveryCard},
        {"0R0", NoTurnLimit, FanEveryCard}, // R and V right after x are directions
        {"0V0", NoTurnLimit, FanEveryCard},
        {"0.0R2", 2, FanEveryCard},
        {"0.0R0", 0, FanEveryCard},
        {"0.0R", 0, FanEveryCard}, // no digits: no turn at all
        {"0R0V3", NoTurnLimit, 3},
        {"0R0V", NoTurnLimit, 0},
        {"0.0R1V2M5I", 1, 2},
        {"0.0R2R3", 3, FanEveryCard},           // the last one counts
        {"0.0R65537", 1, FanEveryCard},         // 16 bits, as every number of the layout
        {"0.0r2v3", NoTurnLimit, FanEveryCard}, // lower case is skipped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        TTestTable t({std::string("A1=") + c.layout});
        TPile* pile = t.P("A1");
        EXPECT_EQ(pile->TurnLimit, c.turnLimit);
        EXPECT_EQ(pile->FanCards, c.fanCards);
        // Laid out again (a resize), the options are read afresh and the turns kept.
        pile->Turns = 1;
        pile->TurnLimit = pile->FanCards = 77;
        pile->Layout();
        EXPECT_EQ(pile->TurnLimit, c.turnLimit);
        EXPECT_EQ(pile->FanCards, c.fanCards);
        EXPECT_EQ(pile->Turns, 1);
    }
}

TEST(Layout, KeepsMaxCardsWithoutMAndSkipsAnEmptyLayoutSpec) {
    TTestTable t({"A1=0R0"});
    TPile* pile = t.P("A1");
    pile->MaxCards = 5;
    pile->Layout();
    EXPECT_EQ(pile->MaxCards, 5);

    pile->LayoutSpec.clear();
    pile->X = 123;
    pile->Flags = Hidden;
    pile->Layout();
    EXPECT_EQ(pile->X, 123);
    EXPECT_EQ(pile->Flags, Hidden);
}

TEST(Layout, WholeListAndNoCardSet) {
    TTestTable t({"A1=15D5", "B1=0R10"});
    TTable& table = t.T;
    const TPile* piles[] = {t.P("A1"), t.P("B1")};
    // Out of place first, so that what follows shows this call's work: laid out from the
    // head, every pile of the list is placed.
    for (TPile* p = table.Piles; p; p = p->Next) p->X = p->Y = 0;
    table.Piles->Layout();
    EXPECT_EQ(piles[0]->X, 124);
    EXPECT_EQ(piles[0]->Y, 61);
    EXPECT_EQ(piles[1]->Y, 114);

    // Before a card set is loaded, everything lies at (0, 0) and nothing fans.
    table.SetCardSize(0, 0);
    table.Piles->Layout();
    for (const TPile* p : piles) {
        EXPECT_EQ(p->X, 0);
        EXPECT_EQ(p->Y, 0);
        EXPECT_EQ(p->FanX, 0);
        EXPECT_EQ(p->FanY, 0);
    }
}

struct RoomCase {
    const char* name;
    int16_t fanX, fanY;
    int16_t px, py; // the pile measured
    int16_t qx, qy; // one other pile's card place
    int16_t w, h;   // client size
    int16_t roomX, roomY;
};

// Far away from everything: limits no fan.
constexpr int16_t Away = 2000;

TEST(Layout, RoomInEachDirection) {
    const RoomCase cases[] = {
        {"right, window edge", 17, 0, 7, 9, Away, Away, 640, 480, 560, 0},
        {"right, neighbour 2 px after", 17, 0, 7, 9, 80, 9, 640, 480, 0, 0},
        {"right, neighbour 1 px after", 17, 0, 7, 9, 79, 9, 640, 480, 560, 0},
        {"right, neighbour", 17, 0, 7, 9, 200, 9, 640, 480, 120, 0},
        {"right, overlapping neighbour", 17, 0, 7, 9, 40, 9, 640, 480, 560, 0},
        {"right, neighbour to the left", 17, 0, 300, 9, 7, 9, 640, 480, 267, 0},
        {"right, touching below", 17, 0, 7, 9, 200, 105, 640, 480, 120, 0},
        {"right, 1 px below", 17, 0, 7, 9, 200, 106, 640, 480, 560, 0},
        {"right, overlapping above", 17, 0, 7, 9, 200, -86, 640, 480, 120, 0},
        {"right, touching above", 17, 0, 7, 9, 200, -87, 640, 480, 560, 0},
        {"right, narrow window", 17, 0, 7, 9, Away, Away, 50, 480, 0, 0},
        {"left, window edge", -17, 0, 300, 9, Away, Away, 640, 480, -298, 0},
        {"left, no client width", -17, 0, 300, 9, Away, Away, 0, 0, -298, 0},
        {"left, at the edge", -17, 0, 1, 9, Away, Away, 640, 480, 0, 0},
        {"left, neighbour", -17, 0, 300, 9, 100, 9, 640, 480, -198, 0},
        {"left, neighbour 2 px before", -17, 0, 300, 9, 298, 9, 640, 480, -298, 0},
        {"left, neighbour 3 px before", -17, 0, 300, 9, 297, 9, 640, 480, -1, 0},
        {"left, neighbour to the right", -17, 0, 300, 9, 400, 9, 640, 480, -298, 0},
        {"left, other row", -17, 0, 300, 9, 100, 106, 640, 480, -298, 0},
        {"down, window edge", 0, 24, 7, 9, Away, Away, 640, 480, 0, 373},
        {"down, neighbour 2 px below", 0, 24, 7, 9, 7, 107, 640, 480, 0, 373},
        {"down, neighbour 3 px below", 0, 24, 7, 9, 7, 108, 640, 480, 0, 1},
        {"down, neighbour", 0, 24, 7, 9, 7, 300, 640, 480, 0, 193},
        {"down, overlapping neighbour", 0, 24, 7, 9, 7, 50, 640, 480, 0, 373},
        {"down, touching right", 0, 24, 7, 9, 78, 300, 640, 480, 0, 193},
        {"down, 1 px right", 0, 24, 7, 9, 79, 300, 640, 480, 0, 373},
        {"down, overlapping left", 0, 24, 7, 9, -63, 300, 640, 480, 0, 193},
        {"down, touching left", 0, 24, 7, 9, -64, 300, 640, 480, 0, 373},
        {"down, low window", 0, 24, 7, 9, Away, Away, 640, 50, 0, 0},
        {"up, window edge", 0, -24, 7, 300, Away, Away, 640, 480, 0, -298},
        {"up, no client height", 0, -24, 7, 300, Away, Away, 0, 0, 0, -298},
        {"up, neighbour", 0, -24, 7, 300, 7, 100, 640, 480, 0, -198},
        {"up, neighbour 2 px above", 0, -24, 7, 300, 7, 298, 640, 480, 0, -298},
        {"up, neighbour 3 px above", 0, -24, 7, 300, 7, 297, 640, 480, 0, -1},
        {"up, neighbour below", 0, -24, 7, 300, 7, 500, 640, 480, 0, -298},
        {"unfanned", 0, 0, 7, 9, 80, 9, 640, 480, 0, 0},
    };
    for (const RoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The neighbour comes first in the list: every other pile counts, not only those
        // after the one measured.
        TTestTable t({"P1=0.0", "Q1=0.0"});
        TPile& p = *t.P("P1");
        TPile& q = *t.P("Q1");
        p.X = c.px, p.Y = c.py, p.FanX = c.fanX, p.FanY = c.fanY;
        q.X = c.qx, q.Y = c.qy;
        p.RoomX = p.RoomY = 999;
        t.T.Piles->MeasureRoom(c.w, c.h);
        EXPECT_EQ(p.RoomX, c.roomX);
        EXPECT_EQ(p.RoomY, c.roomY);
    }
}

TEST(Layout, RoomTakesTheNearestNeighbourHiddenOrNot) {
    // Laid out and measured on the 640 x 480 table: A1 at 7..78; C1 at 241, B1 (hidden)
    // at 319.
    TTestTable t({"A1=0R0", "B1=40.0U", "C1=30.0"});
    EXPECT_EQ(t.P("A1")->RoomX, 241 - 78 - 2);
    t.P("C1")->X = 400;
    t.T.Piles->MeasureRoom(640, 480);
    EXPECT_EQ(t.P("A1")->RoomX, 319 - 78 - 2);
}

struct ArrangeCase {
    const char* name;
    int16_t fanX, fanY, roomX, roomY;
    int cards;
    int16_t stepX, stepY;
};

TEST(Layout, ArrangeCompressesAndPlaces) {
    const ArrangeCase cases[] = {
        {"down, room 150", 0, 24, 0, 150, 20, 0, 7},
        {"down, room 20: 2 px", 0, 24, 0, 20, 20, 0, 2},
        {"down, fits exactly", 0, 24, 0, 456, 20, 0, 24},
        {"down, 1 px short", 0, 24, 0, 455, 20, 0, 23},
        {"down, single card", 0, 24, 0, 0, 1, 0, 24},
        {"down, two cards, no room", 0, 24, 0, 0, 2, 0, 2},
        {"right", 17, 0, 100, 0, 10, 11, 0},
        {"right, 2 px", 17, 0, 10, 0, 10, 2, 0},
        {"left", -17, 0, -100, 0, 10, -11, 0},
        {"left, 2 px", -17, 0, -10, 0, 10, -2, 0},
        {"left, fits exactly", -17, 0, -153, 0, 10, -17, 0},
        {"up", 0, -24, 0, -50, 5, 0, -12},
        {"up, 2 px", 0, -16, 0, -3, 5, 0, -2},
        {"unfanned", 0, 0, 0, 0, 5, 0, 0},
        {"diagonal, x limits", 20, 10, 50, 999, 6, 10, 5},
        {"diagonal, y limits", 20, 10, 999, 20, 6, 8, 4},
    };
    for (const ArrangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTestTable t({"A1=0.0"});
        TPile* pile = t.P("A1");
        pile->FanX = c.fanX, pile->FanY = c.fanY;
        pile->RoomX = c.roomX, pile->RoomY = c.roomY;
        ASSERT_NE(pile->Attach(NewCards(t, c.cards)), nullptr);
        pile->Count = 77; // recounted
        EXPECT_TRUE(pile->Arrange(false));
        EXPECT_EQ(pile->Count, c.cards);
        EXPECT_EQ(pile->StepX, c.stepX);
        EXPECT_EQ(pile->StepY, c.stepY);
        const auto cards = CardsBottomUp(*pile);
        for (int k = 0; k < c.cards; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(cards[k]->X, 7 + k * c.stepX);
            EXPECT_EQ(cards[k]->Y, 9 + k * c.stepY);
            EXPECT_EQ(cards[k]->Width, 71);
            EXPECT_EQ(cards[k]->Height, 96);
        }
    }
}

TEST(Layout, ArrangeFansOnlyTheTopCards) {
    const struct {
        const char* name;
        int32_t fanCards;
        int cards;
        int16_t fanX, roomX;
        int16_t stepX;
        int squared; // cards lying on the pile's place under the first fanned one
    } cases[] = {
        {"V3, six cards", 3, 6, 17, 500, 17, 3},
        {"V3, three cards", 3, 3, 17, 500, 17, 0},
        {"V larger than the pile", 5, 3, 17, 500, 17, 0},
        {"V1: the top card alone", 1, 4, 17, 500, 17, 3},
        {"V0: nothing fanned", 0, 4, 17, 500, 17, 4},
        {"every card", FanEveryCard, 6, 17, 500, 17, 0},
        // The room is shared by the fanned cards only: two steps, not thirty-nine.
        {"V3 of forty, room 20", 3, 40, 17, 20, 10, 37},
        {"V3, room 2: the 2 px minimum", 3, 10, 17, 2, 2, 7},
        {"V3 leftward", 3, 5, -17, -500, -17, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestTable t({"A1=40.0"});
        TPile* pile = t.P("A1");
        pile->FanCards = c.fanCards;
        pile->FanX = c.fanX;
        pile->RoomX = c.roomX;
        ASSERT_NE(pile->Attach(NewCards(t, c.cards)), nullptr);
        EXPECT_TRUE(pile->Arrange(false));
        EXPECT_EQ(pile->StepX, c.stepX);
        const auto cards = CardsBottomUp(*pile);
        for (int k = 0; k < c.cards; ++k) {
            SCOPED_TRACE(k);
            const int step = k < c.squared ? 0 : k - c.squared;
            EXPECT_EQ(cards[k]->X, pile->X + step * c.stepX);
            EXPECT_EQ(cards[k]->Y, pile->Y);
        }
    }
}

TEST(Layout, ArrangeBringsTheNextCardIntoTheFan) {
    // A waste of five fanned three: the top card taken, the card below the fan joins it
    // and every card moves up one place, also when the new top happens to lie where the
    // top belongs.
    TTestTable t({"W1=10R0V3"});
    TPile& waste = *t.P("W1");
    waste.Attach(NewCards(t, 5));
    waste.Arrange(false);
    auto cards = CardsBottomUp(waste);
    EXPECT_EQ(cards[4]->X, waste.X + 34);
    TCard* top = waste.Detach(waste.Top);
    ASSERT_NE(top, nullptr);
    cards[3]->X = int16_t(waste.X + 34); // in the top's place already
    EXPECT_TRUE(waste.Arrange(false));
    EXPECT_EQ(cards[1]->X, waste.X);
    EXPECT_EQ(cards[2]->X, waste.X + 17);
    EXPECT_EQ(cards[3]->X, waste.X + 34);
    EXPECT_FALSE(waste.Arrange(false)); // and now nothing is out of place
}

TEST(Layout, ArrangeOnlyWhenTheTopCardIsOutOfPlace) {
    TTestTable t({"A1=0D0", "B1=20.0", "C1=40D0"});
    TPile& fanned = *t.P("A1");
    TPile& squared = *t.P("B1");
    TPile& single = *t.P("C1");
    fanned.Attach(NewCards(t, 4));
    squared.Attach(NewCards(t, 4));
    single.Attach(NewCards(t, 1));

    for (TPile* p : {&fanned, &squared, &single}) EXPECT_TRUE(p->Arrange(false));
    EXPECT_EQ(single.Top->X, single.X);
    EXPECT_EQ(single.Top->Y, single.Y);
    // Again: fanned piles whose top card lies in place report nothing placed, a squared
    // pile is always placed.
    EXPECT_FALSE(fanned.Arrange(false));
    EXPECT_FALSE(single.Arrange(false));
    EXPECT_TRUE(squared.Arrange(false));

    // Only the top card is looked at: a card below it out of place stays there.
    TCard* second = fanned.Top->Below;
    second->X = 300;
    EXPECT_FALSE(fanned.Arrange(false));
    EXPECT_EQ(second->X, 300);
    fanned.Top->Y = 0;
    EXPECT_TRUE(fanned.Arrange(false));
    EXPECT_EQ(second->X, fanned.X);

    // Placing refreshes each card's size from the table.
    t.T.SetCardSize(50, 60);
    fanned.Top->Y = 0;
    EXPECT_TRUE(fanned.Arrange(false));
    for (TCard* c = fanned.Top; c; c = c->Below) {
        EXPECT_EQ(c->Width, 50);
        EXPECT_EQ(c->Height, 60);
    }
}

TEST(Layout, ArrangeAllGoesDownTheList) {
    TTestTable t({"A1=0D0", "B1=20D0", "C1=40D0"});
    TPile* const piles[] = {t.P("A1"), t.P("B1"), t.P("C1")};
    piles[0]->Attach(NewCards(t, 3));
    piles[1]->Attach(NewCards(t, 3));
    TPile& head = *t.T.Piles; // C1, empty
    ASSERT_EQ(&head, piles[2]);

    EXPECT_FALSE(head.Arrange(false));
    EXPECT_EQ(piles[0]->Top->Y, 0);
    EXPECT_EQ(head.Count, 0);
    // An empty head still passes on, and with a pile after it the result is true.
    EXPECT_TRUE(head.Arrange(true));
    EXPECT_EQ(piles[0]->Top->Y, 9 + 2 * 24);
    EXPECT_EQ(piles[1]->Top->Y, 9 + 2 * 24);
    EXPECT_EQ(piles[0]->Count, 3);
    // The last pile of the list gives its own result.
    EXPECT_FALSE(piles[0]->Arrange(true));
}

TEST(Layout, StepsGoBackTowardNominalWhenCardsLeave) {
    TTestTable t({"A1=0D0"});
    TPile* pile = t.P("A1");
    pile->RoomY = 150;
    pile->Attach(NewCards(t, 20));
    pile->Arrange(false);
    EXPECT_EQ(pile->StepY, 7);

    // Take the top 17 cards off.
    auto cards = CardsBottomUp(*pile);
    cards[3]->Below = nullptr;
    cards[2]->Above = nullptr;
    pile->Top = cards[2];
    EXPECT_TRUE(pile->Arrange(false));
    EXPECT_EQ(pile->Count, 3);
    EXPECT_EQ(pile->StepY, 24);
    EXPECT_EQ(pile->Top->Y, 9 + 48);
}

TEST(Layout, Resize) {
    TTestTable empty;
    EXPECT_FALSE(empty.T.Resize(300, 200));

    // Right at (7, 9), down at (7, 114), left at (631, 9), up at (631, 324).
    TTestTable t({"R1=0R0", "D1=0D10", "L1=80L0", "U1=80U30"});
    TTable& table = t.T;
    TPile* const piles[] = {t.P("R1"), t.P("D1"), t.P("L1"), t.P("U1")};
    for (TPile* p : piles) p->Attach(NewCards(t, 5));

    EXPECT_TRUE(table.Resize(0, 0));
    struct Expect {
        int16_t roomX, roomY, stepX, stepY;
    };
    const Expect tiny[] = {{0, 0, 2, 0}, {0, 0, 0, 2}, {-622, 0, -17, 0}, {0, -313, 0, -24}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(piles[i]->Letter);
        EXPECT_EQ(piles[i]->RoomX, tiny[i].roomX);
        EXPECT_EQ(piles[i]->RoomY, tiny[i].roomY);
        EXPECT_EQ(piles[i]->StepX, tiny[i].stepX);
        EXPECT_EQ(piles[i]->StepY, tiny[i].stepY);
        EXPECT_EQ(piles[i]->Top->X, piles[i]->X + 4 * tiny[i].stepX);
        EXPECT_EQ(piles[i]->Top->Y, piles[i]->Y + 4 * tiny[i].stepY);
    }

    EXPECT_TRUE(table.Resize(640, 480));
    const Expect full[] = {{551, 0, 17, 0}, {0, 268, 0, 24}, {-622, 0, -17, 0}, {0, -313, 0, -24}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(piles[i]->Letter);
        EXPECT_EQ(piles[i]->RoomX, full[i].roomX);
        EXPECT_EQ(piles[i]->RoomY, full[i].roomY);
        EXPECT_EQ(piles[i]->StepX, full[i].stepX);
        EXPECT_EQ(piles[i]->StepY, full[i].stepY);
        EXPECT_EQ(piles[i]->Top->X, piles[i]->X + 4 * full[i].stepX);
        EXPECT_EQ(piles[i]->Top->Y, piles[i]->Y + 4 * full[i].stepY);
    }
}

} // namespace
