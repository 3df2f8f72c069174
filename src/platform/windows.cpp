// Window objects. Every window object is known here from its constructor to its
// destructor, so that a stale handle is refused; what shows is told to the presentation
// backend, which reports back the placement the desktop gave.
#include "platform/windows.h"

#include "platform/application.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/presentation.h"
#include "platform/queue.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/timers.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

// Every window object that exists.
std::unordered_set<const TWnd*>& Windows() {
    static std::unordered_set<const TWnd*> windows;
    return windows;
}

// Copies what two bitmaps share, from their top left corners.
void CopyCommon(HBITMAP to, HBITMAP from) {
    const int w = std::min(to->Width, from->Width), h = std::min(to->Height, from->Height);
    for (int y = 0; y < h; ++y)
        std::memcpy(&to->At(0, y), &from->At(0, y), size_t(w) * sizeof(uint32_t));
}

} // namespace

TWnd::TWnd() {
    Windows().insert(this);
}

TWnd::TWnd(TWnd* parent, const char* title) : Parent(parent), Title(title ? title : "") {
    Windows().insert(this);
}

TWnd::~TWnd() {
    // The derived parts are gone: only the base hooks run from here on.
    Destroy();
    if (TApplication* app = GetApplication(); app && app->MainWindow == this)
        app->MainWindow = nullptr;
    ForgetInput(this);
    ForgetPosted(this);
    KillTimers(this);
    Windows().erase(this);
    if (Surface.Bits) DeleteObject(Surface.Bits);
    Surface.Bits = nullptr;
}

void TWnd::SetClientSize(int w, int h) {
    if (Surface.Bits) DeleteObject(Surface.Bits);
    Surface.Bits = CreateBitmap(w > 0 ? w : 1, h > 0 ? h : 1);
    ClientW = int16_t(std::clamp(w, 0, 32767));
    ClientH = int16_t(std::clamp(h, 0, 32767));
}

void TWnd::GetWindowClass(TWndClass&) {}
void TWnd::SetupWindow() {}
void TWnd::Paint(HDC, const RECT&) {}
bool TWnd::CanClose() {
    return true;
}
void TWnd::WMLButtonDown(const TPointer&) {}
void TWnd::WMLButtonDblClk(const TPointer&) {}
void TWnd::WMLButtonUp(const TPointer&) {}
void TWnd::WMMouseMove(const TPointer&) {}
void TWnd::WMRButtonDown(const TPointer&) {}
void TWnd::WMKeyDown(const TKey&) {}
void TWnd::WMKeyUp(const TKey&) {}
void TWnd::WMCommand(UINT, TCommandSource) {}
void TWnd::WMSize(TSizeState, int16_t, int16_t) {}
void TWnd::WMTimer(UINT) {}
void TWnd::WMMeasureItem(TMeasureItem&) {}
void TWnd::WMDrawItem(const TDrawItem&) {}

void TWnd::WMDestroy() {
    if (IsMainWindow(this)) PostQuit(0);
}

bool TWnd::Create() {
    if (Element) return false;
    TWndClass windowClass;
    GetWindowClass(windowClass);
    ClassStyle = windowClass.Style;
    EraseBackground = windowClass.Background;
    Icon = windowClass.Icon;
    if (windowClass.MenuName && !MenuBar) {
        HMENU bar = LoadMenu(ProgramInstance(), windowClass.MenuName);
        if (bar) {
            MenuBar = bar;
            bar->Window = this;
        }
    }
    Element = true;
    Surface.Changed = [this](const RECT& r) { Presentation().SurfaceChanged(this, r); };
    Creating = true;
    Presentation().CreateElement(this);
    Creating = false;
    SetupWindow();
    // The set-up may have closed the window, and with it this object.
    if (!IsWindow(this)) return true;
    // The size of a new window is told after its set-up.
    if (Element) WMSize(Zoomed ? TSizeState::Maximized : TSizeState::Restored, ClientW, ClientH);
    return true;
}

