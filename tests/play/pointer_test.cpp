// Pointer play: press, drag, drop, click and the turning over of a face-down card.
// Cards are 71 x 96; grid place "0.0" is at (7, 9), "10.0" at (85, 9), "20.0" at (163, 9).
#include "draw/paint.h"
#include "draw/view.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "play/pointer.h"
#include "play/undo.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::ExpectConsistent;
using testing_support::TTestTable;

// A click at (x, y), with the press given (one a window repaints with) or one of its own.
void Click(TTable& t, int16_t x, int16_t y, TPress* held = nullptr) {
    TPress own;
    TPress& press = held ? *held : own;
    PointerDown(t, press, x, y);
    PointerUp(t, press, x, y);
}

void DragTo(TTable& t, int16_t x, int16_t y, int16_t toX, int16_t toY) {
    TPress press;
    PointerDown(t, press, x, y);
    PointerMove(t, press, int16_t(x + 1), y);
    PointerUp(t, press, toX, toY);
}

TEST(Press, HitsByTheCardRectangle) {
    TPress press;
    struct Row {
        int16_t x, y;
        const char* pile; // nullptr: no pile takes the press
    } rows[] = {
        {7, 9, "A1"},                                        // left and top edges are inside
        {77, 104, "A1"},                                     // last pixel
        {78, 50, nullptr},                                   // x = X + Width is outside
        {40, 105, nullptr}, {6, 50, nullptr}, {85, 9, "B1"}, // an empty pile by its base
        {163, 9, nullptr}, // a HideWhenEmpty pile has no base to hit
        {241, 9, nullptr}, // nor has a Hidden one
    };
    for (const Row& row : rows) {
        TTestTable g({"A1=0.0,,:,:", "B1=10.0", "C1=20.0I", "D1=30.0U"});
        g.Lay("A1", "AH");
        EXPECT_EQ(PointerDown(g.T, press, row.x, row.y), row.pile != nullptr)
            << row.x << "," << row.y;
        EXPECT_EQ(press.Pile, row.pile ? g.P(row.pile) : nullptr) << row.x << "," << row.y;
        PointerUp(g.T, press, row.x, row.y);
        EXPECT_EQ(press.Pile, nullptr);
        ExpectConsistent(g.T);
    }
}

TEST(Press, TakesFromTheGrabbedCardUpAndMovesItUnderThePointer) {
    TPress press;
    TTestTable g({"A1=0D0,,,:"});
    TPile* a = g.Lay("A1", "AH 2H 3H 4H");
    TCard* two = a->Top->Below->Below;
    ASSERT_EQ(two->Y, 9 + 24);
    ASSERT_TRUE(PointerDown(g.T, press, 10, 40)); // on 2H's visible strip
    EXPECT_EQ(press.Grabbed, two);
    EXPECT_EQ(a->Dragged, two->Above->Above);
    EXPECT_TRUE(press.ClickPending);
    EXPECT_EQ(g.Cards("A1"), "AH");
    // The pointer lies at the middle of the grabbed card, a tenth of its height down.
    EXPECT_EQ(two->X, 10 - 35);
    EXPECT_EQ(two->Y, 40 - 9);
    EXPECT_EQ(two->Above->Y, 40 - 9 + 24); // the chain keeps its fan
    // A second press during this one is ignored.
    EXPECT_FALSE(PointerDown(g.T, press, 10, 10));
    EXPECT_TRUE(PointerMove(g.T, press, 300, 200));
    EXPECT_FALSE(press.ClickPending);
    EXPECT_EQ(two->X, 300 - 35);
    EXPECT_EQ(two->Y, 200 - 9);
    EXPECT_TRUE(PointerUp(g.T, press, 300, 200)); // over no pile: back
    EXPECT_EQ(g.Cards("A1"), "AH 2H 3H 4H");
    EXPECT_EQ(two->Y, 9 + 24);
    EXPECT_FALSE(PointerUp(g.T, press, 300, 200));
    EXPECT_FALSE(PointerMove(g.T, press, 300, 200));
    EXPECT_EQ(press.Grabbed, nullptr);
    EXPECT_EQ(a->Dragged, nullptr);
}

TEST(Press, RefusedTakeKeepsThePressOnThatPile) {
    TPress press;
    // The later key lies over the earlier one; its cards may not be taken, so the press
    // stays with it and the pile below is not tried.
    TTestTable g({"A1=0.0,,:,:", "B1=0.0"});
    g.Lay("A1", "AH");
    g.Lay("B1", "KS");
    ASSERT_TRUE(PointerDown(g.T, press, 40, 40));
    EXPECT_EQ(press.Pile, g.P("B1"));
    EXPECT_EQ(press.Grabbed, nullptr);
    EXPECT_EQ(g.P("B1")->Dragged, nullptr);
    EXPECT_TRUE(PointerMove(g.T, press, 41, 40));  // stops being a click
    EXPECT_FALSE(PointerMove(g.T, press, 42, 40)); // a dead press
    PointerUp(g.T, press, 42, 40);
    EXPECT_EQ(g.Dump(), "A1 1: AH\nB1 1: KS\n");
}

