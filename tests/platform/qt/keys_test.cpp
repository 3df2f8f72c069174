// The Qt backend on a real X server, for what only one shows: a key release that Qt
// reports while the key is still down on the server is the server's auto-repeat, and
// reaches no window; the release of a key that is up does.
#include "platform/qt/peer.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/x11.h"

#include "platform/headless.h"
#include "platform/windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <cstdint>
#include <cstdlib>

namespace {

// A window that counts the key releases it is told.
class TKeyUps : public TWnd {
  public:
    TKeyUps() : TWnd(nullptr, "keys") {}
    void WMKeyUp(const TKey&) override { ++KeyUps; }
    int KeyUps = 0;
};

// The keycode of the one key down on the server; 0 when none is or several are.
uint32_t HeldKeycode() {
    uint32_t held = 0;
    for (uint32_t k = 8; k < 256; ++k) {
        if (!qtbackend::x11::KeyHeld(k)) continue;
        if (held) return 0;
        held = k;
    }
    return held;
}

// The release of a key, as Qt reports it when it has not told a repeat.
int KeyUpsOf(QWidget* client, TKeyUps& window, uint32_t keycode) {
    const int before = window.KeyUps;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, keycode, 0, 0, " ");
    QCoreApplication::sendEvent(client, &release);
    return window.KeyUps - before;
}

TEST(QtKeysTest, AReleaseWhileTheKeyIsStillDownIsARepeat) {
    ASSERT_TRUE(qtbackend::x11::Available());
    TKeyUps window;
    ASSERT_TRUE(window.Create());
    qtbackend::TPeer* peer = qtbackend::PeerOf(&window);
    ASSERT_TRUE(peer && peer->Client);

    ASSERT_EQ(std::system("xdotool keydown space"), 0);
    const uint32_t space = HeldKeycode();
    ASSERT_NE(space, 0u);
    EXPECT_EQ(KeyUpsOf(peer->Client, window, space), 0); // held: a repeat
    ASSERT_EQ(std::system("xdotool keyup space"), 0);
    EXPECT_FALSE(qtbackend::x11::KeyHeld(space));
    EXPECT_EQ(KeyUpsOf(peer->Client, window, space), 1); // up: a release
    window.Destroy();
}

} // namespace

int main(int argc, char** argv) {
    // The program's own settings (see main.cpp): core pointer events, the X server's pixels.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_XCB_NO_XI2", "1");
    qputenv("QT_XCB_NO_MITSHM", "1");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication qt(argc, argv);
    headless::Reset();
    qtbackend::Install();
    const int result = RUN_ALL_TESTS();
    QCoreApplication::processEvents(); // the widgets go later
    qtbackend::Uninstall();
    return result;
}
