// Automatic actions: pulls, pushes and shuffles, and the bounds on runaway definitions.
#include "play/move.h"
#include "play/pointer.h"
#include "play/undo.h"
#include "rules/actions.h"
#include "support/table_builder.h"
#include "util/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_support::ExpectConsistent;
using testing_support::TTestTable;

// The rules' reading alone: the steps a text gives, in order, when each step did what the
// row says ('1' something, '0' nothing), without a card being moved.
TEST(ActionReader, ReadsStepsAlternativeByAlternative) {
    struct Row {
        const char* text; // of A1, which holds AH; S1 is empty
        const char* did;  // the answer to each step in turn
        bool turns;       // read as ClickActions, A1 with R1
        const char* steps;
        bool done, countsTurn;
    } rows[] = {
        {":<S1>-2W1^+A1*T1", "1111", false, "<S1 1 0 >W1 2 -1 ^A1 1 1 *T1", true, false},
        {":>W1*T1", "11", false, ">W1 1 0 >T1 1 0", true, false},   // "*" begins a reference
        {":<+3S1T1", "11", false, "<S1 3 1 <T1 1 0", true, false},  // count and sign per pile
        {":<S1|:<T1", "01", false, "<S1 1 0 <T1 1 0", true, false}, // nothing done: go on
        {":<S1|:<T1", "1", false, "<S1 1 0", true, false},
        {":<S1|:<T1", "00", false, "<S1 1 0 <T1 1 0", false, false},
        {":<Q1S1|:*Z1^Q1", "", false, "", false, false}, // no such piles: no step
        {":<S1 T1", "1", false, "<S1 1 0", true, false}, // the blank ends the text read
        {"XX|:<S1", "", false, "", true, false},         // matched without ":"
        {"!:<S1|XX&S1=!:>S1", "1", false, ">S1 1 0", true, false},
        {":[W1]<S1|:<T1", "1", false, "<T1 1 0", true, false}, // no other pile
        {"XX:<S1", "1", true, "<S1 1 0", true, false},         // no turn-over
        {"!:<S1|XX:<T1", "1", true, "<T1 1 0", true, false},
    };
    for (const Row& row : rows) {
        TTestTable g({row.turns ? "A1=0.0R1" : "A1=0.0", "S1=10.0", "T1=20.0", "W1=30.0"});
        g.Lay("A1", "AH");
        TActionReader reader(*g.P("A1"), row.text, nullptr, row.turns);
        std::string steps;
        TActionStep step;
        for (const char* did = row.did; reader.Next(step); ++did) {
            const char kinds[] = "<>*^";
            steps += std::string(steps.empty() ? "" : " ") + kinds[int(step.Kind)] +
                     PileName(*step.Pile);
            if (step.Kind != TActionKind::Shuffle)
                steps += " " + std::to_string(step.Count) + " " + std::to_string(step.Sign);
            ASSERT_NE(*did, '\0') << row.text << ": more steps than answers";
            reader.Carried(*did == '1');
        }
        EXPECT_EQ(steps, row.steps) << row.text;
        EXPECT_EQ(reader.Done(), row.done) << row.text;
        EXPECT_EQ(reader.CountsTurn(), row.countsTurn) << row.text;
    }
}

// A turn-over under option R is told to be counted once it did something; used up, it is
// passed over.
TEST(ActionReader, CountsATurnOverAgainstTheLimit) {
    TTestTable g({"S1=0.0R1", "W1=10.0"});
    TPile& stock = *g.P("S1");
    for (const bool did : {false, true}) {
        TActionReader reader(stock, "!:<W1", nullptr, true);
        TActionStep step;
        ASSERT_TRUE(reader.Next(step));
        reader.Carried(did);
        EXPECT_FALSE(reader.Next(step));
        EXPECT_EQ(reader.CountsTurn(), did);
    }
    stock.Turns = 1;
    TActionReader usedUp(stock, "!:<W1", nullptr, true);
    TActionStep step;
    EXPECT_FALSE(usedUp.Next(step));
    EXPECT_FALSE(usedUp.Done());
    // Read as MoveActions the same text knows no limit.
    TActionReader moveActions(stock, "!:<W1", nullptr, false);
    EXPECT_TRUE(moveActions.Next(step));
}

