// The program's resources: the menu "MENU", the accelerators "ACCELS", the dialog
// templates "HELP" and "ABOUT" and the icon "ICON".
#pragma once
#include "platform/user.h"

// Command ids.
constexpr UINT CM_NEW = 101;
constexpr UINT CM_EXIT = 102;
constexpr UINT CM_UNDO = 201;
constexpr UINT CM_REDEAL = 202;
constexpr UINT CM_GAMEPLACEHOLDER = 300;
constexpr UINT CM_INSTRUCTIONS = 901;
constexpr UINT CM_ABOUT = 902;

// Places of the popups on the menu bar.
constexpr int GamesMenuPosition = 2;
constexpr int OptionsMenuPosition = 3;

// Registers every resource of the program (once; later calls change nothing).
void RegisterProgramResources();

// The program's icon picture, 32 x 32, drawn anew (the caller owns it).
HBITMAP DrawProgramIcon();
