// Window objects: their hooks and what the hooks are told, their styles and placement,
// painting, and the client surface that GetDC draws into.
//
// A window keeps its own state (placement, client surface, menu bar) and tells the
// presentation backend (platform/presentation.h) what to show.
#pragma once
#include "platform/gdi.h"
#include "platform/handles.h"
#include "platform/types.h"

#include <string>
#include <utility>
#include <vector>

// ---- What the hooks are told ----

// A pointer event: where it happened, in client pixels, and the buttons and modifier keys
// held just after it.
struct TPointer {
    POINT At;
    bool Left = false, Right = false, Shift = false, Control = false;
};

// A key pressed or released: its virtual-key code (platform/keys.h) and the modifier keys
// held with it.
struct TKey {
    uint16_t Code = 0;
    bool Shift = false, Control = false, Alt = false;
};

// Where a command comes from: the program itself, a menu item, an accelerator key, or a
// dialog's control.
enum class TCommandSource : uint8_t { Program, Menu, Accelerator, Control };

// The state a window is in when its client size is told.
enum class TSizeState : uint8_t { Restored, Minimized, Maximized };

// An owner-drawn menu item (platform/menus.h) to measure: its id and item data in, its
// size out.
struct TMeasureItem {
    UINT Id = 0;
    DWORD Data = 0;
    int Width = 0, Height = 0;
};
// An owner-drawn menu item to draw whole into DC, inside Rect, as the item's state is.
struct TDrawItem {
    UINT Id = 0;
    DWORD Data = 0;
    HMENU Menu = nullptr; // the menu that holds the item
    HDC DC = nullptr;
    RECT Rect{};
    bool Checked = false, Grayed = false, Selected = false;
};

// ---- Styles ----

// Window class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

// ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// SetWindowPos.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;

// A position or size that the system chooses.
constexpr int16_t CW_USEDEFAULT = int16_t(0x8000);

// ---- Windows ----

struct TWndClass {
    UINT Style = CS_HREDRAW | CS_VREDRAW;
    HICON Icon = nullptr;
    const char* MenuName = nullptr;
    bool Background = true; // false: nothing is erased before the paint hook runs
};

// Where the window is placed and how large it is at first.
struct TWindowAttr {
    int16_t X = CW_USEDEFAULT, Y = CW_USEDEFAULT, W = CW_USEDEFAULT, H = CW_USEDEFAULT;
};

// A window object. It is made with its parent and title; Create makes its element (the
// window on screen), running the class hook and then the set-up hook; Show shows it.
// What happens to the window reaches it through its hooks, each told what it needs; a
// hook that a window does not override does nothing (but those that say otherwise).
// A hook may destroy the window object: nothing of it is touched after the hook returns.
//
// A derived window whose destroy hook needs the derived object calls Destroy at the end
// of its destructor: the element is destroyed there, while the derived object still
// exists. The base destructor destroys an element left over with the base hooks only.
class TWnd {
  public:
    TWnd();
    TWnd(TWnd* parent, const char* title);
    virtual ~TWnd();
    TWnd(const TWnd&) = delete;
    TWnd& operator=(const TWnd&) = delete;

    // Makes the client surface w x h pixels (its old contents are lost).
    void SetClientSize(int w, int h);

    // ---- Hooks ----
    virtual void GetWindowClass(TWndClass& windowClass);
    // Once the element exists, before it is shown (for a dialog: before it runs).
    virtual void SetupWindow();
    // Draws the invalid part of the client area into dc, the surface's DC.
    virtual void Paint(HDC dc, const RECT& invalid);
    // Whether the window may close (CloseWindow asks).
    virtual bool CanClose();
    // The left button pressed, pressed the second time of a double click, released; the
    // pointer moved; the right button pressed.
    virtual void WMLButtonDown(const TPointer& pointer);
    virtual void WMLButtonDblClk(const TPointer& pointer);
    virtual void WMLButtonUp(const TPointer& pointer);
    virtual void WMMouseMove(const TPointer& pointer);
    virtual void WMRButtonDown(const TPointer& pointer);
    // A key pressed (again and again while it is held) and released. Keys that belong to
    // the menu bar, and those an accelerator turned into a command, do not come here.
    virtual void WMKeyDown(const TKey& key);
    virtual void WMKeyUp(const TKey& key);
    // A command: a menu item chosen, an accelerator, a dialog's button, the program's own.
    virtual void WMCommand(UINT id, TCommandSource source);
    // The client area has this size now.
    virtual void WMSize(TSizeState state, int16_t width, int16_t height);
    // One of the window's timers is due (platform/timers.h).
    virtual void WMTimer(UINT id);
    // An owner-drawn item of the window's menus is measured, or drawn.
    virtual void WMMeasureItem(TMeasureItem& item);
    virtual void WMDrawItem(const TDrawItem& item);
    // The element is being destroyed. The main window's ends the loop.
    virtual void WMDestroy();

