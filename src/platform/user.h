// The windowing services: the application object with its message loop and accelerators,
// window objects with their hooks and message dispatch, modal dialogs built from dialog
// templates, the menu model, message boxes, beeps, the cursor, mouse capture, the key state
// and the screen.
//
// The services keep their own state (window placement, client surfaces, menus, capture,
// cursor, key state) and tell a presentation backend what to show. Without a backend the
// headless one stands in: windows keep their surfaces, message boxes and dialogs are
// recorded and answered at once, beeps are counted, and the screen size and the cursor
// position are whatever the caller set. The Qt backend (platform/qt) shows everything on
// the desktop and turns the desktop's input into the messages below.
//
// Everything runs on one thread.
#pragma once
#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/types.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TWnd;
class TMenu;
class TDialog;
class TApplication;
struct TAccelTable;
struct TIcon;
struct TCursor;
using HWND = TWnd*;
using HMENU = TMenu*;
using HACCEL = const TAccelTable*;
using HICON = const TIcon*;
using HCURSOR = const TCursor*;
using HINSTANCE = HMODULE;

// ---- Message numbers and their parameters ----

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_USER = 0x0400;

// Mouse message wParam bits.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;

// WM_SIZE wParam.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// Dialog results and the commands that end a dialog.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// One message as it is dispatched. For WM_MEASUREITEM and WM_DRAWITEM, whose second
// parameter is a pointer on the system this follows, LParam is 0 and Data points to the
// item's structure.
struct TMessage {
    HWND Receiver = nullptr;
    UINT Message = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
    void* Data = nullptr;
};

// ---- Styles ----

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;

// Window class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

// ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// SetWindowPos.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;

// A position or size that the system chooses.
constexpr int16_t CW_USEDEFAULT = int16_t(0x8000);

// ---- Resources of the program ----

// A menu resource: an item, or a popup with its items.
struct TMenuTemplate {
    UINT Flags = 0;
    UINT Id = 0;
    const char* Text = "";
    std::vector<TMenuTemplate> Items;
};

// Accelerator flags and entries. A virtual-key entry matches WM_KEYDOWN of that key with
// exactly the modifiers it names; any other entry matches WM_CHAR of that character.
constexpr uint8_t FVIRTKEY = 0x01;
constexpr uint8_t FNOINVERT = 0x02;
constexpr uint8_t FSHIFT = 0x04;
constexpr uint8_t FCONTROL = 0x08;
constexpr uint8_t FALT = 0x10;
struct TAccel {
    uint8_t Flags = 0;
    uint16_t Key = 0;
    uint16_t Cmd = 0;
};
struct TAccelTable {
    std::vector<TAccel> Entries;
};

// A dialog template; coordinates and sizes are dialog units (a quarter of the font's
// average character width, an eighth of its height).
struct TDialogItem {
    std::string Class; // "STATIC" or "BUTTON"
    std::string Text;  // for an SS_ICON static: the name of the icon resource
    int16_t Id = -1;
    int16_t X = 0, Y = 0, W = 0, H = 0;
    DWORD Style = 0;
};
struct TDialogTemplate {
    DWORD Style = 0;
    int16_t X = 0, Y = 0, W = 0, H = 0;
    std::string Caption;
    std::string FontName;
    int16_t FontSize = 0;
    std::vector<TDialogItem> Items;
};

// An icon: its picture, owned by the icon.
struct TIcon {
    explicit TIcon(HBITMAP picture) : Picture(picture) {}
    ~TIcon();
    TIcon(const TIcon&) = delete;
    TIcon& operator=(const TIcon&) = delete;
    HBITMAP Picture;
};

// The program registers its resources by name once at start; a later registration of a
// name replaces the earlier one. The icon takes the picture over.
void RegisterMenuResource(const char* name, std::vector<TMenuTemplate> popups);
void RegisterAccelerators(const char* name, std::vector<TAccel> entries);
void RegisterDialogTemplate(const char* name, TDialogTemplate dialog);
void RegisterIcon(const char* name, HBITMAP picture);
const TDialogTemplate* FindDialogTemplate(const char* name);

// The program's own instance (its resources); 0 names the system's resources.
HINSTANCE ProgramInstance();

// A new menu bar built from the menu resource; nullptr when there is none of that name.
HMENU LoadMenu(HINSTANCE instance, const char* name);
HACCEL LoadAccelerators(HINSTANCE instance, const char* name);
HICON LoadIcon(HINSTANCE instance, const char* name);