TEST(RunActions, ReadsAndRunsTheText) {
    struct Row {
        const char* text; // run on A1; nullptr: absent
        const char* a1;   // bottom first
        bool result;
        const char* after; // the dump of every pile
    } rows[] = {
        {nullptr, "AH", false, "A1 1: AH\nS1 2: 2S 3S\nT1 1: 5C\nW1 0:\n"},
        {"", "AH", false, "A1 1: AH\nS1 2: 2S 3S\nT1 1: 5C\nW1 0:\n"},
        {"XX", "AH", true, "A1 1: AH\nS1 2: 2S 3S\nT1 1: 5C\nW1 0:\n"}, // matched without ":"
        {"XX", "", false, "A1 0:\nS1 2: 2S 3S\nT1 1: 5C\nW1 0:\n"},
        {":", "AH", false, "A1 1: AH\nS1 2: 2S 3S\nT1 1: 5C\nW1 0:\n"},
        {":<W1", "AH", false, "A1 1: AH\nS1 2: 2S 3S\nT1 1: 5C\nW1 0:\n"}, // empty source
        {":<S", "AH", false, "A1 1: AH\nS1 2: 2S 3S\nT1 1: 5C\nW1 0:\n"},  // no number
        {":<Q1", "AH", false, "A1 1: AH\nS1 2: 2S 3S\nT1 1: 5C\nW1 0:\n"}, // no such pile
        {":<S1", "AH", true, "A1 2: AH 3S\nS1 1: 2S\nT1 1: 5C\nW1 0:\n"},
        {":<0S1", "AH", true, "A1 2: AH 3S\nS1 1: 2S\nT1 1: 5C\nW1 0:\n"},
        {":<1S1", "AH", true, "A1 2: AH 3S\nS1 1: 2S\nT1 1: 5C\nW1 0:\n"},
        {":<+2S1", "", true, "A1 2: 3S 2S\nS1 0:\nT1 1: 5C\nW1 0:\n"},
        {":<-S1", "", true, "A1 1: -3S\nS1 1: 2S\nT1 1: 5C\nW1 0:\n"},
        {":<S1 T1", "", true, "A1 1: 3S\nS1 1: 2S\nT1 1: 5C\nW1 0:\n"}, // the blank ends the group
        {":<S1*T1", "", true, "A1 2: 3S 5C\nS1 1: 2S\nT1 0:\nW1 0:\n"}, // "*" is a sign in a group
        {":<S1T1", "", true, "A1 2: 3S 5C\nS1 1: 2S\nT1 0:\nW1 0:\n"},
        {":<S1>W1", "", true, "A1 0:\nS1 1: 2S\nT1 1: 5C\nW1 1: 3S\n"},
        {":>-2W1", "AH 2H", true, "A1 0:\nS1 2: 2S 3S\nT1 1: 5C\nW1 2: -2H -AH\n"},
        {":>W1", "", false, "A1 0:\nS1 2: 2S 3S\nT1 1: 5C\nW1 0:\n"}, // push from an empty owner
        {":<W1|:<T1", "", true, "A1 1: 5C\nS1 2: 2S 3S\nT1 0:\nW1 0:\n"}, // first did nothing
        {"!:<T1|:<S1", "AH", true, "A1 2: AH 3S\nS1 1: 2S\nT1 1: 5C\nW1 0:\n"},
        {":[S]<T1|:<S1", "", true, "A1 1: 3S\nS1 1: 2S\nT1 1: 5C\nW1 0:\n"}, // no other pile
        {"XX&W1=!:<T1", "AH", true, "A1 2: AH 5C\nS1 2: 2S 3S\nT1 0:\nW1 0:\n"},
        {"XX&W1=XX:<T1", "AH", false, "A1 1: AH\nS1 2: 2S 3S\nT1 1: 5C\nW1 0:\n"},
        {"YY|:<T1", "-AH", true, "A1 1: -AH\nS1 2: 2S 3S\nT1 1: 5C\nW1 0:\n"},
        {"YY|:<T1", "AH", true, "A1 2: AH 5C\nS1 2: 2S 3S\nT1 0:\nW1 0:\n"},
        {":*W1", "AH", false, "A1 1: AH\nS1 2: 2S 3S\nT1 1: 5C\nW1 0:\n"}, // shuffle of no cards
        {":*Q1", "AH", false, "A1 1: AH\nS1 2: 2S 3S\nT1 1: 5C\nW1 0:\n"}, // of no pile
        {":*T1", "AH", true, "A1 1: AH\nS1 2: 2S 3S\nT1 1: 5C\nW1 0:\n"},  // one card: done
    };
    for (const Row& row : rows) {
        TTestTable g({"A1=0.0", "S1=10.0", "T1=20.0", "W1=30.0"});
        g.Lay("A1", row.a1);
        g.Lay("S1", "2S 3S");
        g.Lay("T1", "5C");
        const char* name = row.text ? row.text : "(absent)";
        EXPECT_EQ(RunActions(*g.P("A1"), row.text, nullptr), row.result) << name;
        EXPECT_EQ(g.Dump(), row.after) << name;
        ExpectConsistent(g.T);
    }
}