TEST(Drop, DecidedByThePileUnderThePointer) {
    struct Row {
        int16_t toX, toY;
        const char* after;
    } rows[] = {
        // Onto B1.
        {120, 50, "A1 1: AH\nB1 2: KS 2H\nC1 0:\nD1 0:\nF1 0:\nE1 0:\n"},
        // C1 refuses: back, no other pile is tried.
        {200, 50, "A1 2: AH 2H\nB1 1: KS\nC1 0:\nD1 0:\nF1 0:\nE1 0:\n"},
        // Its own pile.
        {40, 50, "A1 2: AH 2H\nB1 1: KS\nC1 0:\nD1 0:\nF1 0:\nE1 0:\n"},
        // No pile.
        {400, 400, "A1 2: AH 2H\nB1 1: KS\nC1 0:\nD1 0:\nF1 0:\nE1 0:\n"},
        // A Hidden pile takes no drop.
        {280, 50, "A1 2: AH 2H\nB1 1: KS\nC1 0:\nD1 0:\nF1 0:\nE1 0:\n"},
        // Overlapping piles: the later key.
        {358, 50, "A1 1: AH\nB1 1: KS\nC1 0:\nD1 0:\nF1 0:\nE1 1: 2H\n"},
    };
    for (const Row& row : rows) {
        TTestTable g(
            {"A1=0.0,,:,:", "B1=10.0,,:", "C1=20.0", "D1=30.0U,,:", "F1=40.0,,:", "E1=40.0,,:"});
        g.Lay("A1", "AH 2H");
        g.Lay("B1", "KS");
        DragTo(g.T, 40, 50, row.toX, row.toY);
        EXPECT_EQ(g.Dump(), row.after) << row.toX;
        ExpectConsistent(g.T);
    }
}

// Once the chain has landed it is no longer held: the move actions it sets off see its
// source pile as it is, here A1 with its one card left, whose condition sends the chain on.
TEST(Drop, MoveActionsAfterTheDropSeeTheSourceAsItIs) {
    for (const bool click : {false, true}) {
        TTestTable g({"A1=0.0,,,:", "B1=10.0,,:,,XX&A1=XX!:>C1", "C1=20.0"});
        g.Lay("A1", "AH 2H");
        g.Lay("B1", "-5C");
        if (click)
            Click(g.T, 40, 50); // to the first pile that takes it: B1
        else
            DragTo(g.T, 40, 50, 120, 50);
        EXPECT_EQ(g.Dump(), "A1 1: AH\nB1 1: -5C\nC1 1: 2H\n") << click;
        ExpectConsistent(g.T);
    }
}

TEST(Drop, TheChainCoveringAPileDoesNotMatter) {
    TPress press;
    // The chain is dropped with the pointer over B1 while the chain itself lies mostly
    // over C1: B1 is the destination.
    TTestTable g({"A1=0.0,,:,:", "B1=10.0,,:", "C1=20.0,,:"});
    g.Lay("A1", "AH");
    PointerDown(g.T, press, 40, 50);
    PointerMove(g.T, press, 190, 50); // the chain now lies at x 155..225, over C1
    PointerUp(g.T, press, 150, 50);
    EXPECT_EQ(g.Dump(), "A1 0:\nB1 1: AH\nC1 0:\n");
}

TEST(Drop, HiddenPileCardsCanBePressed) {
    TTestTable g({"A1=0.0U,,:,:", "B1=10.0,,:"});
    g.Lay("A1", "AH 2H");
    DragTo(g.T, 40, 50, 120, 50);
    EXPECT_EQ(g.Dump(), "A1 1: AH\nB1 1: 2H\n");
}

TEST(Click, SendsTheChainToTheFirstAcceptingPileInKeyOrder) {
    // No ClickActions: B1 (first key that accepts) gets it, not D1.
    TTestTable g({"A1=0.0,,XX:", "B1=10.0,,:", "C1=20.0,,:,:", "D1=30.0,,:"});
    g.Lay("C1", "-KS AH");
    Click(g.T, 200, 50);
    EXPECT_EQ(g.Dump(), "A1 0:\nB1 1: AH\nC1 1: KS\nD1 0:\n"); // and the card below turned up
    ASSERT_TRUE(Undo(g.T));
    EXPECT_EQ(g.Dump(), "A1 0:\nB1 0:\nC1 2: -KS AH\nD1 0:\n");
}