void TWnd::Show(int command) {
    if (!Element) return;
    const bool wasVisible = Visible;
    Visible = command != SW_HIDE;
    Presentation().ShowElement(this, command);
    if (Visible && !wasVisible) InvalidateRect(this, nullptr, true);
}

void TWnd::CloseWindow() {
    if (CanClose()) ShutDownWindow();
}

void TWnd::ShutDownWindow() {
    delete this;
}

void TWnd::Destroy() {
    if (!Element || Destroying) return;
    Destroying = true;
    if (GetCapture() == this) ReleaseCapture();
    WMDestroy();
    Presentation().DestroyElement(this);
    Element = false;
    // Last: the destroy hook may still have set one.
    KillTimers(this);
    Visible = false;
    Peer = nullptr;
    Surface.Changed = nullptr;
    // The menu bar goes with the element, and every popup it holds.
    DestroyMenu(MenuBar);
    MenuBar = nullptr;
    Destroying = false;
}

bool SendCommand(HWND window, UINT id, TCommandSource source) {
    if (!IsWindow(window)) return false;
    window->WMCommand(id, source);
    return true;
}

void TWnd::ElementPlaced(const RECT& windowRect, POINT clientOrigin, int clientW, int clientH) {
    WindowRect = windowRect;
    ClientOrigin = clientOrigin;
    clientW = std::clamp(clientW, 0, 32767);
    clientH = std::clamp(clientH, 0, 32767);
    if (Surface.Bits && clientW == ClientW && clientH == ClientH) return;
    const int oldW = Surface.Bits ? ClientW : 0, oldH = Surface.Bits ? ClientH : 0;
    HBITMAP bits = CreateBitmap(std::max(clientW, 1), std::max(clientH, 1));
    if (bits && Surface.Bits) CopyCommon(bits, Surface.Bits);
    if (Surface.Bits) DeleteObject(Surface.Bits);
    Surface.Bits = bits;
    ClientW = int16_t(clientW);
    ClientH = int16_t(clientH);
    if (Creating) return;
    WMSize(Zoomed ? TSizeState::Maximized : TSizeState::Restored, ClientW, ClientH);
    if (!IsWindow(this) || !Element) return;
    // What the old surface did not cover is exposed; the class may ask for all of it.
    if (ClassStyle & (CS_HREDRAW | CS_VREDRAW)) {
        InvalidateRect(this, nullptr, true);
        return;
    }
    if (ClientW > oldW) {
        RECT right{int16_t(oldW), 0, ClientW, ClientH};
        InvalidateRect(this, &right, true);
    }
    if (ClientH > oldH) {
        RECT bottom{0, int16_t(oldH), ClientW, ClientH};
        InvalidateRect(this, &bottom, true);
    }
}

bool IsWindow(HWND window) {
    return window && Windows().count(window) != 0;
}

std::vector<HWND> AllWindows() {
    std::vector<HWND> all;
    all.reserve(Windows().size());
    for (const TWnd* w : Windows()) all.push_back(const_cast<HWND>(w));
    return all;
}

bool ShowWindow(HWND window, int command) {
    if (!IsWindow(window)) return false;
    const bool was = window->Visible;
    window->Show(command);
    return was;
}

bool IsIconic(HWND window) {
    return IsWindow(window) && window->Iconic;
}

bool IsZoomed(HWND window) {
    return IsWindow(window) && window->Zoomed;
}

bool GetWindowRect(HWND window, RECT& rect) {
    if (!IsWindow(window)) return false;
    rect = window->WindowRect;
    return true;
}

bool GetClientRect(HWND window, RECT& rect) {
    if (!IsWindow(window)) return false;
    rect = RECT{0, 0, window->ClientW, window->ClientH};
    return true;
}

