#include "rules/moverule.h"
#include "rules/registry.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::TTestTable;

namespace {

// The piles, in the order of their keys:
//   P1 -9C 6D 5S (top)   E1 empty   S1 KH   S2 QD JC   W1 3H
//   T1, T2 empty         U1 AS, U2 empty    V1 AS, Z1 empty, V2 empty   D1 -2C
// The list holds them the other way round, so "&U" meets U2 then U1, "&V" meets V2 and
// stops at Z1.
class MoveRuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        functions.AddBuiltins();
        t.T.Functions = &functions;
        t.Lay("P1", "-9C 6D 5S");
        t.Lay("S1", "KH");
        t.Lay("S2", "QD JC");
        t.Lay("W1", "3H");
        t.Lay("U1", "AS");
        t.Lay("V1", "AS");
        t.Lay("D1", "-2C");
    }

    // A drop of a detached chain ("4H 3C", bottom first) onto owner, from source.
    bool Drop(const char* rule, const char* owner, const char* source, const char* chain) {
        TPile* pile = t.P(owner);
        return CheckMoveRule(*pile, rule, source ? t.P(source) : nullptr, t.Chain(chain),
                             pile->Top);
    }

    // A take of the depth top cards of owner.
    bool Take(const char* rule, const char* owner, int depth) {
        TPile* pile = t.P(owner);
        TCard* moving = pile->Top;
        for (int i = 1; i < depth; ++i) moving = moving->Below;
        return CheckMoveRule(*pile, rule, nullptr, moving, moving->Below);
    }

    TRuleRegistry functions;
    TTestTable t{{"P1=0.0", "E1=10.0", "S1=20.0", "S2=30.0", "W1=40.0", "T1=50.0", "T2=60.0",
                  "U1=0.20", "U2=10.20", "V1=20.20", "Z1=30.20", "V2=40.20", "D1=50.20"}};
};

struct TDropRow {
    const char* rule;
    const char* owner;
    const char* source;
    const char* chain; // bottom first
    bool holds;
};

TEST_F(MoveRuleTest, Drops) {
    const TDropRow rows[] = {
        // A tableau: kings onto an empty pile, otherwise other colour and one lower.
        {"!:XK|XX:or", "E1", "S1", "KH", true},
        {"!:XK|XX:or", "E1", "S1", "QH", false},
        {"!:XK|XX:or", "P1", "S1", "4H", true},
        {"!:XK|XX:or", "P1", "S1", "4S", false},
        {"!:XK|XX:or", "P1", "S1", "4H 3H", true}, // only the bottom card is tested
        {"XX:or.", "P1", "S1", "4H 3C", true},
        {"XX:or.", "P1", "S1", "4H 3H", false},
        {"XX:XK", "P1", "S1", "KH QS", true},
        {"XX:XK!", "P1", "S1", "KH QS", false},
        {"!:", "E1", nullptr, "2C 9D", true},
        {"!:", "P1", nullptr, "2C", false},
        // Onto an empty pile the first chain position has no previous card.
        {"!:oR", "E1", "S1", "KH", false},
        // Rules without an alternative that holds.
        {"", "P1", "S1", "4H", false},
        {"|", "P1", "S1", "4H", false},
        {"XX", "P1", "S1", "4H", false},
        {"XX|:", "P1", "S1", "4H", true},
        // The first alternative that holds ends the check; a broken later one is not read.
        {":XX|(((@", "P1", "S1", "4H", true},
        {"YY:XX|:XX", "P1", "S1", "4H", true},
        // Source lists.
        {":[W1]XX!", "P1", "W1", "3C", true},
        {":[W1]XX!", "P1", "S1", "3C", false},
        {":[W1]XX!", "P1", "W1", "3C 2H", false},
        {":[W1]XX!", "P1", nullptr, "3C", false},
        {":[W1S1]XX", "P1", "S1", "3C", true},
        {":[W1 S1]XX", "P1", "S1", "3C", false},
        {":[W1 S1]XX", "P1", "W1", "3C", true},
        {":[2S]XX", "P1", "S2", "3C 2H", true},
        {":[2S]XX", "P1", "S2", "3C", false},
        {":[S]XX", "P1", "S2", "3C 2H", true},
        {":[S3]XX", "P1", "S2", "3C", false},
        {":[W1XX", "P1", "W1", "3C", true}, // an open list runs to the end of the text
        // Conditions on other piles, before and after the ":".
        {"XX:or.&T=!", "P1", "S1", "4H", true},
        {"XX:or.&U=!", "P1", "S1", "4H", false}, // U2 is empty, U1 is not
        {"XX:or.&V=!", "P1", "S1", "4H", true},  // the run of V piles ends at Z1
        {"XX:or.&V1=!", "P1", "S1", "4H", false},
        {"XX&W1=XX:XX", "P1", "S1", "4H", true}, // without a moving card ":" separates
        {"XX&W1=YY:XX", "P1", "S1", "4H", false},
        {":XX&W1=XX:OR", "P1", "S1", "4H", true}, // would the chain fit onto W1?
        {":XX&W1=XX:oR", "P1", "S1", "4H", false},
        {":XX&W1=XX:OR&E1=!", "P1", "S1", "4H", true},
        {":&Q1=XX", "P1", "S1", "4H", false}, // no pile Q1
        {":&E1=XX", "P1", "S1", "4H", false}, // E1 is empty
        {":&E1XX", "P1", "S1", "4H", false},  // no "="
        {":&=XX", "P1", "S1", "4H", false},   // no pile letter
        {"&1=XX:", "P1", "S1", "4H", false},
        {":&+2W1=XX", "P1", "S1", "4H", true}, // count and sign are ignored
        // Rule functions in a rule text.
        {"XX:X@SUM(10)", "P1", "S1", "5C", true}, // a five onto the five of spades
        {"XX:X@SUM(10)", "P1", "S1", "4C", false},
    };
    for (const TDropRow& row : rows)
        EXPECT_EQ(Drop(row.rule, row.owner, row.source, row.chain), row.holds)
            << '"' << row.rule << "\" onto " << row.owner;
}

