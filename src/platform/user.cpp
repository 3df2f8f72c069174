// The windowing services. Their state lives here; the presentation backend is told about
// every change that shows, and reports what the desktop did (placement, input).
#include "platform/user.h"

#include "platform/keys.h"

#include "util/text.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <unordered_set>

namespace {

// ---- State of the services ----

struct TState {
    std::unordered_set<const TWnd*> Windows;
    std::unordered_set<const TMenu*> Menus;
    std::deque<TMessage> Posted;
    bool QuitPosted = false;
    int ExitCode = 0;
    HWND Capture = nullptr;
    HCURSOR Cursor = nullptr;
    int CursorCount = 0;
    bool KeyDown[256] = {};
    bool ThreeD = false;
    // The last pointer move handed to a window, so that a move to the same point (the
    // desktop's echo of SetCursorPos, say) is not handed on twice.
    HWND LastMoveWindow = nullptr;
    LPARAM LastMove = 0;
    TApplication* App = nullptr;
    TPresentation* Backend = nullptr;
};

TState& State() {
    static TState state;
    return state;
}

const TCursor kArrow{IDC_ARROW};
const TCursor kWait{IDC_WAIT};

// Check mark size, the same for every menu.
constexpr int kCheckWidth = 14, kCheckHeight = 14;

// ---- Resources ----

struct TResources {
    std::map<std::string, std::vector<TMenuTemplate>> Menus;
    std::map<std::string, std::unique_ptr<TAccelTable>> Accels;
    std::map<std::string, std::unique_ptr<TDialogTemplate>> Dialogs;
    std::map<std::string, std::unique_ptr<TIcon>> Icons;
};

TResources& Resources() {
    static TResources resources;
    return resources;
}

std::string ResourceKey(const char* name) {
    std::string key = name ? name : "";
    for (char& c : key) c = util::UpperAscii(c);
    return key;
}

// ---- The headless backend ----

struct THeadlessSettings {
    int ScreenW = 1024, ScreenH = 768;
    int BoxAnswer = IDOK;
    int DialogAnswer = IDOK;
    POINT Cursor{};
    std::vector<TShownBox> Boxes;
    std::vector<TShownDialog> Dialogs;
    std::vector<int> CursorShapes;
    int Beeps = 0;
};

THeadlessSettings& Headless() {
    static THeadlessSettings settings;
    return settings;
}

int16_t Clamp16(int v) {
    return int16_t(std::clamp(v, -32768, 32767));
}

class THeadlessBackend final : public TPresentation {
  public:
    void CreateElement(HWND w) override {
        int x = w->Attr.X == CW_USEDEFAULT ? headless::DefaultX : w->Attr.X;
        int y = w->Attr.Y == CW_USEDEFAULT ? headless::DefaultY : w->Attr.Y;
        int cx = w->Attr.W == CW_USEDEFAULT ? headless::DefaultW : w->Attr.W;
        int cy = w->Attr.H == CW_USEDEFAULT ? headless::DefaultH : w->Attr.H;
        MoveElement(w, RECT{Clamp16(x), Clamp16(y), Clamp16(x + cx), Clamp16(y + cy)});
    }
    void DestroyElement(HWND) override {}
    void ShowElement(HWND w, int command) override {
        const auto& s = Headless();
        if (command == SW_SHOWMAXIMIZED) {
            w->Zoomed = true;
            w->Iconic = false;
            // A maximized window's border lies just outside the screen.
            MoveElement(w, RECT{Clamp16(-headless::FrameLeft), Clamp16(-headless::FrameBottom),
                                Clamp16(s.ScreenW + headless::FrameRight),
                                Clamp16(s.ScreenH + headless::FrameBottom)});
        } else if (command == SW_SHOWMINIMIZED || command == SW_MINIMIZE) {
            w->Iconic = true;
        } else if (command == SW_RESTORE || command == SW_SHOWNORMAL) {
            w->Iconic = false;
        }
    }
    void MoveElement(HWND w, const RECT& r) override {
        w->ElementPlaced(
            r, POINT{Clamp16(r.left + headless::FrameLeft), Clamp16(r.top + headless::FrameTop)},
            std::max(0, r.right - r.left - headless::FrameLeft - headless::FrameRight),
            std::max(0, r.bottom - r.top - headless::FrameTop - headless::FrameBottom));
    }
    void TextChanged(HWND) override {}
    void MenuChanged(HWND) override {}
    void Invalidated(HWND) override {}
    void SurfaceChanged(HWND, const RECT&) override {}
    void CursorChanged(HCURSOR cursor, int) override {
        Headless().CursorShapes.push_back(cursor ? cursor->Shape : 0);
    }
    POINT CursorPos() override { return Headless().Cursor; }
    void MoveCursor(POINT p) override {
        // The pointer stays on the screen.
        auto& s = Headless();
        s.Cursor = POINT{Clamp16(std::clamp<int>(p.x, 0, std::max(0, s.ScreenW - 1))),
                         Clamp16(std::clamp<int>(p.y, 0, std::max(0, s.ScreenH - 1)))};
    }
    int ScreenWidth() override { return Headless().ScreenW; }
    int ScreenHeight() override { return Headless().ScreenH; }
    COLORREF SysColor(int index) override {
        return index == COLOR_WINDOWTEXT ? RGB(0, 0, 0) : RGB(255, 255, 255);
    }
    int ShowMessageBox(HWND, const std::string& text, const std::string& caption,
                       UINT style) override {
        Headless().Boxes.push_back({text, caption, style});
        return Headless().BoxAnswer;
    }
    void Beep(UINT) override { ++Headless().Beeps; }
    void RunDialog(TDialog& dialog) override {
        TShownDialog shown;
        shown.Name = dialog.TemplateName;
        shown.Caption = dialog.Template->Caption;
        for (const TDialogItem& item : dialog.Template->Items) shown.Texts.push_back(item.Text);
        shown.ThreeD = ThreeDimensionalDialogs();
        shown.CursorShape = headless::CurrentCursor()->Shape;
        Headless().Dialogs.push_back(shown);
        SendMessage(&dialog, WM_COMMAND, WPARAM(Headless().DialogAnswer), 0);
        // A dialog that ignores the command would never end here: close it.
        if (!dialog.Ended) dialog.EndDialog(IDCANCEL);
    }
    void Posted() override {}
    int RunLoop() override {
        // Nothing arrives from outside: the loop ends when the queue is empty.
        while (PumpMessages() && !State().Posted.empty()) {
        }
        return State().ExitCode;
    }
    void Quit(int) override {}
};

THeadlessBackend& HeadlessBackend() {
    static THeadlessBackend backend;
    return backend;
}

// ---- Menus ----

HMENU NewMenu() {
    auto* menu = new TMenu;
    State().Menus.insert(menu);
    return menu;
}

// The window whose menu bar holds the menu, if any.
HWND MenuWindow(HMENU menu) {
    for (int depth = 0; menu && depth < 64; ++depth) {
        if (menu->Window) return IsWindow(menu->Window) ? menu->Window : nullptr;
        menu = menu->Parent;
    }
    return nullptr;
}

void MenuChanged(HMENU menu) {
    if (HWND w = MenuWindow(menu); w && w->HasElement()) Presentation().MenuChanged(w);
}

// The item named by position or by command id (searching popups depth first).
struct TItemRef {
    HMENU Menu = nullptr;
    size_t Index = 0;
    TMenuItem* Item() const { return Menu ? &Menu->Items[Index] : nullptr; }
};

TItemRef FindById(HMENU menu, UINT id, int depth) {
    if (depth > 64) return {};
    for (size_t i = 0; i < menu->Items.size(); ++i) {
        TMenuItem& item = menu->Items[i];
        if (item.Flags & MF_POPUP) {
            if (IsMenu(item.Popup))
                if (TItemRef r = FindById(item.Popup, id, depth + 1); r.Menu) return r;
        } else if (item.Id == id) {
            return {menu, i};
        }
    }
    return {};
}

TItemRef FindItem(HMENU menu, UINT item, UINT flags) {
    if (!IsMenu(menu)) return {};
    if (flags & MF_BYPOSITION) {
        if (item >= menu->Items.size()) return {};
        return {menu, item};
    }
    return FindById(menu, item, 0);
}

void FreeMenu(HMENU menu, int depth) {
    for (TMenuItem& item : menu->Items)
        if ((item.Flags & MF_POPUP) && IsMenu(item.Popup) && depth < 64)
            FreeMenu(item.Popup, depth + 1);
    State().Menus.erase(menu);
    delete menu;
}

HMENU BuildMenu(HMENU menu, const std::vector<TMenuTemplate>& items, int depth) {
    for (const TMenuTemplate& t : items) {
        if ((t.Flags & MF_POPUP) && depth < 16) {
            HMENU popup = BuildMenu(CreatePopupMenu(), t.Items, depth + 1);
            AppendMenu(menu, t.Flags, popup, t.Text);
        } else {
            AppendMenu(menu, t.Flags & ~MF_POPUP, t.Id, t.Text);
        }
    }
    return menu;
}

TItemRef MenuSlot(HMENU menu, int position) {
    if (!IsMenu(menu) || position < 0 || size_t(position) >= menu->Items.size()) return {};
    return {menu, size_t(position)};
}

// ---- Windows ----

bool IsMouseMessage(UINT m) {
    return m >= WM_MOUSEMOVE && m <= WM_RBUTTONUP;
}

bool IsMainWindow(const TWnd* w) {
    return State().App && State().App->MainWindow == w;
}

// Copies what two bitmaps share, from their top left corners.
void CopyCommon(HBITMAP to, HBITMAP from) {
    const int w = std::min(to->Width, from->Width), h = std::min(to->Height, from->Height);
    for (int y = 0; y < h; ++y)
        std::memcpy(&to->At(0, y), &from->At(0, y), size_t(w) * sizeof(uint32_t));
}

} // namespace

