// Window objects through the headless backend: their life from set-up to the end of the
// loop, resizing and the client surface, and their coordinates.
#include "platform/windows.h"

#include "platform/application.h"
#include "platform/headless.h"
#include "platform/noting.h"
#include "platform/queue.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace test_windows;

class WindowsTest : public HeadlessTest {};

TEST_F(WindowsTest, WindowLifeFromSetupToTheEndOfTheLoop) {
    std::vector<std::string> log;
    TNotingApp app(&log);
    app.InitInstance();
    HWND w = app.MainWindow;
    ASSERT_TRUE(IsWindow(w));
    // Set-up runs before the window's first size hook; showing invalidates it all.
    EXPECT_EQ(log, (std::vector<std::string>{"setup", "size 640x480"}));
    RunPosted();
    EXPECT_EQ(log.back(), "paint 0,0,640,480");

    // A window that may not close stays.
    static_cast<TNoting*>(w)->AllowClose = false;
    SendCommand(w, 102);
    ASSERT_TRUE(IsWindow(w));
    static_cast<TNoting*>(w)->AllowClose = true;

    log.clear();
    SendCommand(w, 102);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(app.MainWindow, nullptr);
    // The destructor comes first, then the destroy hook, then the loop ends.
    EXPECT_EQ(log, (std::vector<std::string>{"command 102", "destructor", "destroy"}));
    EXPECT_EQ(app.MessageLoop(), 0);
}

TEST_F(WindowsTest, OnlyTheMainWindowEndsTheLoopWhenDestroyed) {
    std::vector<std::string> log;
    TNotingApp app(&log);
    app.InitInstance();
    {
        TNoting other(&log);
        other.Create();
    }
    PostCommand(app.MainWindow, 7);
    EXPECT_TRUE(RunPosted()); // no quit: the other window was not the main one
    EXPECT_NE(std::find(log.begin(), log.end(), "command 7"), log.end());
}

TEST_F(WindowsTest, ResizeKeepsTheSurfaceAndInvalidatesWhatIsNew) {
    std::vector<std::string> log;
    TNoting w(&log);
    w.Create();
    w.Show(SW_SHOWNORMAL);
    RunPosted();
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
    RunPosted();
    EXPECT_EQ(log, (std::vector<std::string>{"size 740x480", "paint 640,0,740,480"}));
    EXPECT_EQ(w.Surface.Bits->At(5, 5), 0xFF0000u);
    RECT client;
    GetClientRect(&w, client);
    EXPECT_EQ(client.right, 740);
}

TEST_F(WindowsTest, ClientAndScreenCoordinatesMeetAtTheClientOrigin) {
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

TEST_F(WindowsTest, TheStatusLineTakesItsHeightFromTheClientArea) {
    std::vector<std::string> log;
    TNoting w(&log);
    // Set before the element is made: the first size hook knows it.
    EXPECT_TRUE(ShowStatusLine(&w, true));
    EXPECT_TRUE(SetStatusText(&w, "Deal 12\tCards left: 40"));
    w.Create();
    const int fullH = headless::DefaultH - headless::FrameTop - headless::FrameBottom;
    EXPECT_EQ(log.back(), "size 640x" + std::to_string(fullH - headless::StatusHeight));
    RECT before;
    GetWindowRect(&w, before);

    log.clear();
    ShowStatusLine(&w, false);
    ShowStatusLine(&w, false); // no change, no size
    SetStatusText(&w, "Won");  // neither
    ShowStatusLine(&w, true);
    EXPECT_EQ(log, (std::vector<std::string>{"size 640x" + std::to_string(fullH),
                                             "size 640x" +
                                                 std::to_string(fullH - headless::StatusHeight)}));
    RECT after;
    GetWindowRect(&w, after);
    EXPECT_EQ(after.bottom, before.bottom); // the window keeps its place and size
    EXPECT_EQ(w.StatusText, "Won");
    EXPECT_FALSE(SetStatusText(nullptr, "x"));
    EXPECT_FALSE(ShowStatusLine(nullptr, true));
}

TEST_F(WindowsTest, AWindowIsNeverSmallerThanItsLeastClientArea) {
    std::vector<std::string> log;
    TNoting w(&log);
    w.Create();
    log.clear();
    ASSERT_TRUE(SetMinClientSize(&w, 700, 300));
    EXPECT_EQ(log, (std::vector<std::string>{"size 700x480"}));
    RECT r;
    GetWindowRect(&w, r);
    EXPECT_EQ(r.right - r.left, 700 + headless::FrameLeft + headless::FrameRight);

    // Asked for less, the window stays at its least; the status line does not change that.
    log.clear();
    SetWindowPos(&w, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(log, (std::vector<std::string>{"size 700x300"}));
    ShowStatusLine(&w, true);
    GetClientRect(&w, r);
    EXPECT_EQ(r.bottom, 300);

    // No limit again: the window takes the size asked for.
    SetMinClientSize(&w, 0, 0);
    SetWindowPos(&w, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(&w, r);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_FALSE(SetMinClientSize(nullptr, 1, 1));
}

} // namespace
