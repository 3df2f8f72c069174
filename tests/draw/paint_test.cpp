// Pixel tests of painting: a synthetic strip whose cells are each one distinct colour, a
// window surface pre-filled with a colour no picture uses, and exact expectations.
#include "draw/glide.h"
#include "draw/paint.h"
#include "draw/view.h"
#include "model/card.h"
#include "model/cells.h"
#include "model/notation.h"
#include "model/pile.h"
#include "model/table.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "play/pointer.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using testing_support::TTestTable;

namespace {

constexpr int CardW = 6, CardH = 8;
constexpr int ClientW = 100, ClientH = 80;
constexpr uint32_t Untouched = 0xFF00FF;
const uint32_t Felt = PixelOf(FeltColor);

uint32_t CellColor(int cell) {
    return (uint32_t(cell * 3 + 10) << 16) | (uint32_t(255 - cell * 3) << 8) |
           uint32_t(0x5A ^ cell);
}

// The colour of a face-up card's cell of the strip ("5H").
uint32_t Face(const std::string& card) {
    return CellColor(CardOfText(card) - 1);
}

HBITMAP MakeStrip() {
    HBITMAP strip = CreateBitmap(CardW * 13, CardH * 6);
    for (int y = 0; y < strip->Height; ++y)
        for (int x = 0; x < strip->Width; ++x)
            strip->At(x, y) = CellColor((y / CardH) * 13 + x / CardW);
    return strip;
}

HBITMAP MakeSolid(int w, int h, uint32_t color) {
    HBITMAP b = CreateBitmap(w, h);
    for (uint32_t& p : b->Pixels) p = color;
    return b;
}

class PaintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.SetClientSize(ClientW, ClientH);
        window.Surface.Changed = [this](const RECT& r) { shown.push_back(r); };
        Wipe();
        Build({});
    }

    void Wipe() {
        for (uint32_t& p : window.Surface.Bits->Pixels) p = Untouched;
    }

    // A new table of the piles of lines (in key order), with the small cards, and a view
    // with the strip of these tests. The piles are then put at their exact places with Put.
    void Build(const std::vector<std::string>& lines) {
        t = std::make_unique<TTestTable>(lines);
        table().SetCardSize(CardW, CardH);
        v = std::make_unique<TView>();
        view().Pictures.Strip = MakeStrip();
    }
    TTable& table() { return t->T; }
    TView& view() { return *v; }

    // Puts a pile at (x, y), card-sized, with the steps of its fan.
    TPile* Put(const std::string& name, int x, int y, int stepX = 0, int stepY = 0) {
        TPile* pile = t->P(name);
        pile->X = int16_t(x);
        pile->Y = int16_t(y);
        pile->Width = CardW;
        pile->Height = CardH;
        pile->StepX = int16_t(stepX);
        pile->StepY = int16_t(stepY);
        return pile;
    }

    // Puts cards ("AH -2H", bottom first) on a pile, each at the pile's place plus its
    // steps.
    TPile* Deal(TPile* pile, const std::string& cards) {
        pile->Attach(t->Chain(cards));
        int k = 0;
        for (TCard* c = pile->Top->ChainBottom(); c; c = c->Above, ++k)
            c->Place(int16_t(pile->X + k * pile->StepX), int16_t(pile->Y + k * pile->StepY));
        return pile;
    }

    void Paint(const RECT& rect = {0, 0, ClientW, ClientH}, const TOverlays* overlays = nullptr) {
        const int live = LiveGdiObjects();
        HDC dc = GetDC(&window);
        TOverlays shown = overlays ? *overlays : TOverlays{};
        shown.Press = &press;
        PaintTable(table(), view(), dc, rect, &shown);
        ReleaseDC(&window, dc);
        EXPECT_EQ(LiveGdiObjects(), live) << "paint left objects behind";
    }

    void Repaint(const RECT& a, const RECT& b) {
        const int live = LiveGdiObjects();
        TOverlays shown;
        shown.Press = &press;
        RepaintRects(table(), view(), target, a, b, &shown);
        EXPECT_EQ(LiveGdiObjects(), live) << "repaint left objects behind";
    }

    uint32_t Px(int x, int y) const { return window.Surface.Bits->At(x, y); }

    // Whether every pixel of the rectangle has the colour.
    ::testing::AssertionResult Region(const RECT& r, uint32_t color) const {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (Px(x, y) != color)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << "," << y << ") is " << std::hex << Px(x, y)
                           << ", expected " << color;
        return ::testing::AssertionSuccess();
    }

    struct THeldCard {
        const char* Card;
        int16_t X, Y;
    };
    // Makes pile the one pressed, holding a detached chain of the given cards (grabbed
    // card first); returns the chain's top card.
    TCard* Hold(TPile* pile, const std::vector<THeldCard>& cards) {
        std::string chain;
        for (const THeldCard& c : cards) chain += std::string(c.Card) + " ";
        TCard* card = t->Chain(chain);
        press.Grabbed = card;
        for (const THeldCard& c : cards) {
            card->Place(c.X, c.Y);
            if (card->Above) card = card->Above;
        }
        pile->Dragged = card;
        press.Pile = pile;
        table().ActionUnderWay = true;
        return card;
    }
    // The press ends: the pile holds nothing.
    void Release(TPile* pile) {
        pile->Dragged = nullptr;
        press = TPress{};
        table().ActionUnderWay = false;
    }

    static RECT CardAt(int x, int y) {
        return {int16_t(x), int16_t(y), int16_t(x + CardW), int16_t(y + CardH)};
    }

    TWnd window;
    std::unique_ptr<TTestTable> t;
    std::unique_ptr<TView> v;
    TPress press; // the press in progress, which the painter is shown
    HWND target = &window;
    std::vector<RECT> shown;
};

