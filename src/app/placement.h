// The window placement saved in a definition file: "x,y,w,h", the window's left and top
// edge on the screen and its width and height, frame included.
#pragma once
#include "platform/user.h"

#include <string>

// Smallest size a placement read from a file can give: room for the menu bar and a table
// of cards at their smallest fitted size, so that a saved window too small to play in
// (a value of 0, say) comes back as one to play in, and is saved so at exit.
constexpr int MinPlacementWidth = 320;
constexpr int MinPlacementHeight = 240;
// Capacity of the placement value.
constexpr int PlacementCapacity = 40;

// Reads the placement under key in section of file and applies it to the window: missing
// pieces keep the window's current values, w and h are taken only withSize, and the
// result is kept on the screen (see the clamping inside). An empty value changes nothing.
void ReadPlacement(HWND window, bool withSize, const char* section, const char* key,
                   const std::string& file);

// The window's current placement as it is written; "" for no window.
std::string PlacementText(HWND window);

// Writes the window's current placement under key in section of file.
void WritePlacement(HWND window, const char* section, const char* key, const std::string& file);
