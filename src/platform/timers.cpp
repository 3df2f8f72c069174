// The timers of the windows, in the order they were set. Each carries a serial number, so
// that a timer killed or set afresh while the timer hooks run is told from the one
// that was due.
#include "platform/timers.h"

#include "platform/presentation.h"
#include "platform/windows.h"

#include <algorithm>
#include <vector>

namespace {

struct TTimer {
    HWND Window = nullptr;
    UINT Id = 0;
    int64_t Period = 0;
    int64_t Due = 0;
    uint64_t Serial = 0;
    bool Running = false; // its timer hook runs now
};

struct TState {
    std::vector<TTimer> Timers;
    uint64_t NextSerial = 1;
};

TState& State() {
    static TState state;
    return state;
}

TTimer* Find(HWND window, UINT id) {
    for (TTimer& t : State().Timers)
        if (t.Window == window && t.Id == id) return &t;
    return nullptr;
}

TTimer* FindSerial(uint64_t serial) {
    for (TTimer& t : State().Timers)
        if (t.Serial == serial) return &t;
    return nullptr;
}

} // namespace

bool SetTimer(HWND window, UINT id, uint32_t milliseconds) {
    if (!IsWindow(window) || !window->HasElement()) return false;
    const int64_t period = std::clamp(milliseconds, MinTimerPeriod, MaxTimerPeriod);
    TState& s = State();
    TTimer* t = Find(window, id);
    if (!t) {
        s.Timers.push_back(TTimer{window, id});
        t = &s.Timers.back();
    }
    t->Period = period;
    t->Due = Presentation().Milliseconds() + period;
    t->Serial = s.NextSerial++;
    Presentation().TimersChanged();
    return true;
}

int64_t TimerClock() {
    return Presentation().Milliseconds();
}

bool KillTimer(HWND window, UINT id) {
    auto& timers = State().Timers;
    const auto n =
        std::erase_if(timers, [&](const TTimer& t) { return t.Window == window && t.Id == id; });
    if (n) Presentation().TimersChanged();
    return n != 0;
}

std::optional<int64_t> NextTimerDue() {
    std::optional<int64_t> next;
    for (const TTimer& t : State().Timers)
        if (!next || t.Due < *next) next = t.Due;
    return next;
}

void DeliverTimers() {
    const int64_t now = Presentation().Milliseconds();
    std::vector<uint64_t> due;
    for (TTimer& t : State().Timers) {
        if (t.Due > now) continue;
        // A loop that comes late runs the hook once, not once for every period missed.
        t.Due += t.Period;
        if (t.Due <= now) t.Due = now + t.Period;
        if (!t.Running) due.push_back(t.Serial);
    }
    if (due.empty()) return;
    Presentation().TimersChanged();
    // A handler may kill any timer, set new ones or destroy windows: each is looked up anew.
    for (uint64_t serial : due) {
        TTimer* t = FindSerial(serial);
        if (!t || !IsWindow(t->Window)) continue;
        t->Running = true;
        HWND window = t->Window;
        const UINT id = t->Id;
        window->WMTimer(id);
        if (TTimer* after = FindSerial(serial)) after->Running = false;
    }
}

void KillTimers(const TWnd* window) {
    if (std::erase_if(State().Timers, [&](const TTimer& t) { return t.Window == window; }))
        Presentation().TimersChanged();
}

void ResetTimers() {
    State() = TState{};
}