// ---- Resources ----

TIcon::~TIcon() {
    if (Picture) DeleteObject(Picture);
}

void RegisterMenuResource(const char* name, std::vector<TMenuTemplate> popups) {
    Resources().Menus[ResourceKey(name)] = std::move(popups);
}

void RegisterAccelerators(const char* name, std::vector<TAccel> entries) {
    auto table = std::make_unique<TAccelTable>();
    table->Entries = std::move(entries);
    Resources().Accels[ResourceKey(name)] = std::move(table);
}

void RegisterDialogTemplate(const char* name, TDialogTemplate dialog) {
    Resources().Dialogs[ResourceKey(name)] = std::make_unique<TDialogTemplate>(std::move(dialog));
}

void RegisterIcon(const char* name, HBITMAP picture) {
    Resources().Icons[ResourceKey(name)] = std::make_unique<TIcon>(picture);
}

const TDialogTemplate* FindDialogTemplate(const char* name) {
    auto it = Resources().Dialogs.find(ResourceKey(name));
    return it == Resources().Dialogs.end() ? nullptr : it->second.get();
}

HINSTANCE ProgramInstance() {
    return 0xFFFE;
}

HMENU LoadMenu(HINSTANCE, const char* name) {
    auto it = Resources().Menus.find(ResourceKey(name));
    if (it == Resources().Menus.end()) return nullptr;
    return BuildMenu(CreateMenu(), it->second, 0);
}

