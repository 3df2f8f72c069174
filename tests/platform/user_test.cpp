// The windowing services through the headless backend: menus, windows and their
// messages, accelerators, the pointer, painting and dialogs.
#include "platform/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class UserTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::Reset(); }
    void TearDown() override { headless::Reset(); }
};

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

TEST_F(UserTest, MenusByPositionAndByCommandReachingIntoPopups) {
    HMENU bar = SampleBar();
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    HMENU games = GetSubMenu(bar, 1);
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(GetSubMenu(bar, 2), nullptr);
    EXPECT_EQ(GetSubMenu(GetSubMenu(bar, 0), 0), nullptr); // a plain item has no popup
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 0), 2), 102u);
    EXPECT_EQ(GetMenuItemID(games, 1), kNoMenuItem); // a popup item has no id

    EXPECT_EQ(ItemText(bar, 403, MF_BYCOMMAND), "&Aces && Kings");
    EXPECT_EQ(ItemText(bar, 1, MF_BYPOSITION), "&Games");
    EXPECT_EQ(ItemText(bar, 403, MF_BYCOMMAND, 5), "&Ace"); // capacity counts the zero
    EXPECT_EQ(ItemText(bar, 999, MF_BYCOMMAND), "");

    EXPECT_EQ(CheckMenuItem(bar, 402, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(bar, 402, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(bar, 402, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_TRUE(GetMenuState(bar, 402, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(bar, 999, MF_BYCOMMAND | MF_CHECKED), kNoMenuItem);
    EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), kNoMenuItem);
    DestroyMenu(bar);
}

TEST_F(UserTest, DeleteMenuEmptiesAMenuAndDestroysItsPopups) {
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

TEST_F(UserTest, APopupBelongsToOneMenuAndCannotHoldItsHolder) {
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

// A window that notes the messages it handles.
class TNoting : public TWnd {
  public:
    explicit TNoting(std::vector<std::string>* log) : TWnd(nullptr, "t"), Log(log) {
        Respond(WM_COMMAND, &TNoting::WMCommand);
        Respond(WM_SIZE, &TNoting::WMSize);
        Respond(WM_DESTROY, &TNoting::WMDestroy);
        Respond(WM_MOUSEMOVE, &TNoting::WMMouseMove);
    }
    ~TNoting() override {
        Log->push_back("destructor");
        Destroy();
    }
    void GetWindowClass(TWndClass& c) override {
        TWnd::GetWindowClass(c);
        c.Style = 0;
    }
    void SetupWindow() override { Log->push_back("setup"); }
    void Paint(HDC, const RECT& r) override {
        Log->push_back("paint " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                       std::to_string(r.right) + "," + std::to_string(r.bottom));
    }
    bool CanClose() override { return AllowClose; }
    void WMCommand(TMessage& m) {
        Log->push_back("command " + std::to_string(m.WParam));
        if (m.WParam == 102) CloseWindow(); // destroys this object
    }
    void WMSize(TMessage& m) {
        Log->push_back("size " + std::to_string(LOWORD(m.LParam)) + "x" +
                       std::to_string(HIWORD(m.LParam)));
    }
    void WMDestroy(TMessage& m) {
        Log->push_back("destroy");
        DefaultProcessing(m);
    }
    void WMMouseMove(TMessage& m) {
        Log->push_back("move " + std::to_string(int16_t(LOWORD(m.LParam))) + "," +
                       std::to_string(int16_t(HIWORD(m.LParam))));
    }
    std::vector<std::string>* Log;
    bool AllowClose = true;
};

class TNotingApp : public TApplication {
  public:
    explicit TNotingApp(std::vector<std::string>* log) : TApplication("t"), Log(log) {}
    void InitMainWindow() override { MainWindow = new TNoting(Log); }
    std::vector<std::string>* Log;
};

TEST_F(UserTest, WindowLifeFromSetupToTheEndOfTheLoop) {
    std::vector<std::string> log;
    TNotingApp app(&log);
    app.InitInstance();
    HWND w = app.MainWindow;
    ASSERT_TRUE(IsWindow(w));
    // Set-up runs before the window's first size message; showing invalidates it all.
    EXPECT_EQ(log, (std::vector<std::string>{"setup", "size 640x480"}));
    PumpMessages();
    EXPECT_EQ(log.back(), "paint 0,0,640,480");

    // A window that may not close stays.
    static_cast<TNoting*>(w)->AllowClose = false;
    SendMessage(w, WM_COMMAND, 102, 0);
    ASSERT_TRUE(IsWindow(w));
    static_cast<TNoting*>(w)->AllowClose = true;

    log.clear();
    SendMessage(w, WM_COMMAND, 102, 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(app.MainWindow, nullptr);
    // The destructor comes first, then the destroy handler, then the loop ends.
    EXPECT_EQ(log, (std::vector<std::string>{"command 102", "destructor", "destroy"}));
    EXPECT_EQ(app.MessageLoop(), 0);
}

TEST_F(UserTest, OnlyTheMainWindowEndsTheLoopWhenDestroyed) {
    std::vector<std::string> log;
    TNotingApp app(&log);
    app.InitInstance();
    {
        TNoting other(&log);
        other.Create();
    }
    PostMessage(app.MainWindow, WM_COMMAND, 7, 0);
    EXPECT_TRUE(PumpMessages()); // no quit: the other window was not the main one
    EXPECT_NE(std::find(log.begin(), log.end(), "command 7"), log.end());
}

TEST_F(UserTest, ResizeKeepsTheSurfaceAndInvalidatesWhatIsNew) {
    std::vector<std::string> log;
    TNoting w(&log);
    w.Create();
    w.Show(SW_SHOWNORMAL);
    PumpMessages();
    HDC dc = GetDC(&w);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, RECT{0, 0, 10, 10}, red);
    DeleteObject(red);
    ReleaseDC(&w, dc);
    log.clear();

    RECT before;
    GetWindowRect(&w, before);
    SetWindowPos(&w, nullptr, 0, 0, before.right - before.left + 100, before.bottom - before.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"size 740x480", "paint 640,0,740,480"}));
    EXPECT_EQ(w.Surface.Bits->At(5, 5), 0xFF0000u);
    RECT client;
    GetClientRect(&w, client);
    EXPECT_EQ(client.right, 740);
}

TEST_F(UserTest, ClientAndScreenCoordinatesMeetAtTheClientOrigin) {
    std::vector<std::string> log;
    TNoting w(&log);
    w.Create();
    SetWindowPos(&w, nullptr, 100, 50, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r;
    GetWindowRect(&w, r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.bottom, 250);
    POINT p{0, 0};
    ClientToScreen(&w, p);
    EXPECT_EQ(p.x, 100 + headless::FrameLeft);
    EXPECT_EQ(p.y, 50 + headless::FrameTop);
    ScreenToClient(&w, p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

TEST_F(UserTest, SetCursorPosPostsAMoveToTheCaptureOrTheWindowUnderIt) {
    std::vector<std::string> log;
    TNoting w(&log);
    w.Create();
    w.Show(SW_SHOWNORMAL);
    SetWindowPos(&w, nullptr, 100, 50, 300, 200, SWP_NOZORDER);
    PumpMessages();
    log.clear();
    const int ox = 100 + headless::FrameLeft, oy = 50 + headless::FrameTop;
    SetCursorPos(ox + 10, oy + 20);
    EXPECT_TRUE(log.empty()); // posted, not sent
    PumpMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"move 10,20"}));
    POINT at;
    GetCursorPos(at);
    EXPECT_EQ(at.x, ox + 10);

    // Outside the window nothing arrives, unless the window holds the capture.
    log.clear();
    SetCursorPos(5, 5);
    PumpMessages();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(SetCapture(&w), nullptr);
    EXPECT_EQ(GetCapture(), &w);
    SetCursorPos(5, 5);
    PumpMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"move " + std::to_string(5 - ox) + "," +
                                             std::to_string(5 - oy)}));
    // The desktop's own report of the same point is not handed on again.
    log.clear();
    DeliverInput(&w, WM_MOUSEMOVE, 0, MAKELPARAM(int16_t(5 - ox), int16_t(5 - oy)));
    EXPECT_TRUE(log.empty());
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(UserTest, AcceleratorsMatchTheirKeyAndExactlyTheirModifiers) {
    std::vector<std::string> log;
    TNotingApp app(&log);
    app.InitInstance();
    RegisterAccelerators("TEST", {{FVIRTKEY, 0x71, 101}, {FVIRTKEY, 0x08, 201}, {0, 18, 202}});
    app.HAccTable = LoadAccelerators(ProgramInstance(), "test");
    ASSERT_NE(app.HAccTable, nullptr);
    HWND w = app.MainWindow;
    struct Row {
        bool Shift;
        UINT Message;
        WPARAM Key;
        std::string Expected; // the command sent, or "" when the message goes on
    };
    const Row rows[] = {
        {false, WM_KEYDOWN, 0x71, "command 101"}, // F2
        {true, WM_KEYDOWN, 0x71, ""},             // Shift+F2 is not F2
        {false, WM_KEYDOWN, 0x08, "command 201"}, // Backspace
        {false, WM_CHAR, 18, "command 202"},      // Ctrl+R as its character
        {false, WM_KEYDOWN, 18, ""},              // the same number as a key is no match
        {false, WM_KEYUP, 0x71, ""},
    };
    for (const Row& row : rows) {
        log.clear();
        SetKeyState(0x10, row.Shift);
        const bool translated = DeliverInput(w, row.Message, row.Key, 1);
        SetKeyState(0x10, false);
        EXPECT_EQ(translated, !row.Expected.empty()) << row.Key;
        EXPECT_EQ(log.empty() ? "" : log[0], row.Expected) << row.Key;
    }
}

