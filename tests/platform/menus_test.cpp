// The menu model through the headless backend: items by position and by command, popups
// and their holders, and owner-drawn items.
#include "platform/menus.h"

#include "platform/noting.h"
#include "platform/windows.h"

#include <string>
#include <vector>

namespace {

using namespace test_windows;

class MenuModelTest : public HeadlessTest {};

std::string ItemText(HMENU menu, UINT item, UINT flags, int capacity = 80) {
    std::vector<char> buffer(size_t(capacity) + 1, '#');
    GetMenuString(menu, item, buffer.data(), capacity, flags);
    return buffer.data();
}

// A bar: File(101, separator, 102), Games(401, More(402, 403)).
HMENU SampleBar() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 101, "&New\tF2");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, 102, "E&xit");
    AppendMenu(bar, MF_POPUP, file, "&File");
    HMENU games = CreatePopupMenu();
    AppendMenu(games, MF_STRING, 401, "&Klondike");
    HMENU more = CreatePopupMenu();
    AppendMenu(more, MF_STRING, 402, "Spider");
    AppendMenu(more, MF_STRING, 403, "&Aces && Kings");
    AppendMenu(games, MF_POPUP, more, "Mo&re");
    AppendMenu(bar, MF_POPUP, games, "&Games");
    return bar;
}

TEST_F(MenuModelTest, MenusByPositionAndByCommandReachingIntoPopups) {
    HMENU bar = SampleBar();
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    HMENU games = GetSubMenu(bar, 1);
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(GetSubMenu(bar, 2), nullptr);
    EXPECT_EQ(GetSubMenu(GetSubMenu(bar, 0), 0), nullptr); // a plain item has no popup
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 0), 2), 102u);
    EXPECT_EQ(GetMenuItemID(games, 1), NoMenuItem); // a popup item has no id

    EXPECT_EQ(ItemText(bar, 403, MF_BYCOMMAND), "&Aces && Kings");
    EXPECT_EQ(ItemText(bar, 1, MF_BYPOSITION), "&Games");
    EXPECT_EQ(ItemText(bar, 403, MF_BYCOMMAND, 5), "&Ace"); // capacity counts the zero
    EXPECT_EQ(ItemText(bar, 999, MF_BYCOMMAND), "");

    EXPECT_EQ(CheckMenuItem(bar, 402, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(bar, 402, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(bar, 402, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_TRUE(GetMenuState(bar, 402, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(bar, 999, MF_BYCOMMAND | MF_CHECKED), NoMenuItem);
    EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), NoMenuItem);
    DestroyMenu(bar);
}

TEST_F(MenuModelTest, DeleteMenuEmptiesAMenuAndDestroysItsPopups) {
    HMENU bar = SampleBar();
    HMENU games = GetSubMenu(bar, 1);
    HMENU more = GetSubMenu(games, 1);
    int deleted = 0;
    while (DeleteMenu(games, 0, MF_BYPOSITION)) ++deleted;
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(GetMenuItemCount(games), 0);
    // The submenu went with its item: its handle is refused from now on.
    EXPECT_FALSE(IsMenu(more));
    EXPECT_FALSE(AppendMenu(more, MF_STRING, 1, "x"));
    EXPECT_EQ(GetMenuItemCount(more), -1);
    EXPECT_FALSE(DeleteMenu(bar, 102 + 1000, MF_BYCOMMAND));
    EXPECT_TRUE(DeleteMenu(bar, 102, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 0)), 2);
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(games));
    EXPECT_FALSE(DestroyMenu(bar));
}

TEST_F(MenuModelTest, APopupBelongsToOneMenuAndCannotHoldItsHolder) {
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    EXPECT_TRUE(AppendMenu(bar, MF_POPUP, popup, "A"));
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, popup, "again"));
    HMENU inner = CreatePopupMenu();
    EXPECT_TRUE(AppendMenu(popup, MF_POPUP, inner, "B"));
    EXPECT_FALSE(AppendMenu(inner, MF_POPUP, bar, "cycle"));
    EXPECT_FALSE(AppendMenu(inner, MF_POPUP, inner, "self"));
    DestroyMenu(bar);
}

