#include "platform/gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Pixels as letters, one string per row: '.' black, 'R' red, 'G' green, 'B' blue,
// 'W' white, 'Y' yellow (red AND green gives 'Y' & 'G' = green), '?' anything else.
std::vector<std::string> Picture(const TBitmap& b) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.Height; ++y) {
        std::string row;
        for (int x = 0; x < b.Width; ++x) {
            switch (b.At(x, y)) {
            case 0x000000:
                row += '.';
                break;
            case 0xFF0000:
                row += 'R';
                break;
            case 0x00FF00:
                row += 'G';
                break;
            case 0x0000FF:
                row += 'B';
                break;
            case 0xFFFFFF:
                row += 'W';
                break;
            case 0xFFFF00:
                row += 'Y';
                break;
            default:
                row += '?';
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// A memory DC with a fresh black bitmap of w x h selected; frees both at the end and
// checks that the bitmap came back out of the DC.
class TCanvas {
  public:
    TCanvas(int w, int h) : Bitmap(CreateBitmap(w, h)), DC(CreateCompatibleDC(nullptr)) {
        Initial = SelectObject(DC, Bitmap);
    }
    ~TCanvas() {
        EXPECT_EQ(SelectObject(DC, Initial), Bitmap);
        EXPECT_TRUE(DeleteObject(Bitmap));
        EXPECT_TRUE(DeleteDC(DC));
    }
    void Fill(const RECT& r, COLORREF c) {
        HBRUSH brush = CreateSolidBrush(c);
        FillRect(DC, r, brush);
        DeleteObject(brush);
    }
    HBITMAP Bitmap;
    HDC DC;
    HGDIOBJ Initial;
};

constexpr COLORREF Red = RGB(255, 0, 0), Green = RGB(0, 255, 0), Blue = RGB(0, 0, 255),
                   Yellow = RGB(255, 255, 0), White = RGB(255, 255, 255);

class GdiTest : public ::testing::Test {
  protected:
    void TearDown() override { EXPECT_EQ(LiveGdiObjects(), 0); }
};

TEST_F(GdiTest, ColourValuesBecomeRgbPixels) {
    EXPECT_EQ(PixelOf(RGB(0x12, 0x34, 0x56)), 0x123456u);
    EXPECT_EQ(PixelOf(0x007F00), 0x007F00u);
    TCanvas c(1, 1);
    c.Fill({0, 0, 1, 1}, RGB(1, 2, 3));
    EXPECT_EQ(c.Bitmap->At(0, 0), 0x010203u);
}

TEST_F(GdiTest, SelectionOwnershipAndCounting) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(a);
    EXPECT_EQ(LiveGdiObjects(), 2); // a DC's own bitmap is not counted
    ASSERT_NE(a->Initial, nullptr);
    EXPECT_EQ(a->Selected, a->Initial);
    EXPECT_EQ(a->Initial->Width, 1);

    HBITMAP x = CreateCompatibleBitmap(a, 4, 3);
    HBITMAP y = CreateBitmap(2, 2);
    EXPECT_EQ(LiveGdiObjects(), 4);
    EXPECT_EQ(SelectObject(a, x), a->Initial);
    EXPECT_EQ(SelectObject(a, x), x);       // selecting it again replaces itself
    EXPECT_EQ(SelectObject(b, x), nullptr); // held by a
    EXPECT_EQ(b->Selected, b->Initial);
    EXPECT_FALSE(DeleteObject(x));
    EXPECT_FALSE(DeleteObject(a->Initial)); // freed only with its DC
    EXPECT_EQ(SelectObject(a, y), x);       // x is free again
    EXPECT_EQ(SelectObject(b, x), b->Initial);
    EXPECT_EQ(SelectObject(b, a), nullptr); // not a bitmap
    EXPECT_FALSE(DeleteObject(a));          // a DC goes by DeleteDC

    // Deleting a DC lets go of the bitmap it held.
    EXPECT_TRUE(DeleteDC(b));
    EXPECT_TRUE(DeleteObject(x));
    EXPECT_FALSE(DeleteObject(y));
    EXPECT_TRUE(DeleteDC(a));
    EXPECT_TRUE(DeleteObject(y));
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_FALSE(DeleteDC(nullptr));
}

// A bitmap's pixels are not written when it is made: it must be black all the same where
// the memory of a bitmap just freed is handed out again, small or large.
TEST_F(GdiTest, NewBitmapsAreBlackWhereAnOldOneLay) {
    for (int side : {3, 700}) {
        HBITMAP old = CreateBitmap(side, side);
        ASSERT_NE(old, nullptr);
        std::fill(old->Pixels.begin(), old->Pixels.end(), 0xFFFFFFu);
        DeleteObject(old);
        HBITMAP fresh = CreateBitmap(side, side);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(std::count(fresh->Pixels.begin(), fresh->Pixels.end(), 0u), side * side) << side;
        DeleteObject(fresh);
    }
}

TEST_F(GdiTest, ObjectsNotMadeHereAreNeitherCountedNorFreed) {
    TBitmap local(2, 2);
    EXPECT_EQ(LiveGdiObjects(), 0);
    EXPECT_FALSE(DeleteObject(&local));
    HBITMAP freed = CreateBitmap(1, 1);
    delete freed; // leaves the count as well
    EXPECT_EQ(LiveGdiObjects(), 0);
}

TEST_F(GdiTest, StockObjectsAreSharedAndNeverDeleted) {
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
    EXPECT_EQ(GetStockObject(99), nullptr);
    EXPECT_EQ(LiveGdiObjects(), 0);
    EXPECT_TRUE(DeleteObject(black));
    TCanvas c(2, 1);
    c.Fill({0, 0, 2, 1}, White);
    FillRect(c.DC, {1, 0, 2, 1}, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(Picture(*c.Bitmap), std::vector<std::string>({"W."}));
}

TEST_F(GdiTest, RefusesEmptyAndAbsurdBitmaps) {
    EXPECT_EQ(CreateBitmap(0, 4), nullptr);
    EXPECT_EQ(CreateBitmap(4, -1), nullptr);
    EXPECT_EQ(CreateBitmap(MaxBitmapSide + 1, 1), nullptr);
    EXPECT_EQ(CreateBitmap(20000, 20000), nullptr);
    HBITMAP wide = CreateBitmap(MaxBitmapSide, 1);
    ASSERT_NE(wide, nullptr);
    int w = 0, h = 0;
    EXPECT_TRUE(GetBitmapSize(wide, w, h));
    EXPECT_EQ(w, MaxBitmapSide);
    EXPECT_EQ(h, 1);
    EXPECT_FALSE(GetBitmapSize(nullptr, w, h));
    DeleteObject(wide);
}

TEST_F(GdiTest, FillRectAddsOriginAndClips) {
    TCanvas c(5, 4);
    c.Fill({1, 1, 3, 2}, Red);
    EXPECT_EQ(SetViewportOrg(c.DC, -2, 1).x, 0);
    c.Fill({5, 0, 6, 1}, Green);        // lands at (3, 1)
    c.Fill({-10, 2, 3, 99}, Blue);      // lands at x < 1, y >= 3: clipped to column 0
    c.Fill({0, -100, 100, -50}, White); // entirely outside
    c.Fill({4, 0, 4, 3}, White);        // empty
    POINT previous = SetViewportOrg(c.DC, 0, 0);
    EXPECT_EQ(previous.x, -2);
    EXPECT_EQ(previous.y, 1);
    EXPECT_EQ(Picture(*c.Bitmap), std::vector<std::string>({
                                      ".....",
                                      ".RRG.",
                                      ".....",
                                      "B....",
                                  }));
    EXPECT_EQ(FillRect(c.DC, {0, 0, 1, 1}, nullptr), 0);
}

TEST_F(GdiTest, FrameRectDrawsOnePixelInside) {
    TCanvas c(6, 5);
    HBRUSH red = CreateSolidBrush(Red), green = CreateSolidBrush(Green);
    FrameRect(c.DC, {0, 0, 4, 4}, red);
    FrameRect(c.DC, {5, 1, 6, 4}, green); // one pixel wide: a line
    SetViewportOrg(c.DC, 3, 3);
    FrameRect(c.DC, {-1, -1, 10, 10}, green); // from (2, 2), right and bottom edges clipped
    DeleteObject(red);
    DeleteObject(green);
    EXPECT_EQ(Picture(*c.Bitmap), std::vector<std::string>({
                                      "RRRR..",
                                      "R..R.G",
                                      "R.GGGG",
                                      "RRGR.G",
                                      "..G...",
                                  }));
}

TEST_F(GdiTest, BitBltUsesBothOriginsAndClipsToBothBitmaps) {
    TCanvas src(4, 3), dst(5, 4);
    src.Fill({0, 0, 4, 3}, Red);
    src.Fill({1, 1, 2, 2}, Blue);
    SetViewportOrg(src.DC, 1, 0);
    SetViewportOrg(dst.DC, 0, 1);
    // Source (0, 0) + (1, 0) is bitmap column 1, destination (3, 0) + (0, 1) is (3, 1):
    // only two columns fit, and the blue source pixel (1, 1) lands at (3, 2).
    EXPECT_TRUE(BitBlt(dst.DC, 3, 0, 3, 3, src.DC, 0, 0, SRCCOPY));
    // A source rectangle reaching left of the source bitmap copies only what exists:
    // source column -1 is nothing, so destination column 0 stays black.
    EXPECT_TRUE(BitBlt(dst.DC, 0, -1, 2, 1, src.DC, -2, 1, SRCCOPY));
    EXPECT_EQ(Picture(*dst.Bitmap), std::vector<std::string>({
                                        ".R...",
                                        "...RR",
                                        "...BR",
                                        "...RR",
                                    }));
    // Nothing of it lands inside: no change, no failure.
    EXPECT_TRUE(BitBlt(dst.DC, -50, -50, 10, 10, src.DC, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dst.DC, 0, 0, 3, 3, src.DC, 100, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dst.DC, 0, 0, -3, 3, src.DC, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dst.DC, 0, 0, 1, 1, src.DC, 0, 0, 0x00EE0086));
    EXPECT_FALSE(BitBlt(dst.DC, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_EQ(Picture(*dst.Bitmap)[0], ".R...");
}

TEST_F(GdiTest, SrcAndMasksTheDestination) {
    TCanvas src(3, 1), dst(3, 1);
    src.Fill({0, 0, 1, 1}, White);
    src.Fill({1, 0, 2, 1}, Green);
    dst.Fill({0, 0, 3, 1}, Yellow);
    BitBlt(dst.DC, 0, 0, 3, 1, src.DC, 0, 0, SRCAND);
    EXPECT_EQ(Picture(*dst.Bitmap), std::vector<std::string>({"YG."}));
}

TEST_F(GdiTest, BlitWithinOneBitmapReadsBeforeWriting) {
    TCanvas c(4, 4);
    c.Fill({0, 0, 1, 1}, Red);
    c.Fill({1, 0, 2, 1}, Green);
    c.Fill({0, 1, 1, 2}, Blue);
    BitBlt(c.DC, 1, 1, 3, 3, c.DC, 0, 0, SRCCOPY); // down and right, overlapping
    EXPECT_EQ(Picture(*c.Bitmap), std::vector<std::string>({
                                      "RG..",
                                      "BRG.",
                                      ".B..",
                                      "....",
                                  }));
    BitBlt(c.DC, 0, 0, 3, 3, c.DC, 1, 1, SRCCOPY); // and back up and left
    EXPECT_EQ(Picture(*c.Bitmap), std::vector<std::string>({
                                      "RG..",
                                      "B...",
                                      "....",
                                      "....",
                                  }));
    // SRCAND along one row, shifted right by one over itself.
    c.Fill({0, 3, 4, 4}, White);
    c.Fill({0, 3, 1, 4}, Green);
    BitBlt(c.DC, 1, 3, 3, 1, c.DC, 0, 3, SRCAND);
    EXPECT_EQ(Picture(*c.Bitmap)[3], "GGWW");
}

TEST_F(GdiTest, SurfaceDcReportsTheClippedChange) {
    TSurface surface;
    surface.Bits = CreateBitmap(6, 4);
    std::vector<RECT> shown;
    surface.Changed = [&](const RECT& r) { shown.push_back(r); };
    HBRUSH red = CreateSolidBrush(Red);

    HDC dc = GetSurfaceDC(&surface);
    EXPECT_EQ(dc->Selected, surface.Bits);
    HBITMAP other = CreateBitmap(1, 1);
    EXPECT_EQ(SelectObject(dc, other), nullptr); // a window's DC keeps its surface
    EXPECT_TRUE(DeleteObject(other));
    FillRect(dc, {4, 2, 9, 9}, red);
    FillRect(dc, {1, 1, 2, 2}, red);
    ReleaseSurfaceDC(&surface, dc);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].left, 1);
    EXPECT_EQ(shown[0].top, 1);
    EXPECT_EQ(shown[0].right, 6);
    EXPECT_EQ(shown[0].bottom, 4);
    EXPECT_EQ(surface.Bits->At(5, 3), 0xFF0000u);

    // A DC that changed nothing shows nothing; nor does a copy that lands outside.
    dc = GetSurfaceDC(&surface);
    TCanvas src(2, 2);
    BitBlt(dc, 10, 10, 2, 2, src.DC, 0, 0, SRCCOPY);
    ReleaseSurfaceDC(&surface, dc);
    EXPECT_EQ(shown.size(), 1u);

    // A DC of no surface draws nowhere and reports nothing.
    dc = GetSurfaceDC(nullptr);
    ASSERT_NE(dc, nullptr);
    FillRect(dc, {0, 0, 100, 100}, red);
    ReleaseSurfaceDC(nullptr, dc);

    DeleteObject(red);
    DeleteObject(surface.Bits);
}

} // namespace
