// The scenario runner called in-process: how it reads script lines and reports the ones it
// cannot read, and what its printing commands show.
#include "script.h"

#include "platform/module.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const char* const SmallGame = "[Small]\n"
                              "A1=0D0,-SK-S5H7,,:XX\n"
                              "B1=10D0,DK,XX:or,:XX!\n"
                              "A2=20.0\n"
                              "C1=30D0,C8,XX:or\n";

struct TRun {
    int Status;
    std::string Out, Err;
};

TRun Play(const std::string& script, const std::string& ini, const std::string& cards = "") {
    runner::TScriptOptions options;
    options.IniPath = ini;
    options.ScriptName = "t.script";
    options.CardSet = cards;
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = runner::RunScript(in, out, err, options);
    return {status, out.str(), err.str()};
}

class ScriptTest : public ::testing::Test {
  protected:
    testing_support::TempDir Dir;
    std::string Ini = Dir.Write("davav.INI", SmallGame);
};

TEST_F(ScriptTest, LinesItCannotReadEndTheRunWithTheirPlace) {
    struct TCase {
        const char* Line;
        const char* Message;
    } cases[] = {
        {"bogus 1", "unknown command near 'bogus'"},
        {"down 1", "missing operand: down X Y near '1'"},
        {"down 1 2 3", "too many operands: down X Y near '3'"},
        {"move x 2", "expected a number near 'x'"},
        {"up 1 40000", "expected a number near '40000'"},
        {"pointer 1 2x", "expected a number near '2x'"},
        {"click 7", "expected a pile name near '7'"},
        {"click A256", "expected a pile name near 'A256'"},
        {"click A-1", "expected a pile name near 'A-1'"},
        {"click Z9", "no such pile near 'Z9'"},
        {"click a1", "no such pile near 'a1'"},
        {"click A1:4", "no such card near 'A1:4'"},
        {"click A1:0", "no such card near 'A1:0'"},
        {"click A2:1", "no such card near 'A2:1'"},
        {"drag A1 Q7", "no such pile near 'Q7'"},
        {"drag A1", "missing operand: drag P[:K] Q near 'A1'"},
        {"where", "missing operand: where P near 'where'"},
        {"space sideways", "expected down or up near 'sideways'"},
        {"key", "missing operand: key NAME near 'key'"},
        {"resize 10", "missing operand: resize W H near '10'"},
        {"png", "missing operand: png FILE near 'png'"},
        {"game", "missing operand: game NAME near 'game'"},
        {"dump now", "too many operands: dump near 'now'"},
    };
    for (const TCase& c : cases) {
        // The failing line is the fourth: blank and comment lines count.
        const TRun run =
            Play(std::string("game Small\n\n# a comment\n") + c.Line + "\ndump\n", Ini);
        EXPECT_EQ(run.Status, runner::ScriptError) << c.Line;
        EXPECT_EQ(run.Err, std::string("t.script:4: ") + c.Message + "\n") << c.Line;
        EXPECT_EQ(run.Out, "") << "nothing after the failing line runs: " << c.Line;
    }
}

TEST_F(ScriptTest, PilesAreFoundAsTheRulesFindThem) {
    // No number, or 0, is any number: the pile of the later key comes first.
    const TRun run = Play("game Small\nwhere A\nwhere A0\nwhere A1\n", Ini);
    EXPECT_EQ(run.Status, runner::ScriptOk) << run.Err;
    EXPECT_EQ(run.Out, "A2 163 9 0 0 0:\n"
                       "A2 163 9 0 0 0:\n"
                       "A1 7 9 0 24 3: 7,9 7,33 7,57\n");
}

TEST_F(ScriptTest, DumpShowsThePilesInKeyOrderBottomCardFirst) {
    const TRun run = Play("game Small # comments end a line\ndump\n", Ini);
    EXPECT_EQ(run.Status, runner::ScriptOk) << run.Err;
    EXPECT_EQ(run.Out, "A1 3: -KS -5S 7H\nB1 1: KD\nA2 0:\nC1 1: 8C\n");
}

TEST_F(ScriptTest, GameNamesAndUndoReportWhatTheWindowWouldShow) {
    const TRun run = Play("game Missing\ndump\ngame &Small\nundo\ndump\n", Ini);
    EXPECT_EQ(run.Status, runner::ScriptOk) << run.Err;
    EXPECT_EQ(run.Out, "no game\nbeep\nA1 3: -KS -5S 7H\nB1 1: KD\nA2 0:\nC1 1: 8C\n");
}

TEST_F(ScriptTest, CommandsEndAPressFirst) {
    // The seven of hearts is being dragged when the undo comes: the press ends first, with
    // the seven back on A1, so the release over C1 (which would take it) finds no press.
    const TRun run = Play("game Small\ndown 40 100\nmove 300 300\nundo\nup 268 57\ndump\n", Ini);
    EXPECT_EQ(run.Status, runner::ScriptOk) << run.Err;
    EXPECT_EQ(run.Out, "beep\nA1 3: -KS -5S 7H\nB1 1: KD\nA2 0:\nC1 1: 8C\n");
}

TEST_F(ScriptTest, PngRendersTheWholeTable) {
    const std::string file = Dir.Path() + "table.png";
    const TRun run = Play("game Small\npng " + file + "\n", Ini,
                          std::string(DAVAV_PROGRAM_DIR) + "cards/classic.png");
    ASSERT_EQ(run.Status, runner::ScriptOk) << run.Err;
    HBITMAP picture = LoadImageFile(file);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width, 640);
    EXPECT_EQ(picture->Height, 480);
    EXPECT_EQ(picture->At(600, 400), 0x007F00u) << "the felt";
    EXPECT_NE(picture->At(7 + 35, 57 + 48), 0x007F00u) << "the seven of hearts";
    DeleteObject(picture);
}

TEST_F(ScriptTest, AnUnwritablePictureIsAnError) {
    const TRun run = Play("game Small\npng " + Dir.Path() + "no/such/folder/x.png\n", Ini,
                          std::string(DAVAV_PROGRAM_DIR) + "cards/classic.png");
    EXPECT_EQ(run.Status, runner::ScriptError);
    EXPECT_NE(run.Err.find("t.script:2: cannot write the picture"), std::string::npos) << run.Err;
}

} // namespace
