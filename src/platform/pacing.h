// Pacing of pointer moves to the frames of the screen: a drag repaints as often as it can
// be seen, not as often as the mouse reports (a few hundred times a second for some). A
// move that comes less than a frame after the last one handed on waits; a later move
// replaces it, any other pointer event takes it along first, and when nothing comes the
// caller hands it on once its wait has run out.
#pragma once
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>

// One frame of a screen of the given refresh rate: 60 Hz when it tells none, and held
// between 30 and 240 Hz.
inline std::chrono::nanoseconds FrameOf(double hz) {
    if (!std::isfinite(hz) || hz <= 0) hz = 60;
    hz = std::clamp(hz, 30.0, 240.0);
    return std::chrono::nanoseconds(int64_t(1e9 / hz));
}

template <class TEvent> class TMovePacer {
  public:
    using TClock = std::chrono::steady_clock;

    void SetFrame(std::chrono::nanoseconds frame) { Frame = frame; }
    std::chrono::nanoseconds FrameLength() const { return Frame; }

    // A move at `now`: the move to hand on at once, or none when it waits. A wait is
    // ended by the next event, or by the caller with TakeWaiting one frame after this
    // move: while moves keep coming, one of them is handed on before that.
    std::optional<TEvent> Move(const TEvent& move, TClock::time_point now) {
        if (now - Last >= Frame) {
            HasWaiting = false;
            Last = now;
            return move;
        }
        Waiting = move;
        HasWaiting = true;
        return std::nullopt;
    }

    // The waiting move, if any, handed on at `now`.
    std::optional<TEvent> TakeWaiting(TClock::time_point now) {
        if (!HasWaiting) return std::nullopt;
        HasWaiting = false;
        Last = now;
        return Waiting;
    }

  private:
    TClock::time_point Last{}; // when a move was last handed on
    std::chrono::nanoseconds Frame = FrameOf(60);
    bool HasWaiting = false;
    TEvent Waiting{};
};