bool ClientToScreen(HWND window, POINT& point) {
    if (!IsWindow(window)) return false;
    point.x = Clamp16(point.x + window->ClientOrigin.x);
    point.y = Clamp16(point.y + window->ClientOrigin.y);
    return true;
}

bool ScreenToClient(HWND window, POINT& point) {
    if (!IsWindow(window)) return false;
    point.x = Clamp16(point.x - window->ClientOrigin.x);
    point.y = Clamp16(point.y - window->ClientOrigin.y);
    return true;
}

bool SetWindowPos(HWND window, HWND, int x, int y, int w, int h, UINT flags) {
    if (!IsWindow(window)) return false;
    const RECT old = window->WindowRect;
    int left = old.left, top = old.top, width = old.right - old.left, height = old.bottom - old.top;
    if (!(flags & SWP_NOMOVE)) left = x, top = y;
    if (!(flags & SWP_NOSIZE)) width = std::max(0, w), height = std::max(0, h);
    const RECT r{Clamp16(left), Clamp16(top), Clamp16(left + width), Clamp16(top + height)};
    if (!window->HasElement()) {
        window->WindowRect = r;
        return true;
    }
    // A window placed anew is no longer maximized.
    window->Zoomed = false;
    Presentation().MoveElement(window, r);
    return true;
}

bool SetWindowText(HWND window, const char* text) {
    if (!IsWindow(window)) return false;
    window->Title = text ? text : "";
    if (window->HasElement()) Presentation().TextChanged(window);
    return true;
}

bool InvalidateRect(HWND window, const RECT* rect, bool erase) {
    if (!IsWindow(window) || !window->HasElement()) return false;
    RECT client{0, 0, window->ClientW, window->ClientH};
    RECT r = rect ? *rect : client;
    r = RECT{std::max(r.left, client.left), std::max(r.top, client.top),
             std::min(r.right, client.right), std::min(r.bottom, client.bottom)};
    if (IsRectEmpty(r)) return true;
    UnionRect(window->Invalid, window->Invalid, r);
    if (erase) window->EraseRequested = true;
    Presentation().Invalidated(window);
    return true;
}

bool UpdateWindow(HWND window) {
    if (!IsWindow(window) || !window->HasElement()) return false;
    const RECT invalid = window->Invalid;
    window->Invalid = RECT{};
    const RECT r{std::max<int16_t>(invalid.left, 0), std::max<int16_t>(invalid.top, 0),
                 std::min(invalid.right, window->ClientW),
                 std::min(invalid.bottom, window->ClientH)};
    if (IsRectEmpty(r)) return true;
    HDC dc = GetDC(window);
    if (window->EraseRequested && window->EraseBackground) {
        HBRUSH white = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        FillRect(dc, r, white);
        DeleteObject(white);
    }
    window->EraseRequested = false;
    window->Paint(dc, r);
    ReleaseDC(window, dc);
    return true;
}

bool SetStatusText(HWND window, const char* text) {
    if (!IsWindow(window)) return false;
    window->StatusText = text ? text : "";
    if (window->HasElement()) Presentation().StatusChanged(window);
    return true;
}

bool ShowStatusLine(HWND window, bool show) {
    if (!IsWindow(window)) return false;
    if (window->StatusShown == show) return true;
    window->StatusShown = show;
    if (window->HasElement()) Presentation().StatusChanged(window);
    return true;
}

bool SetMinClientSize(HWND window, int w, int h) {
    if (!IsWindow(window)) return false;
    window->MinClientW = int16_t(std::clamp(w, 0, 32767));
    window->MinClientH = int16_t(std::clamp(h, 0, 32767));
    if (window->HasElement()) Presentation().MinClientSizeChanged(window);
    return true;
}

HDC GetDC(HWND window) {
    return GetSurfaceDC(IsWindow(window) ? &window->Surface : nullptr);
}

int ReleaseDC(HWND window, HDC dc) {
    ReleaseSurfaceDC(IsWindow(window) ? &window->Surface : nullptr, dc);
    return 1;
}