// A window that sizes and draws its owner-drawn items: a 20 x 10 blue block.
class TOwnerDraw : public TWnd {
  public:
    TOwnerDraw() : TWnd(nullptr, "o") {}
    void WMMeasureItem(TMeasureItem& item) override {
        item.Width = 20;
        item.Height = 30;
    }
    void WMDrawItem(const TDrawItem& item) override {
        Drawn = item;
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(item.DC, RECT{int16_t(item.Rect.right - 20), 0, item.Rect.right, 10}, blue);
        DeleteObject(blue);
    }
    TDrawItem Drawn;
};

TEST_F(MenuModelTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheirWindow) {
    TOwnerDraw w;
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 1, "text");
    AppendMenu(popup, MF_OWNERDRAW | MF_CHECKED, 500, nullptr);
    EXPECT_EQ(RenderOwnerDrawnItem(&w, popup, 0, false), nullptr);
    HBITMAP b = RenderOwnerDrawnItem(&w, popup, 1, true);
    ASSERT_NE(b, nullptr);
    const int check = GetMenuCheckMarkDimensions().Width;
    EXPECT_EQ(b->Width, 20 + check);
    EXPECT_EQ(b->Height, 30);
    EXPECT_EQ(w.Drawn.Id, 500u);
    EXPECT_EQ(w.Drawn.Menu, popup);
    EXPECT_TRUE(w.Drawn.Checked);
    EXPECT_TRUE(w.Drawn.Selected);
    EXPECT_FALSE(w.Drawn.Grayed);
    EXPECT_EQ(b->At(check, 0), 0x0000FFu);
    EXPECT_EQ(b->At(0, 29), 0xFFFFFFu); // the window colour around it
    DeleteObject(b);
    HBITMAP tick = LoadSystemBitmap(OBM_CHECK);
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->Width, check);
    EXPECT_EQ(tick->Height, GetMenuCheckMarkDimensions().Height);
    DeleteObject(tick);
    DestroyMenu(popup);
}

} // namespace

namespace {

using namespace test_windows;

class MenuDepthTest : public HeadlessTest {};

// A chain of popups one below the other, as deep as the model allows and one more.
TEST_F(MenuDepthTest, PopupsNestNoDeeperThanTheLimitAndAllGoWithTheirRoot) {
    HMENU bar = CreateMenu();
    std::vector<HMENU> chain{bar};
    for (int level = 1; level <= MaxMenuDepth; ++level) {
        HMENU popup = CreatePopupMenu();
        ASSERT_TRUE(AppendMenu(chain.back(), MF_POPUP, popup, "p")) << level;
        chain.push_back(popup);
    }
    ASSERT_TRUE(AppendMenu(chain.back(), MF_STRING, 7, "deepest"));
    EXPECT_EQ(ItemText(bar, 7, MF_BYCOMMAND), "deepest");

    // One level more is refused, below the deepest menu or through a popup's own popups.
    HMENU beyond = CreatePopupMenu();
    EXPECT_FALSE(AppendMenu(chain.back(), MF_POPUP, beyond, "beyond"));
    HMENU holder = CreatePopupMenu();
    HMENU inner = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(holder, MF_POPUP, inner, "inner"));
    EXPECT_FALSE(AppendMenu(chain[chain.size() - 2], MF_POPUP, holder, "beyond"));
    EXPECT_TRUE(AppendMenu(chain[chain.size() - 3], MF_POPUP, holder, "fits"));

    // Every menu of the tree goes with its root.
    EXPECT_TRUE(DestroyMenu(bar));
    for (HMENU m : chain) EXPECT_FALSE(IsMenu(m));
    EXPECT_FALSE(IsMenu(inner));
    EXPECT_TRUE(DestroyMenu(beyond));
}

} // namespace