TEST(Click, NoAcceptingPileTurnsTheFaceDownTopUp) {
    TTestTable g({"A1=0.0,,!:XK", "C1=20.0,,:,:"});
    g.Lay("C1", "-KS");
    Click(g.T, 200, 50);
    EXPECT_EQ(g.Dump(), "A1 0:\nC1 1: KS\n");
    EXPECT_EQ(g.T.Journal.size(), 1u);
    ASSERT_TRUE(Undo(g.T));
    EXPECT_EQ(g.Dump(), "A1 0:\nC1 1: -KS\n");
}

TEST(Click, ClickActions) {
    TPress press;
    struct Row {
        const char* c1Cards;
        const char* clickActions;
        bool move; // a pointer move between press and release
        const char* after;
        const char* w1MoveActions = "";
    } rows[] = {
        // The actions handle the click: the chain goes back, nothing turns over.
        {"-KS AH", ":<+W1", false, "B1 0:\nC1 3: -KS AH 5H\nW1 0:\n"},
        // Actions that do nothing fall back to the click-to-move.
        {"-KS AH", ":<X1", false, "B1 1: AH\nC1 1: KS\nW1 1: -5H\n"},
        // A click on an empty pile runs its actions.
        {"", ":<+W1", false, "B1 0:\nC1 1: 5H\nW1 0:\n"},
        // Any move between press and release cancels the click.
        {"", ":<+W1", true, "B1 0:\nC1 0:\nW1 1: -5H\n"},
        {"-KS AH", ":<+W1", true, "B1 0:\nC1 2: -KS AH\nW1 1: -5H\n"}, // released over C1 itself
        // While the actions run the pressed cards are back on C1, not held: a condition on
        // C1 sees C1 as it is, here empty once its card went to W1, whose move actions then
        // send both its cards on to B1.
        {"AH", ":>W1", false, "B1 2: AH -5H\nC1 0:\nW1 0:\n", "&C1=!:>B1"},
    };
    for (const Row& row : rows) {
        TTestTable g({"B1=10.0,,:", std::string("C1=20.0,,,:,,") + row.clickActions,
                      std::string("W1=30.0,,,,") + row.w1MoveActions});
        g.Lay("C1", row.c1Cards);
        g.Lay("W1", "-5H");
        PointerDown(g.T, press, 200, 50);
        if (row.move) PointerMove(g.T, press, 201, 50);
        PointerUp(g.T, press, 200, 50);
        EXPECT_EQ(g.Dump(), row.after) << row.c1Cards << " " << row.clickActions;
        ExpectConsistent(g.T);
    }
}

// A window over a table with distinct pictures for every cell, to compare what the window
// shows with what a full repaint shows.
class TShownTable {
  public:
    explicit TShownTable(const std::vector<std::string>& lines) : G(lines) {
        Window.SetClientSize(640, 480);
        G.T.Events = &Repainter;
        HBITMAP strip = View.Pictures.Strip = CreateBitmap(71 * 13, 96 * 6);
        for (int y = 0; y < strip->Height; ++y)
            for (int x = 0; x < strip->Width; ++x)
                strip->At(x, y) = uint32_t((y / 96) * 13 + x / 71 + 1) * 0x030507u;
    }
    void Repaint() {
        HDC dc = GetDC(&Window);
        TOverlays shown;
        shown.Press = &Press;
        PaintTable(G.T, View, dc, RECT{0, 0, 640, 480}, &shown);
        ReleaseDC(&Window, dc);
    }
    bool ShowsWhatARepaintShows() {
        const TPixels shown = Window.Surface.Bits->Pixels;
        Repaint();
        return shown == Window.Surface.Bits->Pixels;
    }

    TWnd Window;
    TView View;
    TTestTable G;
    TPress Press;
    TRepainter Repainter{G.T, View, &Window, &Press};
};

// A chain put back on its pile is no longer drawn as held: drawn so, it would cover what
// the click actions put on it, or a pile of a later key that overlaps its own.
TEST(Click, ChainPutBackIsNotDrawnAsHeld) {
    TShownTable clicked({"C1=20.0,,,:,,:<+W1", "W1=30.0"});
    clicked.G.Lay("C1", "-KS AH");
    clicked.G.Lay("W1", "-5H");
    clicked.Repaint();
    Click(clicked.G.T, 200, 50, &clicked.Press);
    ASSERT_EQ(clicked.G.Dump(), "C1 3: -KS AH 5H\nW1 0:\n");
    EXPECT_TRUE(clicked.ShowsWhatARepaintShows());

    TShownTable cancelled({"C1=20.0,,,:", "D1=25.0"});
    cancelled.G.Lay("C1", "AH");
    cancelled.G.Lay("D1", "5H");
    cancelled.Repaint();
    PointerDown(cancelled.G.T, cancelled.Press, 170, 50);
    ASSERT_TRUE(CancelPress(cancelled.G.T, cancelled.Press));
    EXPECT_TRUE(cancelled.ShowsWhatARepaintShows());
}