TEST_F(PaintTest, FeltFillsTheRectangleOnly) {
    Paint({10, 20, 40, 50});
    EXPECT_TRUE(Region({10, 20, 40, 50}, Felt));
    EXPECT_EQ(Px(9, 20), Untouched);
    EXPECT_EQ(Px(40, 49), Untouched);
    EXPECT_EQ(Px(10, 50), Untouched);
}

// A card that meets the painted rectangle by one pixel is drawn there, one that only
// touches its edge is not; nothing is drawn outside the rectangle, where a card drawn
// whole could cover another that is not repainted.
TEST_F(PaintTest, CardsMeetTheRectangleStrictly) {
    struct Case {
        RECT rect;
        bool drawn;
    } cases[] = {
        {{16, 0, 50, 50}, false}, {{15, 0, 50, 50}, true}, // left edge of rect
        {{0, 0, 10, 50}, false},  {{0, 0, 11, 50}, true},  // right edge
        {{0, 18, 50, 50}, false}, {{0, 17, 50, 50}, true}, // top edge
        {{0, 0, 50, 10}, false},  {{0, 0, 50, 11}, true},  // bottom edge
    };
    Build({"A1=0.0"});
    Deal(Put("A1", 10, 10), "5H");
    for (const Case& c : cases) {
        Wipe();
        Paint(c.rect);
        const RECT card = CardAt(10, 10);
        const RECT inside{std::max(card.left, c.rect.left), std::max(card.top, c.rect.top),
                          std::min(card.right, c.rect.right), std::min(card.bottom, c.rect.bottom)};
        if (c.drawn) {
            EXPECT_TRUE(Region(inside, Face("5H")))
                << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
            // The card's pixel farthest from the rectangle stays as it was.
            const int x = inside.left > card.left ? card.left : card.right - 1;
            const int y = inside.top > card.top ? card.top : card.bottom - 1;
            EXPECT_EQ(Px(x, y), Untouched) << x << "," << y;
        } else {
            EXPECT_NE(Px(10, 10), Face("5H"))
                << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
        }
    }
}