TEST(RunActions, TurnsATopCardInPlace) {
    struct Row {
        const char* text; // run on B1
        const char* a1;   // bottom first
        bool result;
        const char* a1After;
        long journal; // complete entries
    } rows[] = {
        {":^A1", "KS -AH", true, "KS AH", 1}, // no sign: over
        {":^A1", "KS AH", true, "KS -AH", 1},
        {":^+A1", "KS -AH", true, "KS AH", 1},
        {":^+A1", "KS AH", false, "KS AH", 0}, // the face is right already
        {":^-A1", "-AH", false, "-AH", 0},
        {":^-A1", "AH", true, "-AH", 1},
        {":^*A1", "AH", true, "-AH", 1},       // "*" is no sign
        {":^3A1", "KS -AH", true, "KS AH", 1}, // a count turns the top card all the same
        {":^A1", "", false, "", 0},            // an empty pile
        {":^A", "-AH", false, "-AH", 0},       // no number
        {":^Q1", "-AH", false, "-AH", 0},      // no such pile
        {":^", "-AH", false, "-AH", 0},
        {":^+A1|:^-A1", "AH", true, "-AH", 1}, // not done: the next alternative runs
        {":^+A1^A1", "-AH", true, "-AH", 2},   // up and over again, each a move
        {":^A1T1", "-AH", true, "AH", 1},      // one reference only
    };
    for (const Row& row : rows) {
        // A1's MoveActions would send a card on to W1: a turn in place runs none.
        TTestTable g({"A1=0.0,,,,:>W1", "B1=10.0", "W1=20.0", "T1=30.0"});
        g.Lay("A1", row.a1);
        g.T.BeginUndoGroup(true);
        EXPECT_EQ(RunActions(*g.P("B1"), row.text, nullptr), row.result) << row.text;
        EXPECT_EQ(g.Cards("A1"), row.a1After) << row.text;
        EXPECT_EQ(g.Cards("W1"), "") << row.text;
        EXPECT_EQ(std::count_if(g.T.Journal.begin(), g.T.Journal.end(),
                                [](const TUndoRecord& r) { return r.Destination != nullptr; }),
                  row.journal)
            << row.text;
        ExpectConsistent(g.T);
        // Undo turns the card back.
        Undo(g.T);
        EXPECT_EQ(g.Cards("A1"), row.a1) << row.text;
    }
}