    // Makes the element; false when it exists already.
    bool Create();
    void Show(int command);
    // Asks CanClose and then destroys the window object (ShutDownWindow).
    void CloseWindow();
    // Destroys the window object: for the main window the application lets it go first.
    void ShutDownWindow();
    // Destroys the element (the destroy hook runs first); nothing when there is none.
    void Destroy();
    bool HasElement() const { return Element; }

    TWnd* Parent = nullptr;
    std::string Title;
    TWindowAttr Attr;
    TSurface Surface;

    // Placement, kept by the services and the backend: the window rectangle on the screen
    // (frame included), where the client area's origin lies on the screen, and whether the
    // window is minimized, maximized, shown.
    RECT WindowRect{};
    POINT ClientOrigin{};
    bool Iconic = false, Zoomed = false, Visible = false;
    int16_t ClientW = 0, ClientH = 0;
    RECT Invalid{}; // the part of the client area waiting for the paint hook
    bool EraseRequested = false;
    HMENU MenuBar = nullptr; // owned; destroyed with the element
    // The status line under the client area (see ShowStatusLine) and the smallest client
    // area the player may make the window (0: no limit).
    std::string StatusText;
    bool StatusShown = false;
    int16_t MinClientW = 0, MinClientH = 0;
    HICON Icon = nullptr;
    UINT ClassStyle = CS_HREDRAW | CS_VREDRAW;
    bool EraseBackground = true;
    void* Peer = nullptr; // the backend's own object for this window

    // Backend: the window was moved or resized on the screen (client size w x h). A new
    // client size keeps what the surface showed, runs the size hook and invalidates the
    // newly exposed parts.
    void ElementPlaced(const RECT& windowRect, POINT clientOrigin, int clientW, int clientH);

  protected:
    void SetElement(bool exists) { Element = exists; }

  private:
    bool Element = false;
    bool Destroying = false;
    bool Creating = false;
};

// Runs the window's command hook now; false for a window that is not one.
bool SendCommand(HWND window, UINT id, TCommandSource source = TCommandSource::Program);

bool IsWindow(HWND window);
// Every window object there is, in no particular order.
std::vector<HWND> AllWindows();
bool ShowWindow(HWND window, int command);
bool IsIconic(HWND window);
bool IsZoomed(HWND window);
bool GetWindowRect(HWND window, RECT& rect);
bool GetClientRect(HWND window, RECT& rect);
bool ClientToScreen(HWND window, POINT& point);
bool ScreenToClient(HWND window, POINT& point);
// The rectangle is the whole window, frame included, in screen pixels.
bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int w, int h, UINT flags);
bool SetWindowText(HWND window, const char* text);
// Adds the rectangle (the whole client area for nullptr) to what the paint hook is to
// redraw; erase asks for the class background first.
bool InvalidateRect(HWND window, const RECT* rect, bool erase);
// Runs the paint hook now for what is invalid, if anything.
bool UpdateWindow(HWND window);

// The status line under a window's client area. While it shows, the client area is that
// much smaller: the window's size hook is told the new client size. Of its text, what follows
// the first tab stands at the line's right end. False for a window that is not one.
bool SetStatusText(HWND window, const char* text);
bool ShowStatusLine(HWND window, bool show);
// The smallest client area the player may make the window, and the window grows at once to
// hold it; SetWindowPos gives no smaller one either. 0 x 0: no limit. False for a window
// that is not one.
bool SetMinClientSize(HWND window, int w, int h);

// The client surface of a window: GetDC draws into it, ReleaseDC shows what changed.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
