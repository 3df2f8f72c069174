// Timers: a window asks for its timer hook every so many milliseconds, and the loop runs
// it on the window's thread until the timer is killed or the window goes.
//
// The services keep the timers and their due times on the presentation backend's clock;
// the backend calls DeliverTimers when the earliest one is due (the headless backend when
// a test advances its clock, see headless::AdvanceClock).
#pragma once
#include "platform/handles.h"
#include "platform/types.h"

#include <cstdint>
#include <optional>

// The shortest and the longest period a timer keeps; SetTimer brings any other into this
// range.
constexpr uint32_t MinTimerPeriod = 10;
constexpr uint32_t MaxTimerPeriod = 0x7FFFFFFF;

// Starts the window's timer id: the window's timer hook runs with the id every period
// from now on. A timer of that id the window has already is started afresh
// with the new period. False for a window that is not one or has no element.
bool SetTimer(HWND window, UINT id, uint32_t milliseconds);
// The clock the timers run on, in milliseconds from an arbitrary start.
int64_t TimerClock();
// Stops the window's timer id; false when the window has no such timer. Its hook never
// runs for it afterwards.
bool KillTimer(HWND window, UINT id);

// ---- For the backends and the other services ----

// When the earliest timer is due, on the backend's clock; none when no timer runs.
std::optional<int64_t> NextTimerDue();
// Runs the timer hook for every timer due by now, once each however late the loop is, in the
// order they were set, and moves each on by its period. A timer whose handler is still
// running (it opened a modal dialog, say) is not sent again meanwhile: its turn passes.
void DeliverTimers();
// Kills every timer of the window (its element is destroyed).
void KillTimers(const TWnd* window);
// Forgets every timer.
void ResetTimers();
