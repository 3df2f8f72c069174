// The menu model: menu bars and popup menus with their items, a window's menu bar, and
// owner-drawn items as the window measures and draws them.
#pragma once
#include "platform/gdi.h"
#include "platform/handles.h"
#include "platform/types.h"

#include <string>
#include <vector>

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT NoMenuItem = 0xFFFF; // "-1" of the functions that answer a 16-bit value

struct TMenuItem {
    UINT Flags = 0; // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, MF_OWNERDRAW, ...
    UINT Id = 0;    // command id; 0 for separators and popups
    std::string Text;
    HMENU Popup = nullptr; // owned by the item when MF_POPUP
    DWORD Data = 0;        // item data of an owner-drawn item
};

// How deep popups nest: a menu that no other holds is at depth 0, its popups at 1, theirs
// at 2, and so on down to this depth at most.
constexpr int MaxMenuDepth = 64;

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
// menu or popup, for a popup that another menu already holds, and when popup or one of
// its own popups would come deeper than MaxMenuDepth.
bool AppendMenu(HMENU menu, UINT flags, HMENU popup, const char* text);
// Deletes the item (its popup is destroyed with it). By command, popups are searched
// too. False when there is no such item.
bool DeleteMenu(HMENU menu, UINT item, UINT flags);
// Sets or clears the check mark; returns the previous state (MF_CHECKED or MF_UNCHECKED),
// or NoMenuItem when there is no such item. By command, popups are searched too.
UINT CheckMenuItem(HMENU menu, UINT item, UINT flags);
// Grays or enables an item; returns the previous state, or NoMenuItem.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The item's flags, or NoMenuItem.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Copies at most capacity - 1 characters of the item's text and a terminating zero into
// buffer; returns the number copied (0 for no item, with buffer set to "").
int GetMenuString(HMENU menu, UINT item, char* buffer, int capacity, UINT flags);
// -1 for a bad menu.
int GetMenuItemCount(HMENU menu);
// The popup at a position, or nullptr.
HMENU GetSubMenu(HMENU menu, int position);
// The command id at a position; NoMenuItem for popups, separators and no item.
UINT GetMenuItemID(HMENU menu, int position);
// The size of a menu check mark.
struct TCheckMarkSize {
    int Width = 0, Height = 0;
};
TCheckMarkSize GetMenuCheckMarkDimensions();
HMENU GetMenu(HWND window);
// Gives the window a menu bar (the window then owns it); the previous one is returned to
// the caller.
bool SetMenu(HWND window, HMENU menu);

// The picture of an owner-drawn item as the menu shows it: the window's measure hook
// gives its size (the check-mark width is added on the left), the background is the
// window colour, and the window's draw hook draws it with the item's state (checked and
// grayed as the item is, selected when selected). The caller owns the bitmap; nullptr
// when the item is not owner-drawn or has no size.
HBITMAP RenderOwnerDrawnItem(HWND window, HMENU menu, int position, bool selected);
// The size of that picture alone, without drawing it; false as RenderOwnerDrawnItem
// gives nullptr.
bool MeasureOwnerDrawnItem(HWND window, HMENU menu, int position, int& width, int& height);

// The system's check mark, of the size GetMenuCheckMarkDimensions gives.
constexpr int OBM_CHECK = 32760;
// A new copy of a system bitmap (USER's LoadBitmap with no instance), owned by the caller;
// nullptr for an unknown one.
HBITMAP LoadSystemBitmap(int id);