TEST_F(UserTest, KeyStateFollowsTheKeysDelivered) {
    std::vector<std::string> log;
    TNoting w(&log);
    w.Create();
    EXPECT_GE(GetKeyState(0x10), 0);
    DeliverInput(&w, WM_KEYDOWN, 0x10, 1);
    EXPECT_LT(GetKeyState(0x10), 0);
    DeliverInput(&w, WM_KEYUP, 0x10, 1);
    EXPECT_GE(GetKeyState(0x10), 0);
    EXPECT_EQ(GetKeyState(-1), 0);
    EXPECT_EQ(GetKeyState(4096), 0);
}

TEST_F(UserTest, CursorsAndScreen) {
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    HCURSOR previous = SetCursor(wait);
    EXPECT_EQ(previous, LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(SetCursor(previous), wait);
    EXPECT_EQ(LoadCursor(ProgramInstance(), IDC_WAIT), nullptr);
    headless::SetScreenSize(640, 480);
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 640);
    EXPECT_EQ(GetDeviceCaps(nullptr, VERTRES), 480);
}

TEST_F(UserTest, DialogsAreBuiltFromTheirTemplateAndEndByOkOrClose) {
    TDialogTemplate t;
    t.Caption = "Help";
    t.Items = {{"STATIC", "ICON", -1, 10, 6, 18, 20, SS_ICON | WS_GROUP},
               {"STATIC", "Some text.", -1, 4, 48, 172, 21, SS_CENTER | WS_GROUP},
               {"BUTTON", "Ok", IDOK, 59, 162, 63, 14, BS_PUSHBUTTON | WS_TABSTOP}};
    RegisterDialogTemplate("T", t);
    {
        TDialog d(nullptr, "t");
        EXPECT_EQ(d.Execute(), IDOK);
    }
    headless::SetDialogAnswer(IDCANCEL);
    SetThreeDimensionalDialogs(true);
    {
        TDialog d(nullptr, "T");
        EXPECT_EQ(d.Execute(), IDCANCEL);
    }
    ASSERT_EQ(RecordedDialogs().size(), 2u);
    EXPECT_EQ(RecordedDialogs()[0].Caption, "Help");
    EXPECT_EQ(RecordedDialogs()[0].Texts[1], "Some text.");
    EXPECT_FALSE(RecordedDialogs()[0].ThreeD);
    EXPECT_TRUE(RecordedDialogs()[1].ThreeD);
    TDialog missing(nullptr, "NONE");
    EXPECT_EQ(missing.Execute(), -1);
    EXPECT_EQ(RecordedDialogs().size(), 2u);
}