// ---- Menus ----

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT kNoMenuItem = 0xFFFF; // "-1" of the functions that answer a 16-bit value

struct TMenuItem {
    UINT Flags = 0; // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, MF_OWNERDRAW, ...
    UINT Id = 0;    // command id; 0 for separators and popups
    std::string Text;
    HMENU Popup = nullptr; // owned by the item when MF_POPUP
    DWORD Data = 0;        // item data of an owner-drawn item
};

// A menu bar or popup menu. Menus are made and destroyed only through the functions below;
// a handle that was destroyed is refused by all of them.
class TMenu {
  public:
    std::vector<TMenuItem> Items;
    HMENU Parent = nullptr; // the menu whose popup item holds this one
    HWND Window = nullptr;  // the window whose menu bar this is
};

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and every popup it holds; false for a menu that is not one.
bool DestroyMenu(HMENU menu);
bool IsMenu(HMENU menu);
// Appends an item: text (MF_STRING), a separator (text ignored), an owner-drawn item
// (MF_OWNERDRAW: item data 0, text ignored). False for a bad menu.
bool AppendMenu(HMENU menu, UINT flags, int id, const char* text);
// Appends a popup item (MF_POPUP) holding popup, which the menu then owns. False for a bad
// menu or popup, and for a popup that another menu already holds.
bool AppendMenu(HMENU menu, UINT flags, HMENU popup, const char* text);
// Deletes the item (its popup is destroyed with it). By command, popups are searched
// too. False when there is no such item.
bool DeleteMenu(HMENU menu, UINT item, UINT flags);
// Sets or clears the check mark; returns the previous state (MF_CHECKED or MF_UNCHECKED),
// or kNoMenuItem when there is no such item. By command, popups are searched too.
UINT CheckMenuItem(HMENU menu, UINT item, UINT flags);
// Grays or enables an item; returns the previous state, or kNoMenuItem.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The item's flags, or kNoMenuItem.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Copies at most capacity - 1 characters of the item's text and a terminating zero into
// buffer; returns the number copied (0 for no item, with buffer set to "").
int GetMenuString(HMENU menu, UINT item, char* buffer, int capacity, UINT flags);
// -1 for a bad menu.
int GetMenuItemCount(HMENU menu);
// The popup at a position, or nullptr.
HMENU GetSubMenu(HMENU menu, int position);
// The command id at a position; kNoMenuItem for popups, separators and no item.
UINT GetMenuItemID(HMENU menu, int position);
// The size of a menu check mark: width in the low word, height in the high word.
DWORD GetMenuCheckMarkDimensions();
HMENU GetMenu(HWND window);
// Gives the window a menu bar (the window then owns it); the previous one is returned to
// the caller.
bool SetMenu(HWND window, HMENU menu);
void DrawMenuBar(HWND window);

// Owner-drawn menu items.
constexpr UINT ODT_MENU = 1;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0, CtlID = 0, itemID = 0, itemWidth = 0, itemHeight = 0;
    DWORD itemData = 0;
};
struct DRAWITEMSTRUCT {
    UINT CtlType = 0, CtlID = 0, itemID = 0, itemAction = 0, itemState = 0;
    HMENU hwndItem = nullptr; // the menu that holds the item
    HDC hDC = nullptr;
    RECT rcItem{};
    DWORD itemData = 0;
};

// The picture of an owner-drawn item as the menu shows it: the window's WM_MEASUREITEM
// gives its size (the check-mark width is added on the left), the background is the
// window colour, and WM_DRAWITEM draws it with ODA_DRAWENTIRE and the item's state
// (ODS_CHECKED, ODS_GRAYED as the item has them, ODS_SELECTED when selected). The caller
// owns the bitmap; nullptr when the item is not owner-drawn or has no size.
HBITMAP RenderOwnerDrawnItem(HWND window, HMENU menu, int position, bool selected);

// ---- The system's bitmaps, colours and cursors ----

constexpr int OBM_CHECK = 32760;
// A new copy of a system bitmap (USER's LoadBitmap with no instance), owned by the caller;
// nullptr for an unknown one.
HBITMAP LoadSystemBitmap(int id);

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOWTEXT = 8;
COLORREF GetSysColor(int index);

