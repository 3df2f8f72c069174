// Timers through the headless backend, whose clock the tests move on: when the timer hook
// runs, in what order, and what ends a timer.
#include "platform/timers.h"

#include "platform/dialogs.h"
#include "platform/headless.h"
#include "platform/noting.h"
#include "platform/queue.h"
#include "platform/resources.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace test_windows;

class TimersTest : public HeadlessTest {};

// A window that notes each timer as "id@clock" (and each command as "cN") in a shared
// log, and runs what a test asks for on a timer.
class TTicking : public TWnd {
  public:
    explicit TTicking(std::vector<std::string>* log) : TWnd(nullptr, "t"), Log(log) { Create(); }
    void WMTimer(UINT id) override {
        Log->push_back(Name + std::to_string(id) + "@" + std::to_string(headless::Clock()));
        if (auto it = OnTimer.find(id); it != OnTimer.end()) it->second();
    }
    void WMCommand(UINT id, TCommandSource) override { Log->push_back("c" + std::to_string(id)); }
    std::vector<std::string>* Log;
    std::string Name;
    std::map<int, std::function<void()>> OnTimer;
};

using TLog = std::vector<std::string>;

TEST_F(TimersTest, ATimerComesEveryPeriodUntilKilled) {
    TLog log;
    TTicking w(&log);
    ASSERT_TRUE(SetTimer(&w, 7, 100));
    headless::AdvanceClock(99);
    EXPECT_TRUE(log.empty());
    headless::AdvanceClock(1);
    headless::AdvanceClock(350);
    EXPECT_EQ(log, (TLog{"7@100", "7@200", "7@300", "7@400"}));
    EXPECT_EQ(headless::Clock(), 450);
    EXPECT_TRUE(KillTimer(&w, 7));
    EXPECT_FALSE(KillTimer(&w, 7));
    EXPECT_FALSE(NextTimerDue());
    headless::AdvanceClock(1000);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TimersTest, TimersComeInTheOrderTheyAreDueAndSetAtTheSameMoment) {
    TLog log;
    TTicking w(&log);
    SetTimer(&w, 1, 30);
    SetTimer(&w, 2, 50);
    SetTimer(&w, 3, 0); // below the shortest period: every MinTimerPeriod
    headless::AdvanceClock(10);
    EXPECT_EQ(log, (TLog{"3@10"}));
    KillTimer(&w, 3);
    log.clear();
    headless::AdvanceClock(140);
    EXPECT_EQ(log, (TLog{"1@30", "2@50", "1@60", "1@90", "2@100", "1@120", "1@150", "2@150"}));
}

TEST_F(TimersTest, SettingATimerAgainStartsItAfreshWithItsNewPeriod) {
    TLog log;
    TTicking w(&log);
    SetTimer(&w, 1, 100);
    headless::AdvanceClock(50);
    SetTimer(&w, 1, 100);
    headless::AdvanceClock(100);
    SetTimer(&w, 1, 20);
    headless::AdvanceClock(40);
    EXPECT_EQ(log, (TLog{"1@150", "1@170", "1@190"}));
}

TEST_F(TimersTest, WhatAHandlerPostsIsHandledBeforeTheNextTimer) {
    TLog log;
    TTicking w(&log);
    w.OnTimer[1] = [&] { PostCommand(&w, 5); };
    SetTimer(&w, 1, 10);
    SetTimer(&w, 2, 15);
    headless::AdvanceClock(20);
    EXPECT_EQ(log, (TLog{"1@10", "c5", "2@15", "1@20", "c5"}));
}

TEST_F(TimersTest, AHandlerMayKillOrSetTimersAndDestroyWindows) {
    TLog log;
    TTicking a(&log), b(&log);
    a.Name = "a";
    b.Name = "b";
    // All three are due at 10: the first kills itself and the second before its turn, and
    // sets a new one; the third destroys its own window, whose timer 9 then never comes.
    a.OnTimer[1] = [&] {
        KillTimer(&a, 1);
        KillTimer(&a, 2);
        SetTimer(&a, 4, 12);
    };
    b.OnTimer[3] = [&] { b.Destroy(); };
    SetTimer(&a, 1, 10);
    SetTimer(&a, 2, 10);
    SetTimer(&b, 3, 10);
    SetTimer(&b, 9, 12);
    headless::AdvanceClock(40);
    EXPECT_EQ(log, (TLog{"a1@10", "b3@10", "a4@22", "a4@34"}));
    EXPECT_FALSE(KillTimer(&b, 9));
}

TEST_F(TimersTest, AWindowWithoutElementHasNoTimersAndAGoneWindowKeepsNone) {
    TLog log;
    TWnd bare(nullptr, "bare"); // never created
    EXPECT_FALSE(SetTimer(&bare, 1, 10));
    EXPECT_FALSE(SetTimer(nullptr, 1, 10));
    {
        TTicking w(&log);
        SetTimer(&w, 1, 10);
        EXPECT_TRUE(NextTimerDue());
    }
    EXPECT_FALSE(NextTimerDue());
    TTicking w(&log);
    SetTimer(&w, 1, 10);
    w.Destroy();
    EXPECT_FALSE(NextTimerDue());
    EXPECT_FALSE(SetTimer(&w, 1, 10));
    headless::AdvanceClock(100);
    EXPECT_TRUE(log.empty());
}

TEST_F(TimersTest, ADialogsTimersEndWithIt) {
    // A dialog that sets a timer as it starts; the headless backend ends it at once.
    class TTimed : public TDialog {
      public:
        TTimed() : TDialog(nullptr, "TIMED") {}
        void SetupWindow() override { SetTimer(this, 1, 10); }
        void WMTimer(UINT) override { ++Ticks; }
        int Ticks = 0;
    };
    RegisterDialogTemplate("TIMED", TDialogTemplate{});
    TTimed dialog;
    dialog.Execute();
    EXPECT_FALSE(NextTimerDue());
    headless::AdvanceClock(100);
    EXPECT_EQ(dialog.Ticks, 0);
}

TEST_F(TimersTest, ATimerIsNotSentAgainWhileItsHandlerRuns) {
    TLog log;
    TTicking w(&log);
    // The first handler runs a loop of its own for 100 ms (a modal dialog, say): the other
    // timer keeps coming, this one's turns pass, and after it returns it comes once.
    bool first = true;
    w.OnTimer[1] = [&] {
        if (!first) return;
        first = false;
        headless::AdvanceClock(100);
    };
    SetTimer(&w, 1, 30);
    SetTimer(&w, 2, 40);
    headless::AdvanceClock(170);
    EXPECT_EQ(log, (TLog{"1@30", "2@40", "2@80", "2@120", "1@150", "2@160"}));
    EXPECT_EQ(headless::Clock(), 170);
}

} // namespace
