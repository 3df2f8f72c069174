// Loading card sets in strip and single form from files written by the test.
#include "draw/cardset.h"
#include "draw/view.h"
#include "model/card.h"
#include "model/cells.h"
#include "model/notation.h"
#include "model/pile.h"
#include "model/table.h"
#include "platform/gdi.h"
#include "platform/module.h"
#include "rules/marker.h"
#include "support/fixtures.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;
using testing_support::TTestTable;

uint32_t CellColor(int cell) {
    return 0x102030u + uint32_t(cell) * 0x010203u;
}

// A strip of the given size whose cells (of size width div 13 by height div 6) are each
// one colour.
std::string WriteStrip(const TempDir& dir, const std::string& name, int width, int height) {
    TBitmap strip(width, height);
    const int cw = width / 13, ch = height / 6;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            strip.At(x, y) = x < cw * 13 && y < ch * 6 ? CellColor((y / ch) * 13 + x / cw) : 0;
    const std::string path = dir.Path() + name;
    EXPECT_TRUE(SavePng(strip, path));
    return path;
}

void WritePicture(const std::string& path, int w, int h, uint32_t color) {
    TBitmap b(w, h);
    for (uint32_t& p : b.Pixels) p = color;
    EXPECT_TRUE(SavePng(b, path));
}

// A single-form card set folder: faces 1..52 (those listed in `missing` left out), BACK
// and BLANK; each picture w x h.
std::string WriteSingle(const TempDir& dir, const std::string& name, int w, int h,
                        bool withBlank = true, std::vector<int> missing = {}) {
    const std::string folder = dir.Path() + name + "/";
    std::filesystem::create_directories(folder);
    for (int i = 1; i <= 52; ++i)
        if (std::find(missing.begin(), missing.end(), i) == missing.end())
            WritePicture(folder + std::to_string(i) + ".png", w, h, 0x200000u + uint32_t(i));
    WritePicture(folder + "BACK.png", w, h, 0x0000AA);
    if (withBlank) WritePicture(folder + "BLANK.png", w, h, 0x00AA00);
    return folder;
}

// A new view has no card set, shows the first back and lays the table out for 640 x 480.
TEST(View, ConstructorDefaults) {
    TView view;
    EXPECT_EQ(view.CardLibrary, 0);
    EXPECT_EQ(view.Pictures.Strip, nullptr);
    EXPECT_EQ(view.BackIndex, 65);
    EXPECT_EQ(view.ClientWidth, 640);
    EXPECT_EQ(view.ClientHeight, 480);
}

// A new client size is the view's, whether or not the table has piles to lay out.
TEST(View, ResizeRecordsTheClientSize) {
    TTestTable empty;
    TView view;
    EXPECT_FALSE(ResizeView(view, empty.T, 300, 200));
    EXPECT_EQ(view.ClientWidth, 300);
    EXPECT_EQ(view.ClientHeight, 200);
    TTestTable t({"R1=0R0"});
    t.P("R1")->Attach(t.Chain("AH 2H"));
    EXPECT_TRUE(ResizeView(view, t.T, 0, 0));
    EXPECT_EQ(view.ClientWidth, 0);
}

TEST(LoadCardSet, StripGivesCardSizeAndGridUnit) {
    struct Case {
        int width, height;
        int16_t cardW, cardH, unitX, unitY;
    } cases[] = {
        {923, 576, 71, 96, 78, 105},
        {935, 581, 71, 96, 78, 105}, // extra pixels at the right and bottom are not shown
        {260, 168, 20, 28, 22, 30},
    };
    TempDir dir;
    for (const Case& c : cases) {
        TTable table;
        TView view;
        const std::string path = WriteStrip(dir, "strip.png", c.width, c.height);
        ASSERT_TRUE(LoadCardSet(view, table, path.c_str())) << c.width;
        EXPECT_GE(view.CardLibrary, HINSTANCE_ERROR);
        EXPECT_EQ(table.CardWidth, c.cardW);
        EXPECT_EQ(table.CardHeight, c.cardH);
        EXPECT_EQ(table.UnitX, c.unitX);
        EXPECT_EQ(table.UnitY, c.unitY);
        ASSERT_NE(view.Pictures.Strip, nullptr);
        EXPECT_EQ(view.Pictures.Strip->At(c.cardW * 3 + 1, c.cardH * 2 + 1), CellColor(29));
        EXPECT_EQ(view.Pictures.Blank, nullptr);
        EXPECT_EQ(view.Pictures.Faces[1], nullptr);
    }
}