HACCEL LoadAccelerators(HINSTANCE, const char* name) {
    auto it = Resources().Accels.find(ResourceKey(name));
    return it == Resources().Accels.end() ? nullptr : it->second.get();
}

HICON LoadIcon(HINSTANCE, const char* name) {
    auto it = Resources().Icons.find(ResourceKey(name));
    return it == Resources().Icons.end() ? nullptr : it->second.get();
}

// ---- Menus ----

HMENU CreateMenu() {
    return NewMenu();
}

HMENU CreatePopupMenu() {
    return NewMenu();
}

bool IsMenu(HMENU menu) {
    return menu && State().Menus.count(menu) != 0;
}

bool DestroyMenu(HMENU menu) {
    if (!IsMenu(menu)) return false;
    // A menu still held somewhere leaves its holder first, so no handle is left dangling.
    if (HMENU parent = menu->Parent; IsMenu(parent)) {
        auto& items = parent->Items;
        for (size_t i = 0; i < items.size(); ++i)
            if ((items[i].Flags & MF_POPUP) && items[i].Popup == menu) {
                items.erase(items.begin() + long(i));
                break;
            }
        MenuChanged(parent);
    }
    if (HWND w = menu->Window; IsWindow(w) && w->MenuBar == menu) w->MenuBar = nullptr;
    FreeMenu(menu, 0);
    return true;
}

bool AppendMenu(HMENU menu, UINT flags, int id, const char* text) {
    if (!IsMenu(menu) || (flags & MF_POPUP)) return false;
    TMenuItem item;
    item.Flags = flags & ~MF_BYPOSITION;
    item.Id = UINT(id);
    if (!(flags & (MF_SEPARATOR | MF_OWNERDRAW)) && text) item.Text = text;
    menu->Items.push_back(std::move(item));
    MenuChanged(menu);
    return true;
}

