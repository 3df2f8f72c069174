// The screen and the system's colours, as the presentation backend reports them.
#pragma once
#include "platform/gdi.h"

constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
// The screen's width (HORZRES) or height (VERTRES) in pixels, for any DC; 0 otherwise.
int GetDeviceCaps(HDC dc, int index);

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
COLORREF GetSysColor(int index);