// The clicks on a stock S1 that deals W1's cards back and forth: each result in turn
// ('1' done, '0' not), the turns counted, the cards left.
TEST(RunClickActions, TurnsOverUpToTheLimit) {
    struct Row {
        const char* layout; // of S1
        const char* click;
        const char* results;
        int32_t turns;
        const char* s1;
    } rows[] = {
        // Without R every turn-over is made, and none is counted.
        {"0.0", ":>+W1|!:<-99W1", "1111111", 0, "-AH -2H"},
        {"0.0R0", ":>+W1|!:<-99W1", "0", 0, ""}, // R0: never
        {"0.0R1", ":>+W1|!:<-99W1", "1110", 1, ""},
        {"0.0R2", ":>+W1|!:<-99W1", "1111110", 2, ""},
        // Conditions may follow the "!"; other patterns that match an empty pile are no
        // turn-over.
        {"0.0R1", ":>+W1|!&W1=XX:<-99W1", "1110", 1, ""},
        {"0.0R0", ":>+W1|!.:<-99W1", "1111", 0, "-AH -2H"},
        {"0.0R0", ":>+W1|:<-99W1", "1111", 0, "-AH -2H"},
        // An alternative without ":" does nothing and uses no turn; used up, it is passed
        // over like the others.
        {"0.0R1", "!", "111", 0, ""},
        {"0.0R0", "!", "0", 0, ""},
        // A turn-over that moves nothing is not done and uses no turn.
        {"0.0R1", "!:<-99Q1|!:<-99W1", "1", 1, "-AH -2H"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.layout) + " " + row.click);
        TTestTable g({std::string("S1=") + row.layout + ",,,,," + row.click, "W1=10.0"});
        g.Lay("W1", "2H AH");
        std::string results;
        for (size_t i = 0; row.results[i]; ++i) {
            g.T.BeginUndoGroup(true);
            results += RunClickActions(*g.P("S1")) ? '1' : '0';
        }
        EXPECT_EQ(results, row.results);
        EXPECT_EQ(g.P("S1")->Turns, row.turns);
        EXPECT_EQ(g.Cards("S1"), row.s1);
        ExpectConsistent(g.T);
    }
}

TEST(RunClickActions, ATurnIsJournaledAndADealGivesTheTurnsBack) {
    TTestTable g({"S1=0.0R1,,,,,:>+W1|!:<-99W1", "W1=10.0"});
    g.Lay("W1", "2H AH");
    TPile& stock = *g.P("S1");
    g.T.BeginUndoGroup(true);
    ASSERT_TRUE(RunClickActions(stock));
    // Two moves and the turn, one group.
    ASSERT_EQ(g.T.Journal.size(), 3u);
    EXPECT_TRUE(g.T.Journal[0].GroupStart);
    EXPECT_TRUE(g.T.Journal[2].Turn);
    EXPECT_EQ(g.T.Journal[2].Source, &stock);
    EXPECT_EQ(stock.Turns, 1);
    // RunActions, as for MoveActions, counts no turn and knows no limit.
    stock.Detach(stock.Top->ChainBottom());
    g.Lay("W1", "3H");
    EXPECT_TRUE(RunActions(stock, stock.ClickActions.c_str(), nullptr));
    EXPECT_EQ(stock.Turns, 1);
    g.T.DealGame();
    EXPECT_EQ(stock.Turns, 0);
}

TEST(RunActions, SourceListNamesTheOtherPile) {
    TTestTable g({"A1=0.0", "S1=10.0", "T1=20.0"});
    g.Lay("T1", "5C 6C");
    EXPECT_FALSE(RunActions(*g.P("A1"), ":[S1]<T1", g.P("T1")));
    EXPECT_TRUE(RunActions(*g.P("A1"), ":[T1]<T1", g.P("T1")));
    EXPECT_TRUE(RunActions(*g.P("A1"), ":[S1T]<T1", g.P("T1")));
    EXPECT_EQ(g.Cards("A1"), "6C 5C");
}