bool AppendMenu(HMENU menu, UINT flags, HMENU popup, const char* text) {
    if (!IsMenu(menu) || !IsMenu(popup) || popup == menu || popup->Parent || popup->Window)
        return false;
    // A popup may not hold the menu it is appended to.
    for (HMENU m = menu; m; m = m->Parent)
        if (m == popup) return false;
    TMenuItem item;
    item.Flags = (flags | MF_POPUP) & ~(MF_BYPOSITION | MF_OWNERDRAW | MF_SEPARATOR);
    item.Text = text ? text : "";
    item.Popup = popup;
    popup->Parent = menu;
    menu->Items.push_back(std::move(item));
    MenuChanged(menu);
    return true;
}

bool DeleteMenu(HMENU menu, UINT item, UINT flags) {
    TItemRef ref = FindItem(menu, item, flags);
    if (!ref.Menu) return false;
    HMENU holder = ref.Menu;
    TMenuItem removed = std::move(holder->Items[ref.Index]);
    holder->Items.erase(holder->Items.begin() + long(ref.Index));
    if ((removed.Flags & MF_POPUP) && IsMenu(removed.Popup)) FreeMenu(removed.Popup, 0);
    MenuChanged(holder);
    return true;
}

UINT CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    TItemRef ref = FindItem(menu, item, flags);
    if (!ref.Menu) return kNoMenuItem;
    TMenuItem* it = ref.Item();
    const UINT previous = it->Flags & MF_CHECKED;
    it->Flags = (it->Flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    if (previous != (it->Flags & MF_CHECKED)) MenuChanged(ref.Menu);
    return previous;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    TItemRef ref = FindItem(menu, item, flags);
    if (!ref.Menu) return kNoMenuItem;
    TMenuItem* it = ref.Item();
    const UINT previous = it->Flags & (MF_GRAYED | MF_DISABLED);
    it->Flags = (it->Flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    MenuChanged(ref.Menu);
    return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    TItemRef ref = FindItem(menu, item, flags);
    return ref.Menu ? ref.Item()->Flags : kNoMenuItem;
}

int GetMenuString(HMENU menu, UINT item, char* buffer, int capacity, UINT flags) {
    if (!buffer || capacity <= 0) return 0;
    buffer[0] = '\0';
    TItemRef ref = FindItem(menu, item, flags);
    if (!ref.Menu) return 0;
    const std::string& text = ref.Item()->Text;
    const size_t n = std::min(text.size(), size_t(capacity - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int(n);
}

int GetMenuItemCount(HMENU menu) {
    return IsMenu(menu) ? int(menu->Items.size()) : -1;
}

HMENU GetSubMenu(HMENU menu, int position) {
    TItemRef ref = MenuSlot(menu, position);
    if (!ref.Menu || !(ref.Item()->Flags & MF_POPUP)) return nullptr;
    return IsMenu(ref.Item()->Popup) ? ref.Item()->Popup : nullptr;
}

UINT GetMenuItemID(HMENU menu, int position) {
    TItemRef ref = MenuSlot(menu, position);
    if (!ref.Menu || (ref.Item()->Flags & (MF_POPUP | MF_SEPARATOR))) return kNoMenuItem;
    return ref.Item()->Id;
}

DWORD GetMenuCheckMarkDimensions() {
    return DWORD(kCheckWidth) | (DWORD(kCheckHeight) << 16);
}

HMENU GetMenu(HWND window) {
    return IsWindow(window) && IsMenu(window->MenuBar) ? window->MenuBar : nullptr;
}

bool SetMenu(HWND window, HMENU menu) {
    if (!IsWindow(window)) return false;
    if (menu && (!IsMenu(menu) || menu->Parent || (menu->Window && menu->Window != window)))
        return false;
    if (IsMenu(window->MenuBar)) window->MenuBar->Window = nullptr;
    window->MenuBar = menu;
    if (menu) menu->Window = window;
    if (window->HasElement()) Presentation().MenuChanged(window);
    return true;
}

void DrawMenuBar(HWND window) {
    if (IsWindow(window) && window->HasElement()) Presentation().MenuChanged(window);
}

HBITMAP RenderOwnerDrawnItem(HWND window, HMENU menu, int position, bool selected) {
    TItemRef ref = MenuSlot(menu, position);
    if (!ref.Menu || !IsWindow(window) || !(ref.Item()->Flags & MF_OWNERDRAW)) return nullptr;
    const TMenuItem item = *ref.Item();
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_MENU;
    measure.itemID = item.Id;
    measure.itemData = item.Data;
    TMessage m;
    m.Message = WM_MEASUREITEM;
    m.Data = &measure;
    m.Receiver = window;
    SendMessage(m);
    const int w = kCheckWidth + int(measure.itemWidth);
    const int h = std::max(kCheckHeight, int(measure.itemHeight));
    if (measure.itemWidth == 0 || measure.itemHeight == 0) return nullptr;
    HBITMAP bitmap = CreateBitmap(w, h);
    if (!bitmap) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(dc, RECT{0, 0, int16_t(w), int16_t(h)}, background);
    DeleteObject(background);
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_MENU;
    draw.itemID = item.Id;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = ((item.Flags & MF_CHECKED) ? ODS_CHECKED : 0) |
                     ((item.Flags & MF_GRAYED) ? ODS_GRAYED : 0) | (selected ? ODS_SELECTED : 0);
    draw.hwndItem = menu;
    draw.hDC = dc;
    draw.rcItem = RECT{0, 0, int16_t(w), int16_t(h)};
    draw.itemData = item.Data;
    TMessage d;
    d.Receiver = window;
    d.Message = WM_DRAWITEM;
    d.Data = &draw;
    SendMessage(d);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// ---- The system's bitmaps, colours and cursors ----

HBITMAP LoadSystemBitmap(int id) {
    if (id != OBM_CHECK) return nullptr;
    HBITMAP b = CreateBitmap(kCheckWidth, kCheckHeight);
    if (!b) return nullptr;
    const uint32_t paper = PixelOf(GetSysColor(COLOR_WINDOW));
    const uint32_t ink = PixelOf(GetSysColor(COLOR_WINDOWTEXT));
    std::fill(b->Pixels.begin(), b->Pixels.end(), paper);
    // A tick two pixels thick: down-right from (3, 6) to (5, 9), then up-right to (10, 3).
    auto dot = [&](int x, int y) {
        for (int k = 0; k < 2; ++k)
            if (x >= 0 && x < kCheckWidth && y + k >= 0 && y + k < kCheckHeight)
                b->At(x, y + k) = ink;
    };
    for (int i = 0; i <= 3; ++i) dot(2 + i, 6 + i);
    for (int i = 0; i <= 6; ++i) dot(5 + i, 9 - i);
    return b;
}

COLORREF GetSysColor(int index) {
    return Presentation().SysColor(index);
}

HCURSOR LoadCursor(HINSTANCE instance, int id) {
    if (instance != 0) return nullptr;
    if (id == IDC_ARROW) return &kArrow;
    if (id == IDC_WAIT) return &kWait;
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    TState& s = State();
    HCURSOR previous = s.Cursor ? s.Cursor : &kArrow;
    s.Cursor = cursor;
    Presentation().CursorChanged(cursor, s.CursorCount);
    return previous;
}

int ShowCursor(bool show) {
    TState& s = State();
    s.CursorCount += show ? 1 : -1;
    Presentation().CursorChanged(s.Cursor ? s.Cursor : &kArrow, s.CursorCount);
    return s.CursorCount;
}

// ---- Screen, pointer, keys ----

int GetDeviceCaps(HDC, int index) {
    if (index == HORZRES) return Presentation().ScreenWidth();
    if (index == VERTRES) return Presentation().ScreenHeight();
    return 0;
}

bool GetCursorPos(POINT& point) {
    point = Presentation().CursorPos();
    return true;
}

bool SetCursorPos(int x, int y) {
    Presentation().MoveCursor(POINT{Clamp16(x), Clamp16(y)});
    const POINT at = Presentation().CursorPos();
    HWND target = GetCapture();
    if (!target) {
        for (const TWnd* w : State().Windows) {
            if (!w->HasElement() || !w->Visible) continue;
            RECT client;
            GetClientRect(const_cast<HWND>(w), client);
            const int cx = at.x - w->ClientOrigin.x, cy = at.y - w->ClientOrigin.y;
            if (cx >= 0 && cy >= 0 && cx < client.right && cy < client.bottom) {
                target = const_cast<HWND>(w);
                if (IsMainWindow(w)) break;
            }
        }
    }
    if (target) {
        POINT p = at;
        ScreenToClient(target, p);
        WPARAM keys = 0;
        if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
        if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
        PostMessage(target, WM_MOUSEMOVE, keys, MAKELPARAM(p.x, p.y));
    }
    return true;
}

int16_t GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return 0;
    return State().KeyDown[virtualKey] ? int16_t(0x8000) : int16_t(0);
}

void SetKeyState(int virtualKey, bool down) {
    if (virtualKey >= 0 && virtualKey <= 255) State().KeyDown[virtualKey] = down;
}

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

// ---- Windows ----

TWnd::TWnd() {
    State().Windows.insert(this);
}

TWnd::TWnd(TWnd* parent, const char* title) : Parent(parent), Title(title ? title : "") {
    State().Windows.insert(this);
}

TWnd::~TWnd() {
    // The derived parts are gone: only the base handling may run now.
    Responses.clear();
    Destroy();
    TState& s = State();
    if (s.App && s.App->MainWindow == this) s.App->MainWindow = nullptr;
    if (s.Capture == this) s.Capture = nullptr;
    if (s.LastMoveWindow == this) s.LastMoveWindow = nullptr;
    std::erase_if(s.Posted, [this](const TMessage& m) { return m.Receiver == this; });
    s.Windows.erase(this);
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

void TWnd::DefaultProcessing(TMessage& message) {
    message.Result = 0;
    switch (message.Message) {
    case WM_DESTROY:
        if (IsMainWindow(this)) PostQuitMessage(0);
        break;
    case WM_CLOSE:
        CloseWindow();
        break;
    case WM_PAINT: {
        RECT invalid = Invalid;
        Invalid = RECT{};
        RECT client{0, 0, ClientW, ClientH};
        RECT r{std::max(invalid.left, client.left), std::max(invalid.top, client.top),
               std::min(invalid.right, client.right), std::min(invalid.bottom, client.bottom)};
        if (IsRectEmpty(r)) break;
        HDC dc = GetDC(this);
        if (EraseRequested && EraseBackground) {
            HBRUSH white = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
            FillRect(dc, r, white);
            DeleteObject(white);
        }
        EraseRequested = false;
        Paint(dc, r);
        ReleaseDC(this, dc);
        break;
    }
    default:
        break;
    }
}

void TWnd::DefCommandProc(TMessage& message) {
    message.Result = 0;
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
    // The size message of a new window follows its set-up.
    if (Element) {
        TMessage size{this, WM_SIZE, Zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED,
                      MAKELPARAM(ClientW, ClientH)};
        Dispatch(size);
    }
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
    TState& s = State();
    if (s.Capture == this) s.Capture = nullptr;
    TMessage destroy{this, WM_DESTROY, 0, 0};
    Dispatch(destroy);
    Presentation().DestroyElement(this);
    Element = false;
    Visible = false;
    Peer = nullptr;
    Surface.Changed = nullptr;
    if (IsMenu(MenuBar)) {
        MenuBar->Window = nullptr;
        FreeMenu(MenuBar, 0);
    }
    MenuBar = nullptr;
    Destroying = false;
}

LRESULT TWnd::Dispatch(TMessage& message) {
    message.Receiver = this;
    for (const auto& [number, handler] : Responses)
        if (number == message.Message) {
            // The handler may destroy this object: nothing of it is touched afterwards.
            (this->*handler)(message);
            return message.Result;
        }
    if (message.Message == WM_COMMAND)
        DefCommandProc(message);
    else
        DefaultProcessing(message);
    return message.Result;
}

void TWnd::AddResponse(UINT message, THandler handler) {
    for (auto& entry : Responses)
        if (entry.first == message) {
            entry.second = handler;
            return;
        }
    Responses.emplace_back(message, handler);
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
    TMessage size{this, WM_SIZE, Zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED,
                  MAKELPARAM(ClientW, ClientH)};
    Dispatch(size);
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
    return window && State().Windows.count(window) != 0;
}

HWND GetParent(HWND window) {
    return IsWindow(window) && IsWindow(window->Parent) ? window->Parent : nullptr;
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
    if (IsRectEmpty(window->Invalid)) return true;
    TMessage paint{window, WM_PAINT, 0, 0};
    window->Dispatch(paint);
    return true;
}

HDC GetDC(HWND window) {
    return GetSurfaceDC(IsWindow(window) ? &window->Surface : nullptr);
}

int ReleaseDC(HWND window, HDC dc) {
    ReleaseSurfaceDC(IsWindow(window) ? &window->Surface : nullptr, dc);
    return 1;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TMessage m{window, message, wParam, lParam};
    return SendMessage(m);
}

LRESULT SendMessage(TMessage& message) {
    if (!IsWindow(message.Receiver)) return 0;
    if (message.Message == WM_MOUSEMOVE) {
        State().LastMoveWindow = message.Receiver;
        State().LastMove = message.LParam;
    }
    return message.Receiver->Dispatch(message);
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(window)) return false;
    State().Posted.push_back(TMessage{window, message, wParam, lParam});
    Presentation().Posted();
    return true;
}

void PostQuitMessage(int exitCode) {
    TState& s = State();
    s.QuitPosted = true;
    s.ExitCode = exitCode;
    Presentation().Quit(exitCode);
}

bool PumpMessages() {
    TState& s = State();
    // Only what is queued now: messages posted while handling these wait for the next call.
    for (size_t n = s.Posted.size(); n > 0 && !s.Posted.empty() && !s.QuitPosted; --n) {
        TMessage m = s.Posted.front();
        s.Posted.pop_front();
        SendMessage(m);
    }
    if (s.QuitPosted) return false;
    // Painting comes when the queue is done.
    std::vector<HWND> invalid;
    for (const TWnd* w : s.Windows)
        if (w->HasElement() && !IsRectEmpty(w->Invalid)) invalid.push_back(const_cast<HWND>(w));
    for (HWND w : invalid) UpdateWindow(w);
    return !s.QuitPosted;
}

bool TranslateAccelerator(HWND window, HACCEL table, const TMessage& message) {
    if (!IsWindow(window) || !table) return false;
    const bool key = message.Message == WM_KEYDOWN || message.Message == WM_SYSKEYDOWN;
    const bool chr = message.Message == WM_CHAR;
    if (!key && !chr) return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0,
               alt = GetKeyState(VK_MENU) < 0;
    for (const TAccel& a : table->Entries) {
        bool match;
        if (a.Flags & FVIRTKEY)
            match = key && a.Key == message.WParam && shift == bool(a.Flags & FSHIFT) &&
                    control == bool(a.Flags & FCONTROL) && alt == bool(a.Flags & FALT);
        else
            match = chr && a.Key == message.WParam;
        if (match) {
            SendMessage(window, WM_COMMAND, a.Cmd, MAKELPARAM(0, 1));
            return true;
        }
    }
    return false;
}

bool DeliverInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(window)) return false;
    TState& s = State();
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) SetKeyState(wParam, true);
    if (message == WM_KEYUP || message == WM_SYSKEYUP) SetKeyState(wParam, false);
    TMessage m{window, message, wParam, lParam};
    if (IsMouseMessage(message)) {
        // The window holding the capture gets every pointer message, in its own coordinates.
        if (HWND capture = GetCapture(); capture && capture != window) {
            POINT p{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
            ClientToScreen(window, p);
            ScreenToClient(capture, p);
            m.Receiver = capture;
            m.LParam = MAKELPARAM(p.x, p.y);
        }
        if (message == WM_MOUSEMOVE && s.LastMoveWindow == m.Receiver && s.LastMove == m.LParam)
            return false;
    }
    if (s.App && s.App->HAccTable && IsWindow(s.App->MainWindow) &&
        TranslateAccelerator(s.App->MainWindow, s.App->HAccTable, m))
        return true;
    SendMessage(m);
    return false;
}

// ---- Dialogs ----

TDialog::TDialog(TWnd* parent, const char* templateName)
    : TWnd(parent, ""), TemplateName(templateName ? templateName : ""),
      Template(FindDialogTemplate(templateName)) {
    if (Template) Title = Template->Caption;
}

int TDialog::Execute() {
    if (!Template) return -1;
    Result = 0;
    Ended = false;
    // The backend builds the dialog's controls from the template.
    SetElement(true);
    TMessage init{this, WM_INITDIALOG, 0, 0};
    Dispatch(init);
    // A cursor set for the time of a command (the hourglass) would otherwise stay over the
    // dialog while the player reads it: the dialog shows the arrow, as the pointer over a
    // window shows its class's cursor, and the caller's cursor comes back afterwards.
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_ARROW));
    Presentation().RunDialog(*this);
    SetCursor(previous);
    SetElement(false);
    return Result;
}