TEST(LoadCardSet, SingleFormLoadsFacesBackAndBlank) {
    TempDir dir;
    TTable table;
    TView view;
    const std::string folder = WriteSingle(dir, "small", 20, 28, true, {7});
    ASSERT_TRUE(LoadCardSet(view, table, folder.c_str()));
    EXPECT_EQ(view.Pictures.Strip, nullptr);
    EXPECT_EQ(table.CardWidth, 20);
    EXPECT_EQ(table.CardHeight, 28);
    EXPECT_EQ(table.UnitX, 22);
    EXPECT_EQ(table.UnitY, 30);
    ASSERT_NE(view.Pictures.Faces[52], nullptr);
    EXPECT_EQ(view.Pictures.Faces[52]->At(0, 0), 0x200000u + 52);
    EXPECT_EQ(view.Pictures.Faces[7], nullptr); // a missing face is simply not there
    ASSERT_NE(view.Pictures.Back, nullptr);
    EXPECT_EQ(view.Pictures.Back->At(0, 0), 0x0000AAu);
    ASSERT_NE(view.Pictures.Blank, nullptr);
    EXPECT_EQ(view.Pictures.Blank->At(0, 0), 0x00AA00u);
}

// A set that cannot be loaded, or holds neither CARDS nor BLANK, leaves the pictures and
// size as they were; the previous module is freed all the same.
TEST(LoadCardSet, RefusedSetKeepsThePreviousPictures) {
    TempDir dir;
    const std::string strip = WriteStrip(dir, "strip.png", 923, 576);
    const std::string noBlank = WriteSingle(dir, "noblank", 20, 28, false);
    const std::string tiny = WriteStrip(dir, "tiny.png", 12, 5); // cells of 0 x 0
    const int modules = LiveModules();
    for (const std::string& bad : {dir.Path() + "missing.png", noBlank, tiny}) {
        TTable table;
        TView view;
        ASSERT_TRUE(LoadCardSet(view, table, strip.c_str()));
        HBITMAP before = view.Pictures.Strip;
        const int objects = LiveGdiObjects();
        EXPECT_FALSE(LoadCardSet(view, table, bad.c_str())) << bad;
        EXPECT_LT(view.CardLibrary, HINSTANCE_ERROR) << bad;
        EXPECT_EQ(LiveModules(), modules) << bad;
        EXPECT_EQ(view.Pictures.Strip, before) << bad;
        EXPECT_EQ(LiveGdiObjects(), objects) << bad;
        EXPECT_EQ(table.CardWidth, 71) << bad;
        EXPECT_EQ(table.UnitY, 105) << bad;
    }
    TTable table;
    TView view;
    EXPECT_FALSE(LoadCardSet(view, table, nullptr));
}

TEST(LoadCardSet, ReplacingASetFreesItsPictures) {
    TempDir dir;
    const std::string strip = WriteStrip(dir, "strip.png", 923, 576);
    const std::string single = WriteSingle(dir, "small", 20, 28);
    const int objects = LiveGdiObjects(), modules = LiveModules();
    {
        TTable table;
        TView view;
        ASSERT_TRUE(LoadCardSet(view, table, strip.c_str()));
        EXPECT_EQ(LiveGdiObjects(), objects + 1);
        ASSERT_TRUE(LoadCardSet(view, table, single.c_str()));
        EXPECT_EQ(view.Pictures.Strip, nullptr);
        EXPECT_EQ(LiveGdiObjects(), objects + 54);
        ASSERT_TRUE(LoadCardSet(view, table, strip.c_str())); // the same set again loads again
        ASSERT_TRUE(LoadCardSet(view, table, strip.c_str()));
        EXPECT_EQ(view.Pictures.Back, nullptr);
        EXPECT_EQ(view.Pictures.Faces[1], nullptr);
        EXPECT_EQ(LiveGdiObjects(), objects + 1);
        EXPECT_EQ(LiveModules(), modules + 1);
    }
    EXPECT_EQ(LiveGdiObjects(), objects);
    EXPECT_EQ(LiveModules(), modules);
}