// A window that sizes and draws its owner-drawn items: a 20 x 10 blue block.
class TOwnerDraw : public TWnd {
  public:
    TOwnerDraw() : TWnd(nullptr, "o") {
        Respond(WM_MEASUREITEM, &TOwnerDraw::WMMeasureItem);
        Respond(WM_DRAWITEM, &TOwnerDraw::WMDrawItem);
    }
    void WMMeasureItem(TMessage& m) {
        auto* mi = static_cast<MEASUREITEMSTRUCT*>(m.Data);
        mi->itemWidth = 20;
        mi->itemHeight = 30;
    }
    void WMDrawItem(TMessage& m) {
        auto* di = static_cast<DRAWITEMSTRUCT*>(m.Data);
        State = di->itemState;
        Id = di->itemID;
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(di->hDC, RECT{int16_t(di->rcItem.right - 20), 0, di->rcItem.right, 10}, blue);
        DeleteObject(blue);
    }
    UINT State = 0, Id = 0;
};

TEST_F(UserTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheirWindow) {
    TOwnerDraw w;
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 1, "text");
    AppendMenu(popup, MF_OWNERDRAW | MF_CHECKED, 500, nullptr);
    EXPECT_EQ(RenderOwnerDrawnItem(&w, popup, 0, false), nullptr);
    HBITMAP b = RenderOwnerDrawnItem(&w, popup, 1, true);
    ASSERT_NE(b, nullptr);
    const int check = LOWORD(GetMenuCheckMarkDimensions());
    EXPECT_EQ(b->Width, 20 + check);
    EXPECT_EQ(b->Height, 30);
    EXPECT_EQ(w.Id, 500u);
    EXPECT_EQ(w.State, UINT(ODS_CHECKED | ODS_SELECTED));
    EXPECT_EQ(b->At(check, 0), 0x0000FFu);
    EXPECT_EQ(b->At(0, 29), 0xFFFFFFu); // the window colour around it
    DeleteObject(b);
    HBITMAP tick = LoadSystemBitmap(OBM_CHECK);
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->Width, check);
    EXPECT_EQ(tick->Height, int(HIWORD(GetMenuCheckMarkDimensions())));
    DeleteObject(tick);
    DestroyMenu(popup);
}

TEST_F(UserTest, MessageBoxesAndBeepsAreRecorded) {
    EXPECT_EQ(MessageBox(nullptr, "text", "caption", MB_OK), IDOK);
    MessageBeep(0);
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].Caption, "caption");
    EXPECT_EQ(RecordedBeeps(), 1);
}

} // namespace

namespace {

TEST(DisplayTextTest, Utf8StaysAndAnythingElseReadsAsWindows1252) {
    struct Row {
        std::string In, Out;
    };
    const Row rows[] = {
        {"Klondike", "Klondike"},
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},                               // valid UTF-8
        {"Caf\xE9", "Caf\xC3\xA9"},                                   // 1252 e-acute
        {"\x80 \x93x\x94", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"}, // euro, quotes
        {"\xC3", "\xC3\x83"},                                         // cut-off sequence
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                             // overlong form
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},             // a surrogate
        {"\x81", "\xEF\xBF\xBD"},                                     // unassigned in 1252
    };
    for (const Row& row : rows) EXPECT_EQ(DisplayText(row.In), row.Out) << row.In;
}

} // namespace
