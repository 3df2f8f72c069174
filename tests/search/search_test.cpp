// The search on small hand-laid positions: legal moves, the solver's three answers, the
// table left as it was, and hints taken from the legal moves.
#include "model/notation.h"
#include "model/position.h"
#include "play/undo.h"
#include "search/hint.h"
#include "search/moves.h"
#include "search/solver.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_support::TTestTable;

// A foundation for hearts from the ace, two columns (the second takes only kings) and a
// waste that gives its top card away.
const std::vector<std::string> Small = {
    "F1=0.0,,!:HA!|XX:UR!",
    "T1=10D0,,!:XX|XX:or,:XX!",
    "T2=20D0,,!:XK,:XX!",
    "W1=30.0,,,:XX!",
};

std::vector<std::string> Texts(TSearchGame& game, const std::vector<TMove>& moves) {
    std::vector<std::string> texts;
    for (const TMove& move : moves) texts.push_back(MoveText(game, move));
    return texts;
}

TEST(LegalMoves, EveryActionThatChangesThePositionOnceInAStableOrder) {
    TTestTable t(Small);
    t.T.WinRule = "F";
    t.Lay("T1", "3H AH");
    t.Lay("W1", "KS 2H");
    TSearchGame game(t.T);
    // AH goes home by a click or a drag: one position, so one move, the drag (a click
    // that sends it to the first pile that takes it is that drag). The two of hearts has
    // nowhere to go but the foundation, which refuses it; nothing takes the king.
    const std::vector<std::string> moves = Texts(game, LegalMoves(game));
    EXPECT_EQ(moves, (std::vector<std::string>{"drag T1 F1"}));
    EXPECT_EQ(Texts(game, LegalMoves(game)), moves);

    ASSERT_TRUE(ApplyMove(game, LegalMoves(game)[0]));
    EXPECT_EQ(t.Cards("F1"), "AH");
    // Now the two can go home from the waste, and nothing takes the three.
    EXPECT_EQ(Texts(game, LegalMoves(game)), (std::vector<std::string>{"drag W1 F1"}));
    // A move is one player action: one undo takes it back.
    ASSERT_TRUE(Undo(t.T));
    EXPECT_EQ(t.Cards("T1"), "3H AH");
    EXPECT_TRUE(LegalMoves(game).size() == 1);
}

// Only what the pointer can reach is moved: K1's card under T1's empty base can be neither
// pressed nor dropped on while the base covers it whole (a click still sends W1's card
// there), and can be once a strip of it shows beside T1.
TEST(LegalMoves, ACoveredCardIsReachedOnlyWhereItShows) {
    for (const char* k1 : {"K1=10.0,,:XX,:XX!", "K1=7.0,,:XX,:XX!"}) {
        TTestTable t({k1, "T1=10.0,,,:XX!", "W1=30.0,,:XX,:XX!"});
        t.Lay("K1", "5C");
        t.Lay("W1", "4H");
        TSearchGame game(t.T);
        const bool shows = std::string(k1).find("7.0") != std::string::npos;
        EXPECT_EQ(Texts(game, LegalMoves(game)),
                  shows ? (std::vector<std::string>{"drag K1 W1", "drag W1 K1"})
                        : std::vector<std::string>{"click W1"})
            << k1;
    }
}

// The pointer cannot drop a chain on a hidden pile; a click that sends it there is a move
// of its own.
TEST(LegalMoves, AClickToAHiddenPileIsAMoveOfItsOwn) {
    TTestTable t({"D1=0.0U,,:XX", "T1=10D0,,,:XX!", "T2=20D0,,:XX"});
    t.Lay("T1", "5C");
    TSearchGame game(t.T);
    EXPECT_EQ(Texts(game, LegalMoves(game)), (std::vector<std::string>{"click T1", "drag T1 T2"}));
}

TEST(Solve, FindsAShortSolutionThatWins) {
    TTestTable t(Small);
    t.T.WinRule = "F";
    t.Lay("T1", "3H AH");
    t.Lay("W1", "2H");
    TSearchGame game(t.T);
    const TSolveResult result = Solve(game, {});
    ASSERT_EQ(result.Outcome, TSolveOutcome::Solved);
    EXPECT_EQ(Texts(game, result.Moves),
              (std::vector<std::string>{"drag T1 F1", "drag W1 F1", "drag T1 F1"}));
    for (const TMove& move : result.Moves) ASSERT_TRUE(ApplyMove(game, move));
    EXPECT_EQ(t.Cards("F1"), "AH 2H 3H");
}

