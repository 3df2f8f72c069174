// The menu model. Every menu made here is known by its handle until it is destroyed, so
// that a stale handle is refused; a change to a menu that a window shows is told to the
// presentation backend.
#include "platform/menus.h"

#include "platform/presentation.h"
#include "platform/screen.h"
#include "platform/windows.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

// Every menu that exists.
std::unordered_set<const TMenu*>& Menus() {
    static std::unordered_set<const TMenu*> menus;
    return menus;
}

// Check mark size, the same for every menu.
constexpr int CheckWidth = 14, CheckHeight = 14;

HMENU NewMenu() {
    auto* menu = new TMenu;
    Menus().insert(menu);
    return menu;
}

// The window whose menu bar holds the menu, if any.
HWND MenuWindow(HMENU menu) {
    for (int depth = 0; menu && depth <= MaxMenuDepth; ++depth) {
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
    if (depth > MaxMenuDepth) return {};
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
        if ((item.Flags & MF_POPUP) && IsMenu(item.Popup) && depth < MaxMenuDepth)
            FreeMenu(item.Popup, depth + 1);
    Menus().erase(menu);
    delete menu;
}

// How many levels of popups the menu holds below itself (0 for none); depth is the
// menu's own, counted from where the walk began.
int Height(HMENU menu, int depth) {
    int height = 0;
    if (depth >= MaxMenuDepth) return height;
    for (const TMenuItem& item : menu->Items)
        if ((item.Flags & MF_POPUP) && IsMenu(item.Popup))
            height = std::max(height, 1 + Height(item.Popup, depth + 1));
    return height;
}

TItemRef MenuSlot(HMENU menu, int position) {
    if (!IsMenu(menu) || position < 0 || size_t(position) >= menu->Items.size()) return {};
    return {menu, size_t(position)};
}

} // namespace

HMENU CreateMenu() {
    return NewMenu();
}

HMENU CreatePopupMenu() {
    return NewMenu();
}

bool IsMenu(HMENU menu) {
    return menu && Menus().count(menu) != 0;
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
    // A popup may not hold the menu it is appended to, nor come deeper than the model
    // follows menus: its tree would outlive its root, holding a freed parent.
    int depth = 0;
    for (HMENU m = menu; m; m = m->Parent, ++depth)
        if (m == popup) return false;
    if (depth + Height(popup, 0) > MaxMenuDepth) return false;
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
    if (!ref.Menu) return NoMenuItem;
    TMenuItem* it = ref.Item();
    const UINT previous = it->Flags & MF_CHECKED;
    it->Flags = (it->Flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    if (previous != (it->Flags & MF_CHECKED)) MenuChanged(ref.Menu);
    return previous;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    TItemRef ref = FindItem(menu, item, flags);
    if (!ref.Menu) return NoMenuItem;
    TMenuItem* it = ref.Item();
    const UINT previous = it->Flags & (MF_GRAYED | MF_DISABLED);
    it->Flags = (it->Flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    MenuChanged(ref.Menu);
    return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    TItemRef ref = FindItem(menu, item, flags);
    return ref.Menu ? ref.Item()->Flags : NoMenuItem;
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
    if (!ref.Menu || (ref.Item()->Flags & (MF_POPUP | MF_SEPARATOR))) return NoMenuItem;
    return ref.Item()->Id;
}

TCheckMarkSize GetMenuCheckMarkDimensions() {
    return {CheckWidth, CheckHeight};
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

bool MeasureOwnerDrawnItem(HWND window, HMENU menu, int position, int& width, int& height) {
    TItemRef ref = MenuSlot(menu, position);
    if (!ref.Menu || !IsWindow(window) || !(ref.Item()->Flags & MF_OWNERDRAW)) return false;
    TMeasureItem measure;
    measure.Id = ref.Item()->Id;
    measure.Data = ref.Item()->Data;
    window->WMMeasureItem(measure);
    if (measure.Width <= 0 || measure.Height <= 0) return false;
    width = CheckWidth + measure.Width;
    height = std::max(CheckHeight, measure.Height);
    return true;
}

HBITMAP RenderOwnerDrawnItem(HWND window, HMENU menu, int position, bool selected) {
    int w = 0, h = 0;
    if (!MeasureOwnerDrawnItem(window, menu, position, w, h)) return nullptr;
    // The window's measuring may have changed the menu: the item is looked up again.
    TItemRef ref = MenuSlot(menu, position);
    if (!ref.Menu || !(ref.Item()->Flags & MF_OWNERDRAW)) return nullptr;
    const TMenuItem item = *ref.Item();
    HBITMAP bitmap = CreateBitmap(w, h);
    if (!bitmap) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(dc, RECT{0, 0, int16_t(w), int16_t(h)}, background);
    DeleteObject(background);
    TDrawItem draw;
    draw.Id = item.Id;
    draw.Data = item.Data;
    draw.Menu = menu;
    draw.DC = dc;
    draw.Rect = RECT{0, 0, int16_t(w), int16_t(h)};
    draw.Checked = item.Flags & MF_CHECKED;
    draw.Grayed = item.Flags & MF_GRAYED;
    draw.Selected = selected;
    // The window's measuring may have destroyed it.
    if (IsWindow(window)) window->WMDrawItem(draw);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// ---- The system's check mark ----

HBITMAP LoadSystemBitmap(int id) {
    if (id != OBM_CHECK) return nullptr;
    HBITMAP b = CreateBitmap(CheckWidth, CheckHeight);
    if (!b) return nullptr;
    const uint32_t paper = PixelOf(GetSysColor(COLOR_WINDOW));
    const uint32_t ink = PixelOf(GetSysColor(COLOR_WINDOWTEXT));
    std::fill(b->Pixels.begin(), b->Pixels.end(), paper);
    // A tick two pixels thick: down-right from (3, 6) to (5, 9), then up-right to (10, 3).
    auto dot = [&](int x, int y) {
        for (int k = 0; k < 2; ++k)
            if (x >= 0 && x < CheckWidth && y + k >= 0 && y + k < CheckHeight)
                b->At(x, y + k) = ink;
    };
    for (int i = 0; i <= 3; ++i) dot(2 + i, 6 + i);
    for (int i = 0; i <= 6; ++i) dot(5 + i, 9 - i);
    return b;
}