TEST_F(MoveRuleTest, Takes) {
    const struct {
        const char* rule;
        int depth; // cards taken from the top of P1 (-9C 6D 5S)
        bool holds;
    } rows[] = {
        {":XX!", 1, true},    {":XX!", 2, false},
        {"XX:", 1, true},  // the new top 6D is face up
        {"XX:", 2, false}, // the new top -9C is face down
        {"XX:", 3, false}, // no card stays
        {"!:", 3, true},      {"!:", 1, false},
        {"XX:or", 1, true}, // 5S on 6D: the reference card is the previous card
        {"XX:OR", 1, false},  {"YY:XX.", 2, true},
        {"YY:XX.", 3, false}, {":[P1]XX", 1, false}, // a take has no other pile
        {":XX", 1, true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Take(row.rule, "P1", row.depth), row.holds)
            << '"' << row.rule << "\" taking " << row.depth;
}

TEST_F(MoveRuleTest, RefusesWithoutRuleOrMovingCard) {
    TPile* p1 = t.P("P1");
    EXPECT_FALSE(CheckMoveRule(*p1, nullptr, nullptr, p1->Top, p1->Top->Below));
    EXPECT_FALSE(CheckMoveRule(*p1, ":", nullptr, nullptr, p1->Top));
}

// While cards are dragged from a pile, its conditions see the dragged chain.
TEST_F(MoveRuleTest, ConditionsSeeTheDraggedChain) {
    TPile* d1 = t.P("D1");
    const char* rule = ":&D1=XX!";
    EXPECT_FALSE(Drop(rule, "P1", "D1", "4H"));
    d1->Dragged = t.Chain("AS");
    EXPECT_TRUE(Drop(rule, "P1", "D1", "4H"));
    TCard* two = t.Chain("AS 2S");
    d1->Dragged = two->Above; // a chain is named by its top card
    EXPECT_FALSE(Drop(rule, "P1", "D1", "4H"));
    d1->Dragged = nullptr;
}

// The read position after a condition and after a source list, for the action texts.
TEST_F(MoveRuleTest, ConditionsAndSourcesLeaveThePositionBehindThem) {
    TPile* p1 = t.P("P1");
    const struct {
        const char* text;
        bool withMoving;
        bool holds;
        long end;
    } conditions[] = {
        {"&W1=XX:<S1", false, true, 6},
        {"&W1=XX:OR|", true, true, 9},
        {"&T=!&W1=XX:", false, true, 10},
        {"<S1", false, true, 0},
    };
    for (const auto& row : conditions) {
        TReadPos pos(row.text);
        TCard* moving = row.withMoving ? t.Chain("4H") : nullptr;
        EXPECT_EQ(CheckConditions(*p1, pos, moving), row.holds) << row.text;
        EXPECT_EQ(pos.At - row.text, row.end) << row.text;
    }
    const struct {
        const char* text;
        const char* other;
        int16_t count;
        bool holds;
        long end;
    } sources[] = {
        {"[W1]<T1", "W1", 0, true, 4},     {"[S1W1]>T1", "W1", 5, true, 6},
        {"[3W]>T1", "W1", 2, false, 4},    {"[3W]>T1", "W1", 0, true, 4},
        {"[W1]>T1", nullptr, 0, false, 4}, {"<T1", nullptr, 0, true, 0},
        {"[W1", "S1", 0, false, 3},
    };
    for (const auto& row : sources) {
        TReadPos pos(row.text);
        EXPECT_EQ(CheckSources(pos, row.other ? t.P(row.other) : nullptr, row.count), row.holds)
            << row.text;
        EXPECT_EQ(pos.At - row.text, row.end) << row.text;
    }
}

} // namespace