TEST(Click, RefusedTakeRunsOnlyTheClickActions) {
    TTestTable g({"B1=10.0,,:", "C1=20.0,,,,,:<W1", "W1=30.0"});
    g.Lay("C1", "-KS");
    g.Lay("W1", "5H");
    Click(g.T, 200, 50);
    EXPECT_EQ(g.Dump(), "B1 0:\nC1 2: -KS 5H\nW1 0:\n");
    Click(g.T, 200, 50); // nothing left to pull: nothing happens, nothing turns over
    EXPECT_EQ(g.Dump(), "B1 0:\nC1 2: -KS 5H\nW1 0:\n");
    ASSERT_TRUE(Undo(g.T));
    EXPECT_EQ(g.Dump(), "B1 0:\nC1 1: -KS\nW1 1: 5H\n");
}

TEST(CancelPress, PutsTheChainBackAndEndsThePress) {
    TPress press;
    TTestTable g({"A1=0.0,,:,:", "B1=10.0,,:"});
    g.Lay("A1", "-KS AH");
    EXPECT_FALSE(CancelPress(g.T, press));
    PointerDown(g.T, press, 40, 50);
    PointerMove(g.T, press, 200, 200);
    ASSERT_TRUE(CancelPress(g.T, press));
    EXPECT_EQ(press.Pile, nullptr);
    EXPECT_EQ(g.P("A1")->Dragged, nullptr);
    EXPECT_EQ(press.Grabbed, nullptr);
    EXPECT_FALSE(press.ClickPending);
    EXPECT_EQ(g.Dump(), "A1 2: -KS AH\nB1 0:\n");
    EXPECT_EQ(g.P("A1")->Top->X, 7);
    EXPECT_EQ(g.T.Journal.size(), 0u);
    EXPECT_FALSE(PointerUp(g.T, press, 120, 50)); // the release finds no press
    EXPECT_EQ(g.Dump(), "A1 2: -KS AH\nB1 0:\n");
    // A deal during a press ends it first: the release finds none.
    PointerDown(g.T, press, 40, 50);
    g.T.DealGame();
    EXPECT_FALSE(g.T.ActionUnderWay);
    EXPECT_FALSE(PointerUp(g.T, press, 40, 50));
    EXPECT_EQ(press.Pile, nullptr);
    ExpectConsistent(g.T);
}

// While a chain is dragged, the pile under the pointer that would take it is framed: the
// frame follows the pointer from pile to pile and goes with the release, and the window
// always shows what a full repaint shows.
TEST(Drag, ThePileThatWouldTakeTheChainIsFramed) {
    TShownTable s({"A1=0.0,,:,:", "B1=10.0,,:", "C1=20.0", "D1=30.0,,:"});
    TPress& press = s.Press;
    s.G.Lay("A1", "AH 2H");
    s.G.Lay("B1", "KS");
    s.Repaint();
    TTable& t = s.G.T;
    auto framed = [&](const char* pile) {
        const TPile* p = s.G.P(pile);
        return s.Window.Surface.Bits->At(p->X - 2, p->Y + 50) == PixelOf(DropColor);
    };
    ASSERT_TRUE(PointerDown(t, press, 40, 50));
    const struct {
        int16_t X, Y;
        const char* Target; // none: no frame
    } steps[] = {
        {120, 50, "B1"},     {125, 60, "B1"}, {200, 50, nullptr}, // C1 takes nothing
        {40, 50, nullptr},                                        // the chain's own pile
        {400, 400, nullptr}, {280, 50, "D1"}, {120, 50, "B1"},
    };
    for (const auto& step : steps) {
        PointerMove(t, press, step.X, step.Y);
        EXPECT_EQ(press.DropTarget, step.Target ? s.G.P(step.Target) : nullptr) << step.X;
        for (const char* pile : {"B1", "D1"})
            EXPECT_EQ(framed(pile), step.Target && std::string(step.Target) == pile) << step.X;
        EXPECT_TRUE(s.ShowsWhatARepaintShows()) << step.X;
    }
    PointerUp(t, press, 120, 50);
    EXPECT_EQ(s.G.Dump(), "A1 1: AH\nB1 2: KS 2H\nC1 0:\nD1 0:\n");
    EXPECT_EQ(press.DropTarget, nullptr);
    EXPECT_FALSE(framed("B1"));
    EXPECT_TRUE(s.ShowsWhatARepaintShows());

    // A press that is cancelled takes its frame along.
    PointerDown(t, press, 40, 50);
    PointerMove(t, press, 280, 50);
    ASSERT_TRUE(framed("D1"));
    CancelPress(t, press);
    EXPECT_FALSE(framed("D1"));
    EXPECT_TRUE(s.ShowsWhatARepaintShows());
}

} // namespace