// Fanned piles in every direction, overlapping piles and a held chain: any part of the
// table painted alone shows exactly what a paint of the whole table shows there, and
// leaves everything outside it untouched.
TEST_F(PaintTest, PartsMatchTheWholeTable) {
    Build({"A1=0.0", "A2=0.0", "A3=0.0", "A4=0.0", "A5=0.0", "A6=0.0"});
    Deal(Put("A1", 4, 4, 0, 2), "AH 2H 3H 4H 5H 6H"); // fanned down
    Deal(Put("A2", 40, 30, -3, 0), "7H 8H 9H TH");    // fanned left
    Deal(Put("A3", 60, 10, 2, 3), "JH -QH KH AC");    // down and right
    Deal(Put("A4", 62, 14, 0, -1), "2C 3C 4C");       // over A3, fanned up
    Deal(Put("A5", 20, 50), "5C 6C");                 // squared
    TPile* held = Deal(Put("A6", 80, 60, 1, 2), "7C");
    // A chain of three held over A5 and A6, fanned down and right.
    Hold(held, {{"8C", 70, 60}, {"9C", 72, 62}, {"TC", 71, 65}});
    Paint();
    const TPixels whole = window.Surface.Bits->Pixels;
    const RECT parts[] = {{0, 0, 100, 80},  {5, 5, 9, 13},    {4, 6, 10, 7},    {41, 30, 44, 38},
                          {27, 31, 40, 33}, {60, 10, 69, 22}, {62, 13, 68, 16}, {63, 15, 64, 23},
                          {66, 58, 76, 70}, {71, 61, 73, 69}, {79, 59, 86, 68}, {0, 0, 1, 1},
                          {21, 50, 23, 58}};
    for (const RECT& r : parts) {
        Wipe();
        Paint(r);
        for (int y = 0; y < ClientH; ++y)
            for (int x = 0; x < ClientW; ++x) {
                const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                const uint32_t want = in ? whole[size_t(y) * ClientW + size_t(x)] : Untouched;
                ASSERT_EQ(Px(x, y), want) << "(" << x << "," << y << ") painting " << r.left << ","
                                          << r.top << "," << r.right << "," << r.bottom;
            }
    }
    Release(held);
}

TEST_F(PaintTest, EmptyPileShowsItsMarkerCell) {
    struct Case {
        const char* value;
        uint32_t expected;
    } cases[] = {
        {"0.0", CellColor(74)},                    // plain empty pile, no overlay
        {"0.0,,!:CA", Face("AC") & CellColor(74)}, // the ace of clubs, dimmed
        {"0.0,,!:SK", Face("KS") & CellColor(74)}, // the last real card
        {"0.0,,!:XK", CellColor(64)},              // kings of any suit
        {"0.0,,,,,:<W1", CellColor(75)},           // clicking refills it
        {"0.0,,!:XKoR.", CellColor(76)},           // not one simple card test
        {"0.0,,!:XX", CellColor(77)},              // any card
    };
    for (const Case& c : cases) {
        Build({std::string("A1=") + c.value});
        Put("A1", 20, 30);
        Wipe();
        Paint();
        EXPECT_TRUE(Region(CardAt(20, 30), c.expected)) << c.value;
        EXPECT_EQ(Px(19, 30), Felt) << c.value;
    }
}

TEST_F(PaintTest, HiddenAndHideWhenEmptyPiles) {
    // The layout options set the flags.
    Build({"A1=0.0U", "A2=0.0U", "A3=0.0I", "A4=0.0I"});
    Deal(Put("A1", 10, 10), "AH 2H");
    Put("A2", 20, 10);
    Put("A3", 30, 10);
    Deal(Put("A4", 40, 10), "7H");
    ASSERT_EQ(t->P("A1")->Flags, Hidden);
    ASSERT_EQ(t->P("A3")->Flags, HideWhenEmpty);
    Paint();
    EXPECT_TRUE(Region(CardAt(10, 10), Felt));
    EXPECT_TRUE(Region(CardAt(20, 10), Felt));
    EXPECT_TRUE(Region(CardAt(30, 10), Felt));
    EXPECT_TRUE(Region(CardAt(40, 10), Face("7H")));
}