// A new card size re-places every pile and card of the game in play, without a new deal.
TEST(LoadCardSet, NewCardSizeLaysThePilesOutAgain) {
    TempDir dir;
    const std::string strip = WriteStrip(dir, "strip.png", 923, 576);
    const std::string single = WriteSingle(dir, "small", 20, 28);
    TTestTable t({"A1=15D0"});
    TTable& table = t.T;
    TView view;
    ASSERT_TRUE(LoadCardSet(view, table, single.c_str()));
    TPile* pile = t.Lay("A1", "AH 2H 3H");
    TCard* top = pile->Top;

    ASSERT_TRUE(LoadCardSet(view, table, strip.c_str()));
    EXPECT_EQ(pile->X, 124);
    EXPECT_EQ(pile->Y, 9);
    EXPECT_EQ(pile->Width, 71);
    EXPECT_EQ(pile->Top, top);
    EXPECT_EQ(top->X, 124);
    EXPECT_EQ(top->Y, 9 + 2 * 24);
    EXPECT_EQ(top->Width, 71);
    EXPECT_EQ(top->Height, 96);

    ASSERT_TRUE(LoadCardSet(view, table, single.c_str()));
    EXPECT_EQ(pile->X, 35);
    EXPECT_EQ(top->Y, 2 + 2 * 7);
    EXPECT_EQ(top->Width, 20);
}

// The program's own cards are drawn as they are first shown: before a paint, a fitted
// table draws its face-up cards, the back and its empty piles' pictures, and a face
// turned up later is drawn before the next paint; a face never shown is never drawn.
TEST(DrawnCards, OnlyTheCellsShownAreDrawn) {
    TTestTable t({"A1=0.0", "B1=10.0,,!:XA!"});
    TTable& table = t.T;
    TView view;
    TPile* a = t.Lay("A1", "-5H -KS AS");
    ASSERT_TRUE(FitDrawnCards(view, table, 400, 300));
    const TCardPictures& art = view.Pictures;
    ASSERT_NE(art.Strip, nullptr);
    EXPECT_TRUE(art.Missing.all()); // nothing is drawn before it is to be shown
    ASSERT_TRUE(DrawShownCells(view, table));
    auto drawn = [&](int cell) { return !art.Missing[size_t(cell)]; };
    // A drawn cell has pixels of more than one colour; a cell left out is blank.
    auto painted = [&](int cell) {
        const int x0 = cell % StripColumns * table.CardWidth;
        const int y0 = cell / StripColumns * table.CardHeight;
        const uint32_t first = art.Strip->At(x0 + table.CardWidth / 2, y0 + table.CardHeight / 2);
        for (int y = y0; y < y0 + table.CardHeight; ++y)
            for (int x = x0; x < x0 + table.CardWidth; ++x)
                if (art.Strip->At(x, y) != first) return true;
        return false;
    };
    const int ace = CellOfFace(CardOfText("AS")), five = CellOfFace(CardOfText("5H"));
    const int king = CellOfFace(CardOfText("KS"));
    EXPECT_TRUE(drawn(ace) && painted(ace));
    EXPECT_TRUE(drawn(view.BackIndex) && painted(view.BackIndex));
    EXPECT_TRUE(drawn(CellOfMarker(EmptyPileMarker(*t.P("B1")))));
    EXPECT_FALSE(drawn(five));
    EXPECT_FALSE(painted(five));

    a->Top->Below->Below->Code = int16_t(-a->Top->Below->Below->Code); // 5H turned up
    ASSERT_TRUE(DrawShownCells(view, table));
    EXPECT_TRUE(drawn(five) && painted(five));
    EXPECT_FALSE(drawn(king));
    EXPECT_FALSE(drawn(CellOfFace(CardOfText("QD"))));
}

} // namespace
