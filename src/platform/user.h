// The windowing services: windows with client surfaces, message boxes and beeps.
// A presentation backend (the Qt one, or none for tests) realises them on screen; without
// one, message boxes and beeps are recorded and answered at once.
#pragma once
#include "platform/gdi.h"
#include "platform/types.h"

#include <string>
#include <vector>

class TWnd;
using HWND = TWnd*;

// The client surface of a window: GetDC draws into it, ReleaseDC shows what changed.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

constexpr UINT MB_OK = 0;
int MessageBox(HWND owner, const char* text, const char* caption, UINT style);
bool MessageBeep(UINT type);

// What a run without a presentation backend showed and sounded.
struct TShownBox {
    std::string Text, Caption;
    UINT Style = 0;
};
std::vector<TShownBox>& RecordedMessageBoxes();
int& RecordedBeeps();

// The minimal window: a client surface. The full window object builds on it.
class TWnd {
  public:
    virtual ~TWnd();
    // Makes the client surface w x h pixels (its old contents are lost).
    void SetClientSize(int w, int h);
    TSurface Surface;
};