TEST(RunActions, ShuffleIsJournaledAndUndoneWithTheMoveBeforeIt) {
    TTestTable g({"A1=0.0,,:,:,,:*S1", "S1=10D0,,:,:"});
    g.Lay("A1", "AH");
    g.Lay("S1", "2S -3S 4S 5S 6S");
    const std::string laid = g.Dump();
    TCard* chain = TakeChain(*g.P("A1"), g.P("A1")->Top, false);
    MoveChain(*g.P("S1"), chain, g.P("A1"), false);
    ASSERT_EQ(g.T.Journal.size(), 1u);
    g.T.Random.Seed(3);
    const util::TRandom dice = g.T.Random;
    EXPECT_TRUE(RunActions(*g.P("S1"), ":*S1", nullptr));
    ASSERT_EQ(g.T.Journal.size(), 2u);
    EXPECT_TRUE(g.T.Journal.back().Shuffle);
    EXPECT_NE(g.T.Random, dice);
    ASSERT_TRUE(Undo(g.T));
    EXPECT_EQ(g.Dump(), laid);
    EXPECT_EQ(g.T.Random, dice);
    EXPECT_FALSE(Undo(g.T));
    ExpectConsistent(g.T);
}

TEST(ShufflePile, PermutesInPlaceAndLaysOut) {
    TTestTable g({"A1=0D0"});
    TPile* a = g.Lay("A1", "AH -2H 3H 4H 5H -6H 7H 8H");
    std::vector<std::string> before;
    for (TCard* c = a->Top; c; c = c->Below) before.push_back(CardText(c->Code));
    g.T.Random.Seed(11);
    EXPECT_TRUE(ShufflePile(*a));
    std::vector<std::string> after;
    for (TCard* c = a->Top; c; c = c->Below) after.push_back(CardText(c->Code));
    EXPECT_NE(after, before);
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before); // faces and count unchanged
    EXPECT_EQ(a->Count, 8);
    EXPECT_EQ(a->Top->ChainBottom()->Y, a->Y);
    EXPECT_EQ(a->Top->Y, a->Y + 7 * (96 / 4));
    ExpectConsistent(g.T);

    // The same seed gives the same order.
    TTestTable h({"A1=0D0"});
    h.Lay("A1", "AH -2H 3H 4H 5H -6H 7H 8H");
    h.T.Random.Seed(11);
    ShufflePile(*h.P("A1"));
    EXPECT_EQ(h.Cards("A1"), g.Cards("A1"));

    TTestTable e({"A1=0.0"});
    EXPECT_TRUE(ShufflePile(*e.P("A1"))); // no cards: nothing to do
    EXPECT_EQ(e.P("A1")->Top, nullptr);
}

// A chain of piles A1 .. An, each passing a card that arrives from an A or Z pile on to
// the next; the card starts on Z1. Pile k's actions run nested k deep.
std::vector<std::string> PassingChain(int n) {
    std::vector<std::string> lines = {"Z1=0.0"};
    for (int k = 1; k <= n; ++k) {
        std::string line = "A" + std::to_string(k) + "=0.0";
        if (k < n) line += ",,,,XX:[AZ]>A" + std::to_string(k + 1);
        lines.push_back(line);
    }
    return lines;
}

