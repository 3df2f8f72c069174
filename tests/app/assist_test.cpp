// The help the window gives and the questions it asks: hints, the demo, the notice that no
// move is left, choosing a deal, the statistics, asking before a deal under way is left,
// and the status line.
#include "app_support.h"

#include "platform/keys.h"

namespace app_test {
namespace {

// Three hearts on T1, the ace on top; F1 takes them from the ace up: won in three moves.
const char* HomeGame = "[GAMES]\nITEM1=G,Home\n[Home]\nWIN=F\nF1=0.0,,!:HA!|XX:UR!\n"
                       "T1=20D0,H3H2HA,,:XX!\n";
// A1's king can go to B1, which gives nothing back: after that one move no move is left.
const char* DeadEndGame = "[GAMES]\nITEM1=G,Dead end\n[Dead end]\nA1=0.0,SK,,:XX!\nB1=20.0,0,:,\n";

class AssistTest : public AppTest {
  protected:
    TPile* Pile(char letter) { return Window()->Table.FindPile(letter, 1); }
    uint32_t SurfaceAt(int x, int y) {
        RunPosted();
        return Window()->Surface.Bits->At(x, y);
    }
    // The pixel just left of a pile's top card (of its base when it is empty), where a
    // hint's frame lies.
    uint32_t LeftOf(TPile* p) {
        const int16_t x = p->Top ? p->Top->X : p->X, y = p->Top ? p->Top->Y : p->Y;
        return SurfaceAt(x - 2, y + 5);
    }
    void Drag(TPile* from, TPile* to) {
        auto middle = [](TPile* p) {
            return p->Top ? PointerAt(p->Top->X + 3, p->Top->Y + 3) : PointerAt(p->X + 3, p->Y + 3);
        };
        Window()->WMLButtonDown(middle(from));
        Window()->WMMouseMove(middle(to));
        Window()->WMLButtonUp(middle(to));
    }
    bool WonWithHelp() {
        for (const TChoiceBox& box : RecordedChoiceBoxes())
            if (box.Caption == "Won") return box.Text.find(", with help.") != std::string::npos;
        ADD_FAILURE() << "no win was told";
        return false;
    }
};

// Hint frames the card to move and its destination without moving it; the frames go
// after a while, and a win after a hint is a win with help.
TEST_F(AssistTest, AHintFramesTheMoveForAWhileAndMakesTheWinAssisted) {
    Start(HomeGame);
    const uint32_t felt = LeftOf(Pile('T'));
    Command(CM_HINT);
    const uint32_t hint = PixelOf(HintColor);
    EXPECT_EQ(LeftOf(Pile('T')), hint);
    EXPECT_EQ(LeftOf(Pile('F')), hint);
    EXPECT_EQ(Pile('F')->Count, 0);
    EXPECT_EQ(Window()->Table.Moves, 0);
    headless::AdvanceClock(HintShown);
    EXPECT_EQ(LeftOf(Pile('T')), felt);
    EXPECT_EQ(LeftOf(Pile('F')), felt);

    headless::SetChoiceAnswer(1, false); // the won box: Close
    Command(CM_FINISH);
    EXPECT_EQ(Pile('F')->Count, 3);
    EXPECT_TRUE(WonWithHelp());
}

// A game that cannot be won still gets a hint: a legal move to a position not seen yet.
TEST_F(AssistTest, AHintWithoutAWinOffersAMoveToSomewhereNew) {
    Start("[GAMES]\nITEM1=G,Swap\n[Swap]\nWIN=F\nF1=40.0,,!:HA!\nA1=0.0,SK,:,:XX!\n"
          "B1=20.0,0,:,:XX!\n");
    Command(CM_HINT);
    const uint32_t hint = PixelOf(HintColor);
    EXPECT_EQ(LeftOf(Pile('A')), hint);
    EXPECT_EQ(LeftOf(Pile('B')), hint);
    EXPECT_NE(LeftOf(Pile('F')), hint);
    EXPECT_EQ(RecordedBeeps(), 0);
}

// The demo plays the solution one move a beat and ends with the win; a key stops it and
// does nothing else.
TEST_F(AssistTest, TheDemoPlaysAtItsPaceUntilAKey) {
    Start(HomeGame);
    headless::SetChoiceAnswer(1, false); // the won box: Close
    Command(CM_DEMO);
    EXPECT_EQ(Pile('F')->Count, 0);
    headless::AdvanceClock(DemoPace);
    EXPECT_EQ(Pile('F')->Count, 1);
    headless::AdvanceClock(2 * DemoPace);
    EXPECT_EQ(Pile('F')->Count, 3);
    EXPECT_TRUE(WonWithHelp());

    Start(HomeGame);
    Command(CM_DEMO);
    headless::AdvanceClock(DemoPace);
    ASSERT_EQ(Pile('F')->Count, 1);
    DeliverKey(Window(), VK_BACK, true); // not an undo: it ends the demo
    headless::AdvanceClock(3 * DemoPace);
    EXPECT_EQ(Pile('F')->Count, 1);
    EXPECT_EQ(Pile('T')->Count, 2);
}

// Once no move is left, the window says so and offers Undo, a new deal and a redeal; the
// same position is not asked about twice.
TEST_F(AssistTest, NoMoveLeftIsToldWithAWayOut) {
    Start(DeadEndGame);
    headless::SetChoiceAnswer(3, false); // Close
    Drag(Pile('A'), Pile('B'));
    ASSERT_EQ(Pile('B')->Count, 1);
    ASSERT_EQ(RecordedChoiceBoxes().size(), 1u);
    const TChoiceBox& box = RecordedChoiceBoxes()[0];
    EXPECT_EQ(box.Caption, "No more moves");
    EXPECT_EQ(box.Buttons, (std::vector<std::string>{"Undo", "New game", "Redeal", "Close"}));
    Drag(Pile('B'), Pile('A')); // refused: nothing changes, nothing is asked
    EXPECT_EQ(RecordedChoiceBoxes().size(), 1u);

    headless::SetChoiceAnswer(0, false); // Undo
    Command(CM_UNDO);
    Drag(Pile('A'), Pile('B'));
    ASSERT_EQ(RecordedChoiceBoxes().size(), 2u);
    EXPECT_EQ(Pile('A')->Count, 1);
    EXPECT_EQ(Pile('B')->Count, 0);
}

// Game > Choose Deal takes a number within range and deals that deal; a deal that has not
// begun is left without a question.
TEST_F(AssistTest, ChooseDealDealsTheNumberTyped) {
    Start(std::string("[GAMES]\nITEM1=G,Solo\n[Solo]\n") + TwoPiles);
    headless::SetNumberEntries({"0", "x", "12345"});
    Command(CM_CHOOSEDEAL);
    EXPECT_EQ(RecordedBeeps(), 2);
    EXPECT_EQ(Window()->Table.DealNumber, 12345);
    EXPECT_EQ(Window()->Title, "Davav - Solo, deal 12345");
    EXPECT_TRUE(RecordedChoiceBoxes().empty());
    ASSERT_EQ(RecordedNumberDialogs().size(), 1u);
    EXPECT_EQ(RecordedNumberDialogs()[0].Low, 1);
}

// Leaving a deal under way is asked about; "Do not ask again" is kept for later starts.
TEST_F(AssistTest, LeavingADealUnderWayIsAskedUntilThePlayerSaysNotTo) {
    Start(std::string("[GAMES]\nITEM1=G,Solo\n[Solo]\n") + TwoPiles);
    const int32_t deal = Window()->Table.DealNumber;
    Drag(Pile('A'), Pile('B'));
    Command(CM_NEW); // answered with its default, Keep playing
    ASSERT_EQ(RecordedChoiceBoxes().size(), 1u);
    EXPECT_EQ(RecordedChoiceBoxes()[0].CheckText, "Do not ask again");
    EXPECT_EQ(Window()->Table.DealNumber, deal);
    EXPECT_EQ(Pile('B')->Count, 1);

    headless::SetChoiceAnswer(0, true); // Leave it, and do not ask again
    Command(CM_REDEAL);
    EXPECT_EQ(Pile('B')->Count, 0);
    Drag(Pile('A'), Pile('B'));
    Command(CM_NEW);
    EXPECT_EQ(RecordedChoiceBoxes().size(), 2u);
    EXPECT_EQ(Pile('B')->Count, 0);
    Exit();
    EXPECT_EQ(Setup("ASK"), "0");
}

// Game > Statistics lists the games played; Reset all sets every count back to nothing.
TEST_F(AssistTest, TheStatisticsDialogShowsAndResetsTheRecords) {
    Start(HomeGame);
    Drag(Pile('T'), Pile('F'));
    headless::SetChoiceAnswer(1, false); // the won box: Close
    Command(CM_FINISH);
    headless::SetTableAnswers({{2, -1}});
    Command(CM_STATISTICS);
    ASSERT_EQ(RecordedTableDialogs().size(), 1u);
    const TTableDialog& shown = RecordedTableDialogs()[0];
    ASSERT_EQ(shown.Rows.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(shown.Rows[0].begin(), shown.Rows[0].begin() + 6),
              (std::vector<std::string>{"Home", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(shown.Selected, 0); // the game on the table

    headless::SetTableAnswers({{1, 0}, {2, -1}}); // Reset all, then Close
    Command(CM_STATISTICS);
    ASSERT_EQ(RecordedTableDialogs().size(), 3u);
    ASSERT_EQ(RecordedTableDialogs()[2].Rows.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(RecordedTableDialogs()[2].Rows[0].begin(),
                                       RecordedTableDialogs()[2].Rows[0].begin() + 3),
              (std::vector<std::string>{"Home", "0", "0"}));
    EXPECT_EQ(Window()->Table.Moves, 3); // the statistics change nothing on the table
}

// The status line tells the deal, the moves and the time, and can be turned off.
TEST_F(AssistTest, TheStatusLineTellsTheDealAndTheMoves) {
    Start(std::string("[GAMES]\nITEM1=G,Solo\n[Solo]\n") + TwoPiles);
    const std::string deal = "Deal " + std::to_string(Window()->Table.DealNumber) + "\t";
    EXPECT_EQ(Window()->StatusText.rfind(deal + "Moves 0    Time 0:0", 0), 0u)
        << Window()->StatusText;
    Drag(Pile('A'), Pile('B'));
    EXPECT_EQ(Window()->StatusText.rfind(deal + "Moves 1    Time ", 0), 0u) << Window()->StatusText;
    Command(CM_STATUSLINE);
    EXPECT_FALSE(Checked(CM_STATUSLINE));
    Exit();
    EXPECT_EQ(Setup("STATUS"), "0");
}

// A card sent by a click glides to its place; any input ends the glide at once, and with
// Options > Animate cards off the card is at its place straight away.
TEST_F(AssistTest, ACardSentByAClickGlidesUntilInputComes) {
    Start("[GAMES]\nITEM1=G,Glide\n[Glide]\nA1=0.0,SK SQ,,:XX!\nB1=40.0,0,:,:XX!\n");
    auto atB = [&] {
        TPile* b = Pile('B');
        return SurfaceAt(b->X + b->Width / 2, b->Y + b->Height / 2);
    };
    const uint32_t empty = atB();
    auto click = [&](TPile* p) {
        const TPointer at = PointerAt(p->Top->X + 5, p->Top->Y + 5);
        Window()->WMLButtonDown(at);
        Window()->WMLButtonUp(at);
    };
    click(Pile('A'));
    ASSERT_EQ(Pile('B')->Count, 1); // the table is at the end of the move at once
    EXPECT_EQ(atB(), empty);        // the picture is not
    headless::AdvanceClock(GlideMilliseconds + GlideTick);
    const uint32_t arrived = atB();
    EXPECT_NE(arrived, empty);

    Command(CM_UNDO);
    click(Pile('A'));
    EXPECT_EQ(atB(), empty);
    DeliverKey(Window(), VK_LEFT, true);
    EXPECT_EQ(atB(), arrived);

    Command(CM_UNDO);
    Command(CM_ANIMATION);
    EXPECT_FALSE(Checked(CM_ANIMATION));
    click(Pile('A'));
    EXPECT_EQ(atB(), arrived);
    Exit();
    EXPECT_EQ(Setup("ANIMATE"), "0");
}

} // namespace
} // namespace app_test