void TDialog::EndDialog(int result) {
    Result = result;
    Ended = true;
}

void TDialog::DefCommandProc(TMessage& message) {
    if (message.WParam == IDOK || message.WParam == IDCANCEL) EndDialog(message.WParam);
    message.Result = 0;
}

void SetThreeDimensionalDialogs(bool on) {
    State().ThreeD = on;
}

bool ThreeDimensionalDialogs() {
    return State().ThreeD;
}

// ---- Texts ----

namespace {

bool ValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = uint8_t(s[i]);
        int more;
        uint32_t min;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, min = 0x10000;
        } else {
            return false;
        }
        if (i + size_t(more) >= s.size()) return false; // cut off at the end
        uint32_t cp = c & (0x3Fu >> more);
        for (int k = 1; k <= more; ++k) {
            const auto d = uint8_t(s[i + size_t(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += size_t(more) + 1;
    }
    return true;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Windows-1252 0x80..0x9F; the five codes it leaves unassigned read as U+FFFD.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

} // namespace

std::string DisplayText(const std::string& bytes) {
    if (ValidUtf8(bytes)) return bytes;
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const auto c = uint8_t(ch);
        AppendUtf8(out, c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c);
    }
    return out;
}

// ---- Message boxes and beeps ----

int MessageBox(HWND owner, const char* text, const char* caption, UINT style) {
    return Presentation().ShowMessageBox(IsWindow(owner) ? owner : nullptr, text ? text : "",
                                         caption ? caption : "", style);
}

bool MessageBeep(UINT type) {
    Presentation().Beep(type);
    return true;
}

// ---- The application ----

TApplication::TApplication(const char* name) : Name(name ? name : "") {
    TState& s = State();
    s.App = this;
    s.QuitPosted = false;
    s.ExitCode = 0;
}

TApplication::~TApplication() {
    delete MainWindow;
    MainWindow = nullptr;
    if (State().App == this) State().App = nullptr;
}

void TApplication::InitMainWindow() {
    MainWindow = new TWnd(nullptr, Name.c_str());
}

void TApplication::InitInstance() {
    InitMainWindow();
    if (!MainWindow) return;
    // The main window may close itself while it is being set up.
    TWnd* w = MainWindow;
    w->Create();
    if (IsWindow(w) && MainWindow == w) w->Show(ShowCommand);
}

int TApplication::MessageLoop() {
    if (State().QuitPosted) return State().ExitCode;
    return Presentation().RunLoop();
}

int TApplication::Run() {
    InitInstance();
    return MessageLoop();
}

TApplication* GetApplication() {
    return State().App;
}

// ---- The presentation backend ----

TPresentation::~TPresentation() = default;

void SetPresentation(TPresentation* backend) {
    State().Backend = backend;
}

TPresentation& Presentation() {
    TPresentation* b = State().Backend;
    return b ? *b : static_cast<TPresentation&>(HeadlessBackend());
}

std::vector<TShownBox>& RecordedMessageBoxes() {
    return Headless().Boxes;
}

int& RecordedBeeps() {
    return Headless().Beeps;
}

std::vector<TShownDialog>& RecordedDialogs() {
    return Headless().Dialogs;
}

namespace headless {

void SetScreenSize(int width, int height) {
    Headless().ScreenW = std::max(width, 1);
    Headless().ScreenH = std::max(height, 1);
}

void SetMessageBoxAnswer(int answer) {
    Headless().BoxAnswer = answer;
}

void SetDialogAnswer(int command) {
    Headless().DialogAnswer = command;
}

std::vector<int>& CursorShapes() {
    return Headless().CursorShapes;
}

HCURSOR CurrentCursor() {
    return State().Cursor ? State().Cursor : &kArrow;
}

void Reset() {
    THeadlessSettings& h = Headless();
    h = THeadlessSettings{};
    TState& s = State();
    s.Posted.clear();
    s.QuitPosted = false;
    s.ExitCode = 0;
    s.Capture = nullptr;
    s.Cursor = nullptr;
    s.CursorCount = 0;
    std::fill(std::begin(s.KeyDown), std::end(s.KeyDown), false);
    s.ThreeD = false;
    s.LastMoveWindow = nullptr;
    s.LastMove = 0;
}

} // namespace headless