TEST(RunawayBounds, NestingDepth) {
    // Pile k's run is k deep. The run of pile MaxActionDepth still passes the card on,
    // so with MaxActionDepth + 1 piles it reaches the end; with more piles, the next
    // run would be too deep and the card stops there.
    for (int extra : {1, 5}) {
        const int n = MaxActionDepth + extra;
        TTestTable g(PassingChain(n));
        g.Lay("Z1", "AH");
        g.T.BeginUndoGroup(true);
        TCard* chain = TakeChain(*g.P("Z1"), g.P("Z1")->Top, false);
        ASSERT_TRUE(MoveChain(*g.P("A1"), chain, g.P("Z1"), false));
        // The card stops where a run would be nested one deeper than allowed.
        const int stop = MaxActionDepth + 1;
        std::string key = "A" + std::to_string(stop);
        EXPECT_EQ(g.Cards(key), "AH") << n;
        EXPECT_EQ(g.T.ActionDepth, 0);
        ExpectConsistent(g.T);
        ASSERT_TRUE(Undo(g.T));
        EXPECT_EQ(g.Cards("Z1"), "AH");
        EXPECT_EQ(g.T.Journal.size(), 0u);
    }
}

TEST(RunawayBounds, MovesPerRun) {
    // One card back and forth between A1 and B1, one move per action.
    struct Row {
        int moves;
        const char* a1;
        int journal;
    } rows[] = {
        {MaxActionMoves - 1, "", MaxActionMoves - 1},
        {MaxActionMoves, "AH", MaxActionMoves},
        {MaxActionMoves + 1, "AH", MaxActionMoves}, // the last move is not made
    };
    static_assert(MaxActionMoves % 2 == 0);
    for (const Row& row : rows) {
        TTestTable g({"A1=0.0", "B1=10.0"});
        g.Lay("A1", "AH");
        std::string text = ":";
        for (int i = 0; i < row.moves; ++i) text += i % 2 == 0 ? ">B1" : "<B1";
        EXPECT_TRUE(RunActions(*g.P("A1"), text.c_str(), nullptr));
        EXPECT_EQ(g.Cards("A1"), row.a1) << row.moves;
        EXPECT_EQ(g.T.Journal.size(), size_t(row.journal)) << row.moves;
        // The budget belongs to one outermost run: the next run starts afresh.
        EXPECT_TRUE(RunActions(*g.P("A1"), ":<B1>B1", nullptr));
        ExpectConsistent(g.T);
    }
}

TEST(RunawayBounds, BudgetStopsInsideOneMultiCardMove) {
    // Two moves are left when the push of three cards begins: two of them go.
    TTestTable g({"A1=0.0", "B1=10.0"});
    g.Lay("A1", "AH 2H 3H");
    std::string text = ":";
    for (int i = 0; i < MaxActionMoves - 2; ++i) text += i % 2 == 0 ? ">B1" : "<B1";
    text += ">3B1";
    EXPECT_TRUE(RunActions(*g.P("A1"), text.c_str(), nullptr));
    EXPECT_EQ(g.Cards("A1"), "AH");
    EXPECT_EQ(g.Cards("B1"), "3H 2H");
    EXPECT_EQ(g.T.ActionMoves, MaxActionMoves);
}

TEST(RunawayBounds, PingPongStopsAndStaysUndoable) {
    // Each pile pushes back whatever arrives: every move sets off two more.
    TTestTable g({"A1=0.0,,:,:,:>B1", "B1=10.0,,:,:,:>A1"});
    g.Lay("A1", "AH 2H 3H 4H 5H");
    g.Lay("B1", "AS 2S 3S");
    const std::string start = g.Dump();
    TPress press;
    PointerDown(g.T, press, 42, 57);
    PointerMove(g.T, press, 50, 60);
    PointerUp(g.T, press, 85 + 35, 57);
    EXPECT_EQ(g.T.ActionMoves, MaxActionMoves);
    EXPECT_EQ(g.T.ActionDepth, 0);
    EXPECT_FALSE(g.T.ActionUnderWay);
    EXPECT_EQ(press.Pile, nullptr);
    EXPECT_EQ(g.P("A1")->Count + g.P("B1")->Count, 8);
    ExpectConsistent(g.T);
    ASSERT_TRUE(Undo(g.T));
    EXPECT_EQ(g.Dump(), start);
    EXPECT_FALSE(Undo(g.T));
}

} // namespace
