#include "platform/pacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TPacer = TMovePacer<int>;

// One step of a script: at `ms` a move numbered `id` comes, another pointer event
// (a press or a release, which first takes a waiting move along) or the end of a wait.
struct TStep {
    enum { Move, Other, WaitOver } Kind;
    int Ms;
    int Id = 0;
};

// What the pacer hands on for a script, in order: move ids, and 0 for the other events.
std::vector<int> Pace(const std::vector<TStep>& steps,
                      std::chrono::nanoseconds frame = 16'666'667ns) {
    TPacer pacer;
    pacer.SetFrame(frame);
    const auto start = TPacer::TClock::time_point{} + 100s;
    std::vector<int> out;
    for (const TStep& s : steps) {
        const auto now = start + std::chrono::milliseconds(s.Ms);
        if (s.Kind == TStep::Move) {
            if (auto move = pacer.Move(s.Id, now)) out.push_back(*move);
        } else {
            if (auto move = pacer.TakeWaiting(now)) out.push_back(*move);
            if (s.Kind == TStep::Other) out.push_back(0);
        }
    }
    return out;
}

TEST(MovePacerTest, HandsOnAtMostOneMoveAFrame) {
    struct TCase {
        const char* Name;
        std::vector<TStep> Steps;
        std::vector<int> Expected;
    };
    const TCase cases[] = {
        {"moves 10 ms apart: every other one, the newest",
         {{TStep::Move, 0, 1},
          {TStep::Move, 10, 2},
          {TStep::Move, 20, 3},
          {TStep::Move, 30, 4},
          {TStep::Move, 40, 5}},
         {1, 3, 5}},
        {"moves a frame apart or more: all of them",
         {{TStep::Move, 0, 1}, {TStep::Move, 17, 2}, {TStep::Move, 40, 3}},
         {1, 2, 3}},
        {"a waiting move goes before a release",
         {{TStep::Move, 0, 1}, {TStep::Move, 5, 2}, {TStep::Other, 8}},
         {1, 2, 0}},
        {"a release with nothing waiting goes alone",
         {{TStep::Move, 0, 1}, {TStep::Other, 30}, {TStep::Move, 35, 2}},
         {1, 0, 2}},
        {"the end of a wait hands on the last move and starts a frame",
         {{TStep::Move, 0, 1},
          {TStep::Move, 5, 2},
          {TStep::Move, 9, 3},
          {TStep::WaitOver, 26},
          {TStep::Move, 30, 4},
          {TStep::Move, 43, 5}},
         {1, 3, 5}},
        {"the end of a wait with nothing waiting hands on nothing",
         {{TStep::Move, 0, 1}, {TStep::WaitOver, 17}, {TStep::Move, 18, 2}},
         {1, 2}},
    };
    for (const TCase& c : cases) EXPECT_EQ(Pace(c.Steps), c.Expected) << c.Name;
}

TEST(MovePacerTest, TheFirstMoveGoesAtOnce) {
    TPacer pacer;
    EXPECT_EQ(pacer.Move(7, TPacer::TClock::now()), 7);
}

TEST(MovePacerTest, AFasterScreenTakesMoreMoves) {
    const std::vector<TStep> steps = {
        {TStep::Move, 0, 1}, {TStep::Move, 5, 2}, {TStep::Move, 10, 3}};
    EXPECT_EQ(Pace(steps, FrameOf(240)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Pace(steps, FrameOf(60)), (std::vector<int>{1}));
}

TEST(MovePacerTest, FrameOfARefreshRate) {
    struct TCase {
        double Hz;
        std::chrono::nanoseconds Expected;
    };
    const TCase cases[] = {
        {60, 16'666'666ns},  {144, 6'944'444ns},       {0, 16'666'666ns},   {-5, 16'666'666ns},
        {NAN, 16'666'666ns}, {INFINITY, 16'666'666ns}, {1000, 4'166'666ns}, {10, 33'333'333ns},
    };
    for (const TCase& c : cases) EXPECT_EQ(FrameOf(c.Hz), c.Expected) << c.Hz;
}

} // namespace
