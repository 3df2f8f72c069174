// Input through the headless backend: the pointer, the accelerators, the key state and
// the cursor.
#include "platform/input.h"

#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/noting.h"
#include "platform/queue.h"
#include "platform/resources.h"
#include "platform/screen.h"

#include <string>
#include <vector>

namespace {

using namespace test_windows;

class InputTest : public HeadlessTest {};

// A window that notes the presses, releases, keys and commands its hooks are told.
class TPressed : public TWnd {
  public:
    TPressed() : TWnd(nullptr, "p") { Create(); }
    void WMLButtonDown(const TPointer& p) override { Note("down", p); }
    void WMLButtonUp(const TPointer& p) override { Note("up", p); }
    void WMKeyDown(const TKey& key) override {
        Log.push_back("key " + std::to_string(key.Code) + (key.Alt ? " alt" : ""));
    }
    void WMCommand(UINT id, TCommandSource source) override {
        Log.push_back("command " + std::to_string(id) +
                      (source == TCommandSource::Accelerator ? " by key" : ""));
    }
    void Note(const char* name, const TPointer& p) {
        Log.push_back(std::string(name) + " " + std::to_string(p.At.x) + "," +
                      std::to_string(p.At.y));
    }
    std::vector<std::string> Log;
};

TEST_F(InputTest, SetCursorPosPostsAMoveToTheCaptureOrTheWindowUnderIt) {
    std::vector<std::string> log;
    TNoting w(&log);
    w.Create();
    w.Show(SW_SHOWNORMAL);
    SetWindowPos(&w, nullptr, 100, 50, 300, 200, SWP_NOZORDER);
    RunPosted();
    log.clear();
    const int ox = 100 + headless::FrameLeft, oy = 50 + headless::FrameTop;
    SetCursorPos(ox + 10, oy + 20);
    EXPECT_TRUE(log.empty()); // posted, not sent
    RunPosted();
    EXPECT_EQ(log, (std::vector<std::string>{"move 10,20"}));
    POINT at;
    GetCursorPos(at);
    EXPECT_EQ(at.x, ox + 10);

    // Outside the window nothing arrives, unless the window holds the capture.
    log.clear();
    SetCursorPos(5, 5);
    RunPosted();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(SetCapture(&w), nullptr);
    EXPECT_EQ(GetCapture(), &w);
    SetCursorPos(5, 5);
    RunPosted();
    EXPECT_EQ(log, (std::vector<std::string>{"move " + std::to_string(5 - ox) + "," +
                                             std::to_string(5 - oy)}));
    // The desktop's own report of the same point is not handed on again.
    log.clear();
    TPointer echo;
    echo.At = POINT{int16_t(5 - ox), int16_t(5 - oy)};
    DeliverPointer(&w, TPointerAction::Move, echo);
    EXPECT_TRUE(log.empty());
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

// While one window holds the capture, a press or release over another is its, in its own
// client coordinates.
TEST_F(InputTest, PressesGoToTheCaptureInItsOwnCoordinates) {
    TPressed a, b;
    SetWindowPos(&a, nullptr, 100, 50, 300, 200, SWP_NOZORDER);
    SetWindowPos(&b, nullptr, 400, 80, 300, 200, SWP_NOZORDER);
    TPointer p;
    p.At = POINT{10, 20};
    DeliverPointer(&b, TPointerAction::LeftDown, p);
    EXPECT_EQ(b.Log, (std::vector<std::string>{"down 10,20"}));
    SetCapture(&a);
    DeliverPointer(&b, TPointerAction::LeftUp, p);
    EXPECT_EQ(a.Log, (std::vector<std::string>{"up 310,50"}));
    EXPECT_EQ(b.Log.size(), 1u);
    ReleaseCapture();
}

// A key the menu bar takes (Alt held, say) reaches the accelerators, and nothing else.
TEST_F(InputTest, ASystemKeyReachesOnlyTheAccelerators) {
    TApplication app("t");
    auto* w = new TPressed;
    app.MainWindow = w;
    RegisterAccelerators("ALTS", {{FVIRTKEY | FALT, 'X', 301}});
    app.HAccTable = LoadAccelerators(ProgramInstance(), "ALTS");
    SetKeyState(VK_MENU, true);
    EXPECT_TRUE(DeliverKey(w, 'X', true, true));
    EXPECT_FALSE(DeliverKey(w, 'Y', true, true));
    SetKeyState(VK_MENU, false);
    EXPECT_FALSE(DeliverKey(w, 'Y', true));
    EXPECT_EQ(w->Log, (std::vector<std::string>{"command 301 by key", "key 89"}));
}

TEST_F(InputTest, AcceleratorsMatchTheirKeyAndExactlyTheirModifiers) {
    std::vector<std::string> log;
    TNotingApp app(&log);
    app.InitInstance();
    // Undo on two keys, Backspace and Ctrl+Z; Redo on Ctrl+Shift+Z.
    RegisterAccelerators("TEST", {{FVIRTKEY, 0x71, 101},
                                  {FVIRTKEY, 0x08, 201},
                                  {0, 18, 202},
                                  {FVIRTKEY | FCONTROL, 'Z', 201},
                                  {FVIRTKEY | FCONTROL | FSHIFT, 'Z', 203}});
    app.HAccTable = LoadAccelerators(ProgramInstance(), "test");
    ASSERT_NE(app.HAccTable, nullptr);
    HWND w = app.MainWindow;
    enum TInput { Press, Release, Character };
    struct Row {
        bool Shift, Control;
        TInput Input;
        uint16_t Key;
        std::string Expected; // the command sent, or "" when the input goes on
    };
    const Row rows[] = {
        {false, false, Press, 0x71, "command 101"},   // F2
        {true, false, Press, 0x71, ""},               // Shift+F2 is not F2
        {false, false, Press, 0x08, "command 201"},   // Backspace
        {false, false, Character, 18, "command 202"}, // Ctrl+R as its character
        {false, false, Press, 18, ""},                // the same number as a key is no match
        {false, false, Release, 0x71, ""},
        {false, true, Press, 'Z', "command 201"}, // Ctrl+Z, Undo's second key
        {true, true, Press, 'Z', "command 203"},  // Ctrl+Shift+Z
        {true, false, Press, 'Z', ""},
        {false, false, Press, 'Z', ""},
    };
    for (const Row& row : rows) {
        log.clear();
        SetKeyState(VK_SHIFT, row.Shift);
        SetKeyState(VK_CONTROL, row.Control);
        const bool translated = row.Input == Character ? DeliverChar(w, row.Key)
                                                       : DeliverKey(w, row.Key, row.Input == Press);
        // Up again, the key too: 18 is also the Alt key's code.
        for (int k : {int(VK_SHIFT), int(VK_CONTROL), int(row.Key)}) SetKeyState(k, false);
        EXPECT_EQ(translated, !row.Expected.empty()) << row.Key;
        EXPECT_EQ(log.empty() ? "" : log[0], row.Expected) << row.Key;
    }
}

TEST_F(InputTest, KeyStateFollowsTheKeysDelivered) {
    std::vector<std::string> log;
    TNoting w(&log);
    w.Create();
    EXPECT_GE(GetKeyState(0x10), 0);
    DeliverKey(&w, 0x10, true);
    EXPECT_LT(GetKeyState(0x10), 0);
    DeliverKey(&w, 0x10, false);
    EXPECT_GE(GetKeyState(0x10), 0);
    EXPECT_EQ(GetKeyState(-1), 0);
    EXPECT_EQ(GetKeyState(4096), 0);
}

TEST_F(InputTest, CursorsAndScreen) {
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

} // namespace
