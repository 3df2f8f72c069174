// The pointer on a real X server, where the program reads it on a connection of its own:
// a double click made with the real mouse, and presses in device pixels (also run with
// QT_SCALE_FACTOR=2).
#include "platform/qt/peer.h"

#include "platform/input.h"
#include "platform/queue.h"
#include "platform/windows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A window that notes its presses and releases as "name x,y".
class TPresses : public TWnd {
  public:
    TPresses() : TWnd(nullptr, "presses") {
        Attr.X = 100;
        Attr.Y = 80;
        Attr.W = 400;
        Attr.H = 300;
    }
    ~TPresses() override { Destroy(); }
    void WMLButtonDown(const TPointer& p) override { Note("down", p); }
    void WMLButtonUp(const TPointer& p) override { Note("up", p); }
    void WMLButtonDblClk(const TPointer& p) override { Note("double", p); }
    void Note(const char* name, const TPointer& p) {
        Log.push_back(std::string(name) + " " + std::to_string(p.At.x) + "," +
                      std::to_string(p.At.y));
    }
    std::vector<std::string> Log;
};

// Runs the event loop until the window has noted n events, or two seconds have passed.
void WaitFor(const TPresses& w, size_t n) {
    QElapsedTimer clock;
    clock.start();
    while (w.Log.size() < n && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

// The window shown and placed, with the pointer over its client at (x, y) of the client.
POINT ShowAndPoint(TPresses& w, int x, int y) {
    w.Create();
    w.Show(SW_SHOWNORMAL);
    QElapsedTimer clock;
    clock.start();
    qtbackend::TPeer* peer = qtbackend::PeerOf(&w);
    while (clock.elapsed() < 2000 &&
           !(peer->Client->windowHandle() && peer->Client->windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    QCoreApplication::processEvents();
    POINT at{int16_t(x), int16_t(y)};
    ClientToScreen(&w, at);
    const std::string move =
        "xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y);
    EXPECT_EQ(std::system(move.c_str()), 0);
    return at;
}

TEST(QtPointerTest, TheSecondPressOfADoubleClickIsADoubleClick) {
    TPresses w;
    ShowAndPoint(w, 30, 40);
    ASSERT_EQ(std::system("xdotool click --repeat 2 --delay 60 1"), 0);
    WaitFor(w, 4);
    EXPECT_EQ(w.Log,
              (std::vector<std::string>{"down 30,40", "up 30,40", "double 30,40", "up 30,40"}));
    // Slower than a double click: two presses.
    w.Log.clear();
    ASSERT_EQ(std::system("xdotool click --repeat 2 --delay 900 1"), 0);
    WaitFor(w, 4);
    EXPECT_EQ(w.Log,
              (std::vector<std::string>{"down 30,40", "up 30,40", "down 30,40", "up 30,40"}));
}

TEST(QtPointerTest, APressIsReportedInDevicePixels) {
    TPresses w;
    // A point that only device pixels name: odd, and beyond half the client's width.
    ShowAndPoint(w, 251, 137);
    ASSERT_EQ(std::system("xdotool click 1"), 0);
    WaitFor(w, 2);
    EXPECT_EQ(w.Log, (std::vector<std::string>{"down 251,137", "up 251,137"}));
    RECT client;
    GetClientRect(&w, client);
    const qtbackend::TPeer* peer = qtbackend::PeerOf(&w);
    const double ratio = peer->Client->devicePixelRatioF();
    EXPECT_EQ(client.right, qRound(peer->Client->width() * ratio));
    // The run at a scale factor is one.
    EXPECT_EQ(ratio, qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                         ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                         : 1.0);
}

} // namespace