// An unfanned pile draws its top card only, even where a card below it lies elsewhere.
TEST_F(PaintTest, UnfannedPileShowsOnlyItsTopCard) {
    Build({"A1=0.0"});
    TPile* pile = Deal(Put("A1", 10, 10), "AH 2H 3H 4H 5H 6H 7H 8H 9H TH");
    pile->Top->ChainBottom()->Place(50, 50);
    Paint();
    EXPECT_TRUE(Region(CardAt(10, 10), Face("TH")));
    EXPECT_TRUE(Region(CardAt(50, 50), Felt));

    pile->Top->Code = CardOfText("-TH");
    view().BackIndex = 68;
    Paint();
    EXPECT_TRUE(Region(CardAt(10, 10), CellColor(68)));
}

TEST_F(PaintTest, FannedPileIsPaintedFromTheBottomCardUp) {
    Build({"A1=0D0"});
    Deal(Put("A1", 10, 10, 0, 3), "AH -2H 3H");
    view().BackIndex = 70;
    Paint();
    EXPECT_TRUE(Region({10, 10, 16, 13}, Face("AH")));
    EXPECT_TRUE(Region({10, 13, 16, 16}, CellColor(70)));
    EXPECT_TRUE(Region(CardAt(10, 16), Face("3H")));
}

TEST_F(PaintTest, LaterKeysArePaintedOverEarlierOnes) {
    Build({"A1=0.0", "B1=0.0", "C1=0.0"});
    Deal(Put("A1", 10, 10), "AH");
    Deal(Put("B1", 12, 10), "2H");
    Deal(Put("C1", 14, 10), "3H");
    Paint();
    EXPECT_TRUE(Region({10, 10, 12, 18}, Face("AH")));
    EXPECT_TRUE(Region({12, 10, 14, 18}, Face("2H")));
    EXPECT_TRUE(Region(CardAt(14, 10), Face("3H")));
}

// The dragged chain lies over every pile, grabbed card lowest, fanned whatever its pile's
// own layout, and only while a card is grabbed.
TEST_F(PaintTest, DraggedChainIsPaintedAboveEverything) {
    Build({"A1=0.0", "B1=0.0"});
    TPile* source = Deal(Put("A1", 10, 10), "AH");
    Deal(Put("B1", 40, 40), "2H");
    Hold(source, {{"7C", 39, 39}, {"8C", 41, 42}});

    Paint();
    EXPECT_TRUE(Region({39, 39, 45, 42}, Face("7C")));
    EXPECT_TRUE(Region(CardAt(41, 42), Face("8C")));
    EXPECT_TRUE(Region({45, 40, 46, 42}, Face("2H"))); // B1 shows beside the chain
    EXPECT_TRUE(Region(CardAt(10, 10), Face("AH")));

    press.Grabbed = nullptr;
    Paint();
    EXPECT_TRUE(Region(CardAt(40, 40), Face("2H")));

    Release(source);
}

// Without a strip: faces and the back are single pictures of which the top-left card-sized
// part is shown, and an empty pile always shows the blank picture.
TEST_F(PaintTest, SinglePicturesWithoutAStrip) {
    Build({"A1=0.0,,!:CA", "B1=0.0", "C1=0.0"});
    TCardPictures& pictures = view().Pictures;
    DeleteObject(pictures.Strip);
    pictures.Strip = nullptr;
    for (int i = 1; i <= 52; ++i) pictures.Faces[i] = MakeSolid(CardW, CardH, CellColor(i + 10));
    pictures.Back = MakeSolid(CardW, CardH, 0x123456);
    pictures.Blank = MakeSolid(CardW + 4, CardH + 4, 0x654321);
    for (int y = 0; y < CardH; ++y)
        for (int x = 0; x < CardW; ++x) pictures.Blank->At(x, y) = 0x0000AA;
    view().BackIndex = 70;

    Put("A1", 10, 10);
    Deal(Put("B1", 30, 10), "AC");
    Deal(Put("C1", 50, 10), "-AC");
    Paint();
    EXPECT_TRUE(Region(CardAt(10, 10), 0x0000AA));
    EXPECT_EQ(Px(10 + CardW, 10), Felt);
    EXPECT_TRUE(Region(CardAt(30, 10), CellColor(CardOfText("AC") + 10))); // its own picture
    EXPECT_TRUE(Region(CardAt(50, 10), 0x123456));
}