constexpr int IDC_ARROW = 32512;
constexpr int IDC_WAIT = 32514;
struct TCursor {
    int Shape;
};
// The system's cursors (instance 0); nullptr for anything else.
HCURSOR LoadCursor(HINSTANCE instance, int id);
// Sets the cursor shape and returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
// Adds 1 (show) or -1 to the display count; the cursor shows while it is 0 or more.
int ShowCursor(bool show);

// ---- Screen, pointer, keys ----

constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
// The screen's width (HORZRES) or height (VERTRES) in pixels, for any DC; 0 otherwise.
int GetDeviceCaps(HDC dc, int index);

bool GetCursorPos(POINT& point);
// Moves the pointer; the window under it (or the one holding the capture) then receives a
// WM_MOUSEMOVE, posted.
bool SetCursorPos(int x, int y);

// Negative when the key is down. The backends keep the state as input arrives.
int16_t GetKeyState(int virtualKey);
void SetKeyState(int virtualKey, bool down);

HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();

// ---- Windows ----

struct TWndClass {
    UINT Style = CS_HREDRAW | CS_VREDRAW;
    HICON Icon = nullptr;
    HCURSOR Cursor = nullptr; // nullptr: the arrow
    const char* MenuName = nullptr;
    bool Background = true; // false: nothing is erased before the paint hook runs
};

struct TWindowAttr {
    DWORD Style = WS_OVERLAPPEDWINDOW;
    int16_t X = CW_USEDEFAULT, Y = CW_USEDEFAULT, W = CW_USEDEFAULT, H = CW_USEDEFAULT;
};

// A window object. It is made with its parent and title; Create makes its element (the
// window on screen), running the class hook and then the set-up hook; Show shows it.
// Messages reach it through Dispatch: a handler declared with Respond gets the message,
// any other message goes to DefaultProcessing.
//
// A derived window whose WM_DESTROY handler needs the derived object calls Destroy at the
// end of its destructor: the element is destroyed there, while the derived object still
// exists. The base destructor destroys an element left over with the base handling only.
class TWnd {
  public:
    TWnd();
    TWnd(TWnd* parent, const char* title);
    virtual ~TWnd();
    TWnd(const TWnd&) = delete;
    TWnd& operator=(const TWnd&) = delete;

    // Makes the client surface w x h pixels (its old contents are lost).
    void SetClientSize(int w, int h);

    // Hooks.
    virtual void GetWindowClass(TWndClass& windowClass);
    virtual void SetupWindow();
    virtual void Paint(HDC dc, const RECT& invalid);
    virtual bool CanClose();
    virtual void DefaultProcessing(TMessage& message);
    // Unhandled WM_COMMAND.
    virtual void DefCommandProc(TMessage& message);

    // Makes the element; false when it exists already.
    bool Create();
    void Show(int command);
    // Asks CanClose and then destroys the window object (ShutDownWindow).
    void CloseWindow();
    // Destroys the window object: for the main window the application lets it go first.
    void ShutDownWindow();
    // Destroys the element (WM_DESTROY is dispatched first); nothing when there is none.
    void Destroy();
    bool HasElement() const { return Element; }

    LRESULT Dispatch(TMessage& message);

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
    HICON Icon = nullptr;
    UINT ClassStyle = CS_HREDRAW | CS_VREDRAW;
    bool EraseBackground = true;
    void* Peer = nullptr; // the backend's own object for this window

    // Backend: the window was moved or resized on the screen (client size w x h). A new
    // client size keeps what the surface showed, sends WM_SIZE and invalidates the newly
    // exposed parts.
    void ElementPlaced(const RECT& windowRect, POINT clientOrigin, int clientW, int clientH);

  protected:
    using THandler = void (TWnd::*)(TMessage&);
    template <class T> void Respond(UINT message, void (T::*handler)(TMessage&)) {
        AddResponse(message, static_cast<THandler>(handler));
    }
    void AddResponse(UINT message, THandler handler);
    void SetElement(bool exists) { Element = exists; }

  private:
    std::vector<std::pair<UINT, THandler>> Responses;
    bool Element = false;
    bool Destroying = false;
    bool Creating = false;
};

bool IsWindow(HWND window);
HWND GetParent(HWND window);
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

// The client surface of a window: GetDC draws into it, ReleaseDC shows what changed.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// Handled before it returns; 0 for a window that is not one.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(TMessage& message);
// Queued for the message loop (or PumpMessages).
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Handles every queued message, then paints what is invalid; false when WM_QUIT came.
bool PumpMessages();

