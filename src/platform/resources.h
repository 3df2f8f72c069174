// The program's resources: menus, accelerator tables, dialog templates and icons,
// registered by name once at start and loaded from then on as from the program's
// instance.
#pragma once
#include "platform/gdi.h"
#include "platform/handles.h"
#include "platform/module.h"
#include "platform/types.h"

#include <string>
#include <vector>

using HINSTANCE = HMODULE;

// A menu resource: an item, or a popup with its items (MF_ flags, platform/menus.h).
struct TMenuTemplate {
    UINT Flags = 0;
    UINT Id = 0;
    const char* Text = "";
    std::vector<TMenuTemplate> Items;
};

// Accelerator flags and entries. A virtual-key entry matches a press of that key with
// exactly the modifiers it names; any other entry matches that character typed.
constexpr uint8_t FVIRTKEY = 0x01;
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

// Styles of dialog templates and of their items.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD BS_PUSHBUTTON = 0x0000;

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