TEST_F(PaintTest, RepaintRectsPaintsOverlappingRectanglesAsTheirUnion) {
    Build({"A1=0.0"});
    Deal(Put("A1", 8, 8), "AH");
    Repaint({10, 10, 20, 20}, {19, 19, 30, 30});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].left, 10);
    EXPECT_EQ(shown[0].top, 10);
    EXPECT_EQ(shown[0].right, 30);
    EXPECT_EQ(shown[0].bottom, 30);
    // The card reaches into the union from outside it: only its part inside is copied,
    // at its own place.
    EXPECT_TRUE(Region({10, 10, 14, 16}, Face("AH")));
    EXPECT_EQ(Px(9, 10), Untouched);
    EXPECT_EQ(Px(10, 9), Untouched);
    EXPECT_TRUE(Region({14, 10, 30, 16}, Felt));
    EXPECT_TRUE(Region({10, 16, 30, 30}, Felt));
    EXPECT_EQ(Px(30, 29), Untouched);
}

TEST_F(PaintTest, RepaintRectsPaintsRectanglesThatShareAnEdgeApart) {
    Repaint({10, 10, 20, 20}, {20, 15, 30, 25});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].left, 10);
    EXPECT_EQ(shown[0].bottom, 20);
    EXPECT_EQ(shown[1].left, 20);
    EXPECT_EQ(shown[1].top, 15);
    EXPECT_TRUE(Region({10, 10, 20, 20}, Felt));
    EXPECT_TRUE(Region({20, 15, 30, 25}, Felt));
    EXPECT_TRUE(Region({20, 10, 30, 15}, Untouched)); // inside the union, outside both
    EXPECT_TRUE(Region({10, 20, 20, 25}, Untouched));
}

TEST_F(PaintTest, RepaintRectsOfOneRectangleTwiceShowsItOnce) {
    Repaint({10, 10, 20, 20}, {10, 10, 20, 20});
    EXPECT_EQ(shown.size(), 1u);
    shown.clear();
    Repaint({}, {10, 10, 20, 20}); // an empty rectangle adds nothing
    EXPECT_EQ(shown.size(), 1u);
}

// Only the part inside the client area is painted, however large the rectangle.
TEST_F(PaintTest, RepaintRectsPaintsTheVisiblePartOfAHugeRectangle) {
    Build({"A1=0.0"});
    Deal(Put("A1", 8, 8), "AH");
    Repaint({-30000, -30000, 30000, 30000}, {-30000, -30000, 30000, 30000});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].left, 0);
    EXPECT_EQ(shown[0].right, ClientW);
    EXPECT_TRUE(Region(CardAt(8, 8), Face("AH")));
    EXPECT_TRUE(Region({0, 50, ClientW, ClientH}, Felt));
}

TEST_F(PaintTest, RepaintRectsWithoutAWindowDrawsNowhere) {
    target = nullptr;
    Build({"A1=0.0"});
    Deal(Put("A1", 8, 8), "AH");
    Repaint({0, 0, 50, 50}, {60, 60, 70, 70});
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Px(10, 10), Untouched);
}

