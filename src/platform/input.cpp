// Input. Its state lives here: the capture, the cursor, the key state and the last pointer
// move handed on.
#include "platform/input.h"

#include "platform/application.h"
#include "platform/keys.h"
#include "platform/presentation.h"
#include "platform/queue.h"

namespace {

struct TState {
    HWND Capture = nullptr;
    HCURSOR Cursor = nullptr;
    int CursorCount = 0;
    bool KeyDown[256] = {};
    // The last pointer move handed to a window, so that a move to the same point (the
    // desktop's echo of SetCursorPos, say) is not handed on twice.
    HWND LastMoveWindow = nullptr;
    POINT LastMove{};
};

TState& State() {
    static TState state;
    return state;
}

const TCursor Arrow{IDC_ARROW};
const TCursor Wait{IDC_WAIT};

bool Down(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

void HandOnMove(HWND window, const TPointer& pointer) {
    State().LastMoveWindow = window;
    State().LastMove = pointer.At;
    window->WMMouseMove(pointer);
}

// The command of the accelerator entry that a key press (or, with character, the character
// typed) matches, sent to the main window; false when no entry matches. A virtual-key
// entry matches its key with exactly the modifiers it names.
bool TranslateAccelerator(uint16_t key, bool character) {
    const TApplication* app = GetApplication();
    if (!app || !app->HAccTable || !IsWindow(app->MainWindow)) return false;
    const bool shift = Down(VK_SHIFT), control = Down(VK_CONTROL), alt = Down(VK_MENU);
    for (const TAccel& a : app->HAccTable->Entries) {
        const bool match = (a.Flags & FVIRTKEY)
                               ? !character && a.Key == key && shift == bool(a.Flags & FSHIFT) &&
                                     control == bool(a.Flags & FCONTROL) &&
                                     alt == bool(a.Flags & FALT)
                               : character && a.Key == key;
        if (match) {
            SendCommand(app->MainWindow, a.Cmd, TCommandSource::Accelerator);
            return true;
        }
    }
    return false;
}

} // namespace

// ---- From the backends ----

void DeliverPointer(HWND window, TPointerAction action, const TPointer& pointer) {
    if (!IsWindow(window)) return;
    TState& s = State();
    TPointer p = pointer;
    // The window holding the capture gets every pointer event, in its own coordinates.
    if (HWND capture = GetCapture(); capture && capture != window) {
        ClientToScreen(window, p.At);
        ScreenToClient(capture, p.At);
        window = capture;
    }
    switch (action) {
    case TPointerAction::Move:
        if (s.LastMoveWindow == window && s.LastMove.x == p.At.x && s.LastMove.y == p.At.y) return;
        HandOnMove(window, p);
        break;
    case TPointerAction::LeftDown:
        window->WMLButtonDown(p);
        break;
    case TPointerAction::LeftDoubleClick:
        window->WMLButtonDblClk(p);
        break;
    case TPointerAction::LeftUp:
        window->WMLButtonUp(p);
        break;
    case TPointerAction::RightDown:
        window->WMRButtonDown(p);
        break;
    }
}

bool DeliverKey(HWND window, uint16_t key, bool down, bool system) {
    if (!IsWindow(window)) return false;
    SetKeyState(key, down);
    if (down && TranslateAccelerator(key, false)) return true;
    if (system) return false;
    const TKey k{key, Down(VK_SHIFT), Down(VK_CONTROL), Down(VK_MENU)};
    if (down)
        window->WMKeyDown(k);
    else
        window->WMKeyUp(k);
    return false;
}

bool DeliverChar(HWND window, uint16_t code) {
    return IsWindow(window) && TranslateAccelerator(code, true);
}

// ---- The key state ----

int16_t GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return 0;
    return State().KeyDown[virtualKey] ? int16_t(0x8000) : int16_t(0);
}

void SetKeyState(int virtualKey, bool down) {
    if (virtualKey >= 0 && virtualKey <= 255) State().KeyDown[virtualKey] = down;
}

// ---- Capture ----

HWND SetCapture(HWND window) {
    HWND previous = GetCapture();
    if (IsWindow(window)) State().Capture = window;
    return previous;
}

void ReleaseCapture() {
    State().Capture = nullptr;
}

HWND GetCapture() {
    return IsWindow(State().Capture) ? State().Capture : nullptr;
}

// ---- The pointer and the cursor ----

bool GetCursorPos(POINT& point) {
    point = Presentation().CursorPos();
    return true;
}

bool SetCursorPos(int x, int y) {
    Presentation().MoveCursor(POINT{Clamp16(x), Clamp16(y)});
    const POINT at = Presentation().CursorPos();
    HWND target = GetCapture();
    if (!target) {
        for (HWND w : AllWindows()) {
            if (!w->HasElement() || !w->Visible) continue;
            RECT client;
            GetClientRect(w, client);
            const int cx = at.x - w->ClientOrigin.x, cy = at.y - w->ClientOrigin.y;
            if (cx >= 0 && cy >= 0 && cx < client.right && cy < client.bottom) {
                target = w;
                if (IsMainWindow(w)) break;
            }
        }
    }
    if (target) {
        TPointer p;
        p.At = at;
        ScreenToClient(target, p.At);
        p.Shift = Down(VK_SHIFT);
        p.Control = Down(VK_CONTROL);
        Post(target, [target, p] { HandOnMove(target, p); });
    }
    return true;
}

HCURSOR LoadCursor(HINSTANCE instance, int id) {
    if (instance != 0) return nullptr;
    if (id == IDC_ARROW) return &Arrow;
    if (id == IDC_WAIT) return &Wait;
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    TState& s = State();
    HCURSOR previous = GetCursor();
    s.Cursor = cursor;
    Presentation().CursorChanged(cursor, s.CursorCount);
    return previous;
}

HCURSOR GetCursor() {
    return State().Cursor ? State().Cursor : &Arrow;
}

int ShowCursor(bool show) {
    TState& s = State();
    s.CursorCount += show ? 1 : -1;
    Presentation().CursorChanged(GetCursor(), s.CursorCount);
    return s.CursorCount;
}

// ---- For the other services ----

void ForgetInput(const TWnd* window) {
    TState& s = State();
    if (s.Capture == window) s.Capture = nullptr;
    if (s.LastMoveWindow == window) s.LastMoveWindow = nullptr;
}

void ResetInput() {
    State() = TState{};
}
