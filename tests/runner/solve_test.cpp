// The solver through the runner, on the bundled games: a solution it prints, played from
// the same deal by the runner as a player's commands, wins the game; every hint is one of
// the moves the runner lists.
#include "script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string Bundled = std::string(DAVAV_SOURCE_DIR) + "/games/davav.INI";

std::vector<std::string> Lines(const std::string& script, uint64_t seed) {
    runner::TScriptOptions options;
    options.IniPath = Bundled;
    options.Seed = seed;
    std::istringstream in(script);
    std::ostringstream out, err;
    EXPECT_EQ(runner::RunScript(in, out, err, options), runner::ScriptOk) << err.str();
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

TEST(RunnerSolve, ASolutionReplaysToAWonGame) {
    struct Deal {
        const char* game;
        uint64_t seed;
    } deals[] = {{"FreeCell", 1},
                 {"FreeCell", 2},
                 {"Yukon", 1},
                 // Kings under the fans, reached only once a fan is gone; a stock turned a
                 // limited number of times, with and without shuffles.
                 {"Bristol", 1},
                 {"La Belle Lucie", 2},
                 {"Perseverance", 4}};
    int solved = 0;
    for (const Deal& deal : deals) {
        SCOPED_TRACE(std::string(deal.game) + " " + std::to_string(deal.seed));
        const std::string game = std::string("game ") + deal.game + "\n";
        const std::vector<std::string> answer = Lines(game + "solve 100000\ndump\n", deal.seed);
        ASSERT_FALSE(answer.empty());
        if (answer[0].rfind("solved ", 0) != 0) continue;
        ++solved;
        const size_t k = std::stoul(answer[0].substr(7));
        ASSERT_GT(answer.size(), k);
        // The position was left as it was: the dump after solve is the deal's.
        std::string replay = game + "dump\n";
        const std::vector<std::string> dealt = Lines(replay, deal.seed);
        EXPECT_TRUE(std::equal(dealt.begin(), dealt.end(), answer.begin() + 1 + long(k)));
        for (size_t i = 1; i <= k; ++i) replay += answer[i] + "\n";
        const std::vector<std::string> played = Lines(replay + "won\n", deal.seed);
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played.back(), "won");
    }
    EXPECT_GE(solved, 6);
}

TEST(RunnerSolve, EveryHintIsALegalMove) {
    for (const char* game : {"Klondike", "FreeCell", "Golf", "Canfield"}) {
        SCOPED_TRACE(game);
        for (uint64_t seed = 1; seed <= 2; ++seed) {
            const std::vector<std::string> lines =
                Lines(std::string("game ") + game + "\nmoves\nhint\n", seed);
            ASSERT_FALSE(lines.empty());
            const std::string hint = lines.back();
            const std::vector<std::string> moves(lines.begin(), lines.end() - 1);
            if (moves.empty())
                EXPECT_EQ(hint, "no moves");
            else
                EXPECT_NE(std::find(moves.begin(), moves.end(), hint), moves.end()) << hint;
        }
    }
}

} // namespace
