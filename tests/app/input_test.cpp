// The main window's mouse and keyboard handlers, the pile instructions and commands that
// arrive while a press is in progress.
#include "app_support.h"

#include "platform/keys.h"

namespace app_test {
namespace {

class InputTest : public AppTest {
  protected:
    TMainWindow* StartSolo() {
        WriteStrip("strip.png");
        return Start(std::string("[GAMES]\nITEM1=G,Solo\n[CARDS]\nITEM1=strip.png,&Strip\n"
                                 "[Solo]\nHELP=Solo,Move the cards.\\nThen stop.\n"
                                 "HELP_A=Stock,Take one.\n") +
                     TwoPiles);
    }
    TPile* Pile(char letter) { return Window()->Table.FindPile(letter, 1); }
    static TPointer At(int x, int y) { return PointerAt(x, y); }
    // The middle of a pile's top card (or of its base when it is empty).
    static TPointer Middle(TPile* p) {
        if (p->Top) return At(p->Top->X + p->Top->Width / 2, p->Top->Y + p->Top->Height / 2);
        return At(p->X + p->Width / 2, p->Y + p->Height / 2);
    }
    void KeyDown(uint16_t key) { DeliverKey(Window(), key, true); }
    void KeyUp(uint16_t key) { DeliverKey(Window(), key, false); }
    // Puts the pointer at a client point.
    void PutPointer(const TPointer& at) {
        POINT p = at.At;
        ClientToScreen(Window(), p);
        SetCursorPos(p.x, p.y);
        RunPosted();
    }
};

TEST_F(InputTest, ADragMovesTheChainAndBackspaceTakesItBack) {
    StartSolo();
    TPile* a = Pile('A');
    TPile* b = Pile('B');
    Window()->WMLButtonDown(Middle(a));
    EXPECT_EQ(GetCapture(), Window());
    Window()->WMMouseMove(Middle(b));
    Window()->WMLButtonUp(Middle(b));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(a->Count, 2);
    EXPECT_EQ(b->Count, 1);
    KeyDown(VK_BACK); // the accelerator: Undo
    EXPECT_EQ(a->Count, 3);
    EXPECT_EQ(RecordedBeeps(), 0);
    KeyDown(VK_BACK); // nothing left to undo
    EXPECT_EQ(RecordedBeeps(), 1);
}

TEST_F(InputTest, UndoAndRedoAreGreyedWhileThereIsNothingToTakeOrGiveBack) {
    StartSolo();
    auto greyed = [&](UINT id) {
        return bool(GetMenuState(GetMenu(Window()), id, MF_BYCOMMAND) & MF_GRAYED);
    };
    EXPECT_TRUE(greyed(CM_UNDO));
    EXPECT_TRUE(greyed(CM_REDO));
    Window()->WMLButtonDown(Middle(Pile('A')));
    Window()->WMMouseMove(Middle(Pile('B')));
    Window()->WMLButtonUp(Middle(Pile('B')));
    EXPECT_FALSE(greyed(CM_UNDO));
    EXPECT_TRUE(greyed(CM_REDO));
    Command(CM_UNDO);
    EXPECT_TRUE(greyed(CM_UNDO));
    EXPECT_FALSE(greyed(CM_REDO));
    Command(CM_REDO);
    EXPECT_EQ(Pile('B')->Count, 1);
    EXPECT_FALSE(greyed(CM_UNDO));
    EXPECT_TRUE(greyed(CM_REDO));
    // A new deal while this one is under way is asked about first; kept, nothing changes.
    Command(CM_NEW);
    ASSERT_EQ(RecordedChoiceBoxes().size(), 1u);
    EXPECT_EQ(RecordedChoiceBoxes()[0].Caption, "Leave this deal?");
    EXPECT_FALSE(greyed(CM_UNDO));
    headless::SetChoiceAnswer(0, false);
    Command(CM_NEW);
    EXPECT_TRUE(greyed(CM_UNDO));
}

// Game > Finish sends the cards home when nothing else is left to do, as one action that
// one undo takes back; the win it makes is told.
TEST_F(InputTest, FinishSendsTheCardsHomeAsOneAction) {
    Start("[GAMES]\nITEM1=G,Home\n[Home]\nWIN=F\nF1=0.0,,!:HA!|XX:UR!\n"
          "T1=10D0,H3H2HA,,:XX!\nT2=20D0,SK,!:XK,:XX!\n");
    Command(CM_FINISH); // the king of spades cannot go home
    EXPECT_EQ(RecordedBeeps(), 1);
    EXPECT_EQ(Window()->Table.FindPile('F', 1)->Count, 0);

    Start("[GAMES]\nITEM1=G,Home\n[Home]\nWIN=F\nF1=0.0,,!:HA!|XX:UR!\n"
          "T1=10D0,H3H2HA,,:XX!\n");
    headless::SetChoiceAnswer(1, false); // the win is told; Close
    Command(CM_FINISH);
    EXPECT_EQ(Window()->Table.FindPile('F', 1)->Count, 3);
    ASSERT_EQ(RecordedChoiceBoxes().size(), 1u);
    EXPECT_EQ(RecordedChoiceBoxes()[0].Caption, "Won");
    EXPECT_EQ(RecordedChoiceBoxes()[0].Buttons, (std::vector<std::string>{"New deal", "Close"}));
    Command(CM_UNDO);
    EXPECT_EQ(Window()->Table.FindPile('T', 1)->Count, 3);
    EXPECT_EQ(Window()->Table.FindPile('F', 1)->Count, 0);

    // New deal, the box's first button, deals another deal at once. (A deal is told won
    // once: this is a deal of its own.)
    Command(CM_NEW);
    headless::SetChoiceAnswer(0, false);
    const int32_t deal = Window()->Table.DealNumber;
    Command(CM_FINISH);
    ASSERT_EQ(RecordedChoiceBoxes().size(), 2u);
    EXPECT_NE(Window()->Table.DealNumber, deal);
    EXPECT_EQ(Window()->Table.FindPile('T', 1)->Count, 3);
    EXPECT_EQ(Window()->Table.Journal.size(), 0u);
}

TEST_F(InputTest, ACommandDuringADragFirstPutsTheChainBack) {
    StartSolo();
    Window()->WMLButtonDown(Middle(Pile('A')));
    Window()->WMMouseMove(Middle(Pile('B')));
    ASSERT_NE(Window()->Press.Pile, nullptr);
    // Redeal would destroy the dragged cards; Undo would move them.
    for (UINT command : {CM_UNDO, CM_REDEAL, CM_NEW, UINT(401)}) {
        Window()->WMLButtonDown(Middle(Pile('A')));
        Window()->WMMouseMove(Middle(Pile('B')));
        Command(command);
        EXPECT_EQ(Window()->Press.Pile, nullptr) << command;
        EXPECT_EQ(Pile('A')->Count, 3) << command;
        EXPECT_EQ(Pile('A')->Dragged, nullptr) << command;
        // The release that follows finds no press and changes nothing.
        Window()->WMLButtonUp(Middle(Pile('B')));
        EXPECT_EQ(Pile('B')->Count, 0) << command;
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(InputTest, RightClickShowsThePilesTextWithItsCardCount) {
    StartSolo();
    Window()->WMRButtonDown(Middle(Pile('A')));
    Window()->WMRButtonDown(Middle(Pile('B'))); // no HELP_B
    Window()->WMRButtonDown(At(630, 470));      // beside the piles
    ASSERT_EQ(RecordedMessageBoxes().size(), 2u);
    EXPECT_EQ(RecordedMessageBoxes()[0].Caption, "Stock");
    EXPECT_EQ(RecordedMessageBoxes()[0].Text, "Take one.\r\n\r\nThis pile contains 3 card(s).");
    EXPECT_EQ(RecordedMessageBoxes()[0].Style, MB_OK);
    EXPECT_EQ(RecordedMessageBoxes()[1].Caption, "Solo");
    EXPECT_EQ(RecordedMessageBoxes()[1].Text, "Move the cards.\r\nThen stop.");
    // While a press is in progress the right button does nothing.
    Window()->WMLButtonDown(Middle(Pile('A')));
    Window()->WMRButtonDown(Middle(Pile('A')));
    EXPECT_EQ(RecordedMessageBoxes().size(), 2u);
}

TEST_F(InputTest, F1AsksForThePileUnderThePointerAndShiftF1ForTheGame) {
    StartSolo();
    PutPointer(Middle(Pile('A')));
    KeyDown(VK_F1);
    SetKeyState(VK_SHIFT, true);
    KeyDown(VK_F1);
    SetKeyState(VK_SHIFT, false);
    ASSERT_EQ(RecordedMessageBoxes().size(), 2u);
    EXPECT_EQ(RecordedMessageBoxes()[0].Caption, "Stock");
    EXPECT_EQ(RecordedMessageBoxes()[1].Caption, "Solo");
    EXPECT_TRUE(RecordedDialogs().empty()); // F1 is not the Help menu's dialog
}

TEST_F(InputTest, SpaceAndAPointerKeyDragTheChainToTheNextPile) {
    StartSolo();
    PutPointer(Middle(Pile('A')));
    KeyDown(VK_SPACE);
    EXPECT_EQ(GetCapture(), Window());
    KeyDown(VK_RIGHT); // the pointer goes to B1; its move reaches the window
    RunPosted();
    KeyUp(VK_SPACE);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Pile('A')->Count, 2);
    EXPECT_EQ(Pile('B')->Count, 1);
    // F2 is New, once the deal under way is left.
    headless::SetChoiceAnswer(0, false);
    KeyDown(VK_F2);
    EXPECT_EQ(Pile('A')->Count, 3);
    EXPECT_EQ(Pile('B')->Count, 0);
}

TEST_F(InputTest, AResizeLaysThePilesOutForTheNewClientSize) {
    StartSolo();
    RECT r;
    GetWindowRect(Window(), r);
    SetWindowPos(Window(), nullptr, 0, 0, 300 + headless::FrameLeft + headless::FrameRight,
                 200 + headless::FrameTop + headless::FrameBottom, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(Window()->View.ClientWidth, 300);
    EXPECT_EQ(Window()->View.ClientHeight, 200 - headless::StatusHeight); // the status line
    // The paint hook draws the table into the window's surface.
    InvalidateRect(Window(), nullptr, false);
    RunPosted();
    TPile* a = Pile('A');
    ASSERT_NE(a->Top, nullptr);
    const TBitmap* s = Window()->Surface.Bits;
    ASSERT_EQ(s->Width, 300);
    EXPECT_NE(s->At(a->Top->X + a->Top->Width / 2, a->Top->Y + a->Top->Height / 2),
              s->At(299, s->Height - 1));
}

} // namespace
} // namespace app_test