// More piles than the walk keeps on the stack still go in key order.
TEST_F(PaintTest, ManyPilesArePaintedInKeyOrder) {
    constexpr int Piles = 70;
    // Pile An holds the card of code n % 52 + 1.
    auto card = [](int n) { return CardText(int16_t(n % 52 + 1)); };
    std::vector<std::string> lines;
    for (int i = 1; i <= Piles; ++i) lines.push_back("A" + std::to_string(i) + "=0.0");
    Build(lines);
    for (int i = 1; i <= Piles; ++i)
        Deal(Put("A" + std::to_string(i), i == 1 ? 40 : 10 + i % 2, 10), card(i));
    Paint();
    EXPECT_TRUE(Region(CardAt(40, 10), Face(card(1)))); // the first key, at the list's end
    // The last key's pile lies at x 10, the one before it a pixel to the right.
    EXPECT_TRUE(Region(CardAt(10, 10), Face(card(Piles))));
    EXPECT_TRUE(Region({16, 10, 17, 18}, Face(card(Piles - 1))));
}

// A card on its way is drawn where it is shown, over the piles it passes, and not at its
// place, which shows what it lands on; once it has arrived the table paints as it does
// without a glide.
TEST_F(PaintTest, AGlidingCardIsDrawnOnItsWay) {
    Build({"A1=0.0", "C1=10.0", "B1=20.0"});
    TPile* a = Deal(Put("A1", 2, 2), "5H");
    TPile* c = Deal(Put("C1", 40, 2), "2C");
    TPile* b = Deal(Put("B1", 70, 2), "KS");
    TGlide glide;
    glide.Note(table());
    TCard* card = a->Detach(a->Top);
    b->Attach(card);
    card->Place(70, 2);
    TDirtyRects dirty;
    ASSERT_TRUE(glide.Start(table(), 1000, dirty));
    EXPECT_TRUE(glide.Flying(*card));
    EXPECT_FALSE(glide.Flying(*c->Top));

    // Half the time, three quarters of the way: from x 2 to 70, at 53, over C1.
    EXPECT_TRUE(glide.Advance(1000 + GlideMilliseconds / 2, dirty));
    int16_t x = 0, y = 0;
    ASSERT_TRUE(glide.Shown(*card, x, y));
    EXPECT_EQ(x, 53);
    EXPECT_EQ(y, 2);
    TOverlays overlays;
    overlays.Glide = &glide;
    Paint({0, 0, ClientW, ClientH}, &overlays);
    EXPECT_TRUE(Region(CardAt(x, y), Face("5H")));
    EXPECT_EQ(Px(41, 3), Face("2C"));
    EXPECT_EQ(Px(71, 3), Face("KS")); // what it lands on
    EXPECT_NE(Px(3, 3), Face("5H"));  // A1's empty base

    EXPECT_FALSE(glide.Advance(1000 + GlideMilliseconds, dirty));
    EXPECT_FALSE(glide.Active());
    Paint({0, 0, ClientW, ClientH}, &overlays);
    EXPECT_TRUE(Region(CardAt(70, 2), Face("5H")));
    EXPECT_FALSE(Region(CardAt(53, 2), Face("5H")));
}

// A glide sets off only from a note of the same table, for the cards that moved since;
// Stop ends it with every card at its place and the rectangles to repaint given.
TEST_F(PaintTest, AGlideNeedsANoteAndStopsAtOnce) {
    Build({"A1=0.0", "B1=10.0"});
    TPile* a = Deal(Put("A1", 2, 2), "5H");
    TPile* b = Put("B1", 60, 2);
    TGlide glide;
    TDirtyRects dirty;
    EXPECT_FALSE(glide.Start(table(), 0, dirty)); // nothing noted
    glide.Note(table());
    EXPECT_FALSE(glide.Start(table(), 0, dirty)); // nothing moved
    EXPECT_FALSE(glide.Start(table(), 0, dirty)); // the note is used up
    EXPECT_TRUE(dirty.Empty());

    glide.Note(table());
    TCard* card = a->Detach(a->Top);
    b->Attach(card);
    card->Place(60, 2);
    ASSERT_TRUE(glide.Start(table(), 0, dirty));
    glide.Stop(dirty);
    EXPECT_FALSE(glide.Active());
    EXPECT_FALSE(glide.Flying(*card));
    EXPECT_FALSE(dirty.Empty());
}

} // namespace
