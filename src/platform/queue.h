// The queue of posted events, which the loop runs one after another on its one thread:
// a command to carry out once the menu that chose it has closed, a pointer move that
// SetCursorPos makes the desktop report, the quit that ends the loop.
#pragma once
#include "platform/handles.h"
#include "platform/types.h"
#include "platform/windows.h"

#include <functional>

// Queues run for the loop (or RunPosted); false for a window that is not one. An event
// of a window that goes before its turn is dropped.
bool Post(HWND window, std::function<void()> run);
// Queues the window's command hook for id.
bool PostCommand(HWND window, UINT id, TCommandSource source = TCommandSource::Menu);
// Asks the loop to end with the exit code.
void PostQuit(int exitCode);
// Runs every event queued now (those it queues wait for the next call), then paints what
// is invalid; false when the quit came.
bool RunPosted();
// Whether posted events wait in the queue.
bool PostedWaiting();

// Whether PostQuit came since the queue was last started afresh, and the exit code it
// gave (0 before it came).
bool QuitPosted();
int QuitExitCode();
// Starts afresh: no quit posted, exit code 0 (a new application object does this).
void ClearQuit();

// ---- For the other services ----

// Drops the window's queued events (the window goes).
void ForgetPosted(const TWnd* window);
// Forgets every queued event and a posted quit.
void ResetQueue();
