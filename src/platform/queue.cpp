// The queue of posted events, and a posted quit.
#include "platform/queue.h"

#include "platform/presentation.h"

#include <deque>
#include <vector>

namespace {

struct TPosted {
    HWND Window = nullptr;
    std::function<void()> Run;
};

struct TState {
    std::deque<TPosted> Posted;
    bool QuitPosted = false;
    int ExitCode = 0;
};

TState& State() {
    static TState state;
    return state;
}

} // namespace

bool Post(HWND window, std::function<void()> run) {
    if (!IsWindow(window) || !run) return false;
    State().Posted.push_back(TPosted{window, std::move(run)});
    Presentation().Posted();
    return true;
}

bool PostCommand(HWND window, UINT id, TCommandSource source) {
    return Post(window, [window, id, source] { SendCommand(window, id, source); });
}

void PostQuit(int exitCode) {
    TState& s = State();
    s.QuitPosted = true;
    s.ExitCode = exitCode;
    Presentation().Quit(exitCode);
}

bool RunPosted() {
    TState& s = State();
    // Only what is queued now: events posted while running these wait for the next call.
    for (size_t n = s.Posted.size(); n > 0 && !s.Posted.empty() && !s.QuitPosted; --n) {
        TPosted event = std::move(s.Posted.front());
        s.Posted.pop_front();
        if (IsWindow(event.Window)) event.Run();
    }
    if (s.QuitPosted) return false;
    // Painting comes when the queue is done.
    std::vector<HWND> invalid;
    for (HWND w : AllWindows())
        if (w->HasElement() && !IsRectEmpty(w->Invalid)) invalid.push_back(w);
    for (HWND w : invalid) UpdateWindow(w);
    return !s.QuitPosted;
}

bool PostedWaiting() {
    return !State().Posted.empty();
}

bool QuitPosted() {
    return State().QuitPosted;
}

int QuitExitCode() {
    return State().ExitCode;
}

void ClearQuit() {
    State().QuitPosted = false;
    State().ExitCode = 0;
}

void ForgetPosted(const TWnd* window) {
    std::erase_if(State().Posted, [window](const TPosted& e) { return e.Window == window; });
}

void ResetQueue() {
    State() = TState{};
}
