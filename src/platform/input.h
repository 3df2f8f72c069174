// The input that reaches windows: the pointer and the keys as the backends hand them on,
// the application's accelerators, the key state, mouse capture, the pointer's position
// and the cursor.
//
// Everything runs on one thread.
#pragma once
#include "platform/handles.h"
#include "platform/resources.h"
#include "platform/types.h"
#include "platform/windows.h"

// ---- From the backends ----

// What the pointer did.
enum class TPointerAction : uint8_t { Move, LeftDown, LeftDoubleClick, LeftUp, RightDown };

// Hands a pointer event on to the window's hook. The window holding the capture gets
// every pointer event, in its own coordinates; a move to where the last move handed to
// that window went is dropped (the desktop's echo of SetCursorPos, say).
void DeliverPointer(HWND window, TPointerAction action, const TPointer& pointer);
// Hands a key pressed or released on. The key state follows it; a press goes through the
// application's accelerator table first, which may turn it into a command for the main
// window (true: it did, and no character is to follow). A system key (one the menu bar
// takes: Alt, F10, any key with Alt held) reaches the accelerators but not the window.
bool DeliverKey(HWND window, uint16_t key, bool down, bool system = false);
// Hands on the character a key press typed, which only an accelerator of that character
// takes; true when one did.
bool DeliverChar(HWND window, uint16_t code);

// ---- The key state ----

// Negative when the key is down. The backends keep the state as input arrives.
int16_t GetKeyState(int virtualKey);
void SetKeyState(int virtualKey, bool down);

// ---- Capture ----

HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();

// ---- The pointer and the cursor ----

bool GetCursorPos(POINT& point);
// Moves the pointer; the window under it (or the one holding the capture) is then told
// the move, through the queue (platform/queue.h).
bool SetCursorPos(int x, int y);

constexpr int IDC_ARROW = 32512;
constexpr int IDC_WAIT = 32514;
struct TCursor {
    int Shape;
};
// The system's cursors (instance 0); nullptr for anything else.
HCURSOR LoadCursor(HINSTANCE instance, int id);
// Sets the cursor shape and returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
// The cursor shape shown now: the arrow until SetCursor chooses another one.
HCURSOR GetCursor();
// Adds 1 (show) or -1 to the display count; the cursor shows while it is 0 or more.
int ShowCursor(bool show);

// ---- For the other services ----

// A window object goes: neither the capture nor the last pointer move names it any more.
void ForgetInput(const TWnd* window);
// Forgets the capture, the last pointer move, the cursor and its display count, and the
// key state.
void ResetInput();
