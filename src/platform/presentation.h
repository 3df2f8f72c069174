// The presentation backend: what shows the windowing services' state on a desktop and
// hands the desktop's input to the windows' hooks. The services call it after their own state
// has changed. Without an installed backend the headless one (platform/headless.h)
// stands in; the Qt backend (platform/qt) shows everything on the desktop.
#pragma once
#include "platform/gdi.h"
#include "platform/handles.h"
#include "platform/messagebox.h"
#include "platform/types.h"

#include <cstdint>
#include <string>

struct TNumberDialog;
struct TTableDialog;
struct TTableChoice;

// What a backend realises. Every position and size it is told or reports (placements,
// client sizes, rectangles of the surface, the cursor, the screen) is in the screen's
// device pixels, whatever the desktop's scale.
class TPresentation {
  public:
    virtual ~TPresentation();
    // The element is made: the backend may choose the placement (CW_USEDEFAULT in Attr)
    // and reports it through ElementPlaced.
    virtual void CreateElement(HWND window) = 0;
    virtual void DestroyElement(HWND window) = 0;
    virtual void ShowElement(HWND window, int command) = 0;
    virtual void MoveElement(HWND window, const RECT& windowRect) = 0;
    virtual void TextChanged(HWND window) = 0;
    // The status line's text or whether it shows changed; showing or hiding it changes the
    // client size, which the backend reports through ElementPlaced.
    virtual void StatusChanged(HWND window) = 0;
    // The window grows to hold its smallest client area if it is smaller now.
    virtual void MinClientSizeChanged(HWND window) = 0;
    virtual void MenuChanged(HWND window) = 0;
    // Part of the client area is invalid: the backend arranges for UpdateWindow soon.
    virtual void Invalidated(HWND window) = 0;
    // Part of the surface changed: show it.
    virtual void SurfaceChanged(HWND window, const RECT& rect) = 0;
    virtual void CursorChanged(HCURSOR cursor, int displayCount) = 0;
    virtual POINT CursorPos() = 0;
    virtual void MoveCursor(POINT screenPoint) = 0;
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    virtual COLORREF SysColor(int index) = 0;
    // The style's type is MB_OK, MB_OKCANCEL or MB_YESNO.
    virtual int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption,
                               UINT style) = 0;
    virtual TChoice ShowChoiceBox(HWND owner, const TChoiceBox& box) = 0;
    virtual void Beep(UINT type) = 0;
    // Runs the dialog modally; returns when it has ended (EndDialog).
    virtual void RunDialog(TDialog& dialog) = 0;
    // Asks for a number in the dialog's range (Low <= Value <= High); true with the number
    // the player gave, false when cancelled.
    virtual bool AskNumber(HWND owner, const TNumberDialog& dialog, int32_t& value) = 0;
    virtual TTableChoice ShowTableDialog(HWND owner, const TTableDialog& dialog) = 0;
    // An event was posted: the backend arranges for RunPosted soon.
    virtual void Posted() = 0;
    // The backend's clock, in milliseconds from a point of its choosing; it never goes back.
    virtual int64_t Milliseconds() = 0;
    // A timer was set or killed, or moved on: the backend arranges for DeliverTimers when
    // NextTimerDue comes (platform/timers.h).
    virtual void TimersChanged() = 0;
    // Runs the loop until Quit.
    virtual int RunLoop() = 0;
    virtual void Quit(int exitCode) = 0;
};

// Installs a backend (not owned); nullptr returns to the headless one.
void SetPresentation(TPresentation* backend);
TPresentation& Presentation();