// How input from the backend reaches a window: a key message first goes through the
// application's accelerator table, which may turn it into WM_COMMAND for the main window
// (true: the message became a command and no WM_CHAR is to follow); pointer messages go to
// the window holding the capture, and a pointer move to where the last one went is dropped.
bool DeliverInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Sends WM_COMMAND for the entry of the table that matches a key message; false when none
// does.
bool TranslateAccelerator(HWND window, HACCEL table, const TMessage& message);

// ---- Dialogs ----

// A modal dialog built from a dialog template. Execute shows it and returns when it ends:
// by the OK command (IDOK) or the close command (IDCANCEL), both handled by default.
class TDialog : public TWnd {
  public:
    TDialog(TWnd* parent, const char* templateName);
    // The dialog's result; -1 when the template does not exist.
    virtual int Execute();
    void EndDialog(int result);
    void DefCommandProc(TMessage& message) override;

    std::string TemplateName;
    const TDialogTemplate* Template = nullptr;
    int Result = 0;
    bool Ended = false;
};

// Dialogs get the three-dimensional look from now on (a 3-D controls library asks for it
// when the program registers with it).
void SetThreeDimensionalDialogs(bool on);
bool ThreeDimensionalDialogs();

// ---- Texts ----

// A text from a definition file as the backends show it, in UTF-8: a text that is valid
// UTF-8 stays as it is; any other is read as Windows-1252.
std::string DisplayText(const std::string& bytes);

// ---- Message boxes and beeps ----

constexpr UINT MB_OK = 0;
int MessageBox(HWND owner, const char* text, const char* caption, UINT style);
bool MessageBeep(UINT type);

// ---- The application ----

// The application object: made with a name; Run calls InitInstance (the main-window hook,
// the making and showing of the main window) and then the message loop, which translates
// accelerators and ends when the main window is destroyed.
class TApplication {
  public:
    explicit TApplication(const char* name);
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Sets MainWindow.
    virtual void InitMainWindow();
    // InitMainWindow, then Create and Show of the main window.
    virtual void InitInstance();
    int MessageLoop();
    int Run();

    std::string Name;
    TWnd* MainWindow = nullptr; // owned
    HACCEL HAccTable = nullptr;
    int ShowCommand = SW_SHOWNORMAL;
};

// The application object of this run, or nullptr.
TApplication* GetApplication();

// ---- The presentation backend ----

// What a backend realises. The services call it after their own state has changed.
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
    virtual int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption,
                               UINT style) = 0;
    virtual void Beep(UINT type) = 0;
    // Runs the dialog modally; returns when it has ended (EndDialog).
    virtual void RunDialog(TDialog& dialog) = 0;
    // A message was posted: the backend arranges for PumpMessages soon.
    virtual void Posted() = 0;
    // Runs the loop until Quit.
    virtual int RunLoop() = 0;
    virtual void Quit(int exitCode) = 0;
};

// Installs a backend (not owned); nullptr returns to the headless one.
void SetPresentation(TPresentation* backend);
TPresentation& Presentation();

// ---- The headless backend's records and settings ----

struct TShownBox {
    std::string Text, Caption;
    UINT Style = 0;
};
std::vector<TShownBox>& RecordedMessageBoxes();
int& RecordedBeeps();

struct TShownDialog {
    std::string Name, Caption;
    std::vector<std::string> Texts; // the controls' texts in template order
    bool ThreeD = false;
    int CursorShape = 0; // the cursor (IDC_...) while the dialog is shown
};
std::vector<TShownDialog>& RecordedDialogs();

namespace headless {
// The frame the headless backend puts around a client area.
constexpr int FrameLeft = 4, FrameTop = 42, FrameRight = 4, FrameBottom = 4;
// The placement it gives a window that leaves it to the system.
constexpr int DefaultX = 20, DefaultY = 20, DefaultW = 648, DefaultH = 526;
void SetScreenSize(int width, int height); // 1024 x 768 at first
void SetMessageBoxAnswer(int answer);      // IDOK at first
void SetDialogAnswer(int command);         // the command that ends each dialog, IDOK at first
HCURSOR CurrentCursor();
// The shape (IDC_...) shown after each SetCursor and ShowCursor so far, in order.
std::vector<int>& CursorShapes();
// Forgets every record and setting, the posted messages, capture and key state.
void Reset();
} // namespace headless