// The ace lies under the two, and the only space takes kings: nothing can ever free it.
TEST(Solve, ProvesAGameLostWhenEveryPositionHasBeenSearched) {
    TTestTable t(Small);
    t.T.WinRule = "F";
    t.Lay("T1", "AH 2H");
    t.Lay("W1", "QS");
    TSearchGame game(t.T);
    const TSolveResult result = Solve(game, {});
    EXPECT_EQ(result.Outcome, TSolveOutcome::Unsolvable);
    EXPECT_GE(result.Positions, 1u);

    // A bound below the reachable positions gives up instead.
    TTestTable big({"S1=0.0,,,,,:>+W1|!:<-99W1", "W1=10.0,,,:XX!", "F1=20.0,,!:HA!|XX:UR!"});
    big.T.WinRule = "F";
    big.Lay("S1", "-KS -QS -JS -TS -9S -8S -7S -2H -AH");
    TSearchGame cycle(big.T);
    TSolveOptions few;
    few.MaxPositions = 3;
    const TSolveResult gaveUp = Solve(cycle, few);
    EXPECT_EQ(gaveUp.Outcome, TSolveOutcome::GaveUp);
    // The stock and waste turn round and round: every position is met once.
    EXPECT_EQ(Solve(cycle, {}).Outcome, TSolveOutcome::Unsolvable);
}

// Only a click on the stock moves anything: the foundation has no drop rule.
TEST(Solve, WinsAGameWonOnlyThroughClickActions) {
    TTestTable t({"S1=0.0,,,,,:>+F1", "F1=10.0"});
    t.T.WinRule = "F";
    t.Lay("S1", "-5C -KD -AH");
    TSearchGame game(t.T);
    const TSolveResult result = Solve(game, {});
    ASSERT_EQ(result.Outcome, TSolveOutcome::Solved);
    EXPECT_EQ(Texts(game, result.Moves),
              (std::vector<std::string>{"click S1", "click S1", "click S1"}));
}

// The ace lies under the three in the stock: only a second pass through it, after the
// waste has been turned over, brings the two and three home.
TEST(Solve, KeepsToTheStocksTurnLimit) {
    const struct {
        const char* stock;
        TSolveOutcome outcome;
    } rows[] = {
        {"S1=0.0,,,,,:>+W1|!:<-99W1", TSolveOutcome::Solved},
        {"S1=0.0R1,,,,,:>+W1|!:<-99W1", TSolveOutcome::Solved},
        {"S1=0.0R0,,,,,:>+W1|!:<-99W1", TSolveOutcome::Unsolvable},
    };
    for (const auto& row : rows) {
        TTestTable t({row.stock, "W1=10.0,,,:XX!", "F1=20.0,,!:HA!|XX:UR!"});
        t.T.WinRule = "F";
        t.Lay("S1", "-AH -3H -2H");
        TSearchGame game(t.T);
        EXPECT_EQ(Solve(game, {}).Outcome, row.outcome) << row.stock;
    }
}

// The same cards are another position while a limited stock has used more of its turns.
TEST(PositionKey, CountsTheTurnsOfALimitedStock) {
    for (const char* stock : {"S1=0.0R3,,,,,!:<W1", "S1=0.0,,,,,!:<W1"}) {
        TTestTable t({stock, "W1=10.0"});
        t.Lay("W1", "AH");
        TSearchGame game(t.T);
        const uint64_t fresh = PositionKey(t.T, game.Keys);
        t.P("S1")->Turns = 1;
        const bool limited = t.P("S1")->TurnLimit != NoTurnLimit;
        EXPECT_EQ(PositionKey(t.T, game.Keys) != fresh, limited) << stock;
    }
}

TEST(Solve, LeavesTheTableAsItWas) {
    TTestTable t(Small);
    t.T.WinRule = "F";
    t.Lay("T1", "3H AH");
    t.Lay("W1", "2H");
    TSearchGame game(t.T);
    ASSERT_TRUE(ApplyMove(game, LegalMoves(game)[0]));
    TPosition before;
    t.T.SavePosition(before);
    const std::string dump = t.Dump();
    const size_t journal = t.T.Journal.size();
    ASSERT_EQ(Solve(game, {}).Outcome, TSolveOutcome::Solved);
    EXPECT_EQ(t.Dump(), dump);
    EXPECT_EQ(t.T.Journal.size(), journal);
    EXPECT_EQ(t.T.Moves, before.Moves);
    EXPECT_FALSE(t.T.WonReported);
    // Undo still takes back the move made before the search.
    ASSERT_TRUE(Undo(t.T));
    EXPECT_EQ(t.Cards("F1"), "");
}

TEST(Hint, SuggestsALegalMoveAndNoneWhenThereIsNone) {
    TTestTable t(Small);
    t.T.WinRule = "F";
    t.Lay("T1", "3H AH");
    t.Lay("W1", "KS 2H");
    TSearchGame game(t.T);
    const std::vector<TMove> moves = LegalMoves(game);
    const std::optional<TMove> hint = Hint(game, {});
    ASSERT_TRUE(hint);
    EXPECT_NE(std::find(moves.begin(), moves.end(), *hint), moves.end());

    TTestTable stuck(Small);
    stuck.T.WinRule = "F";
    stuck.Lay("T1", "AH 2H");
    TSearchGame none(stuck.T);
    EXPECT_FALSE(Hint(none, {}));
}

} // namespace
