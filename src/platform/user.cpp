#include "platform/user.h"

HDC GetDC(HWND window) { return GetSurfaceDC(window ? &window->Surface : nullptr); }

int ReleaseDC(HWND window, HDC dc) {
    ReleaseSurfaceDC(window ? &window->Surface : nullptr, dc);
    return 1;
}

std::vector<TShownBox>& RecordedMessageBoxes() {
    static std::vector<TShownBox> boxes;
    return boxes;
}

int& RecordedBeeps() {
    static int beeps = 0;
    return beeps;
}

int MessageBox(HWND, const char* text, const char* caption, UINT style) {
    RecordedMessageBoxes().push_back({text ? text : "", caption ? caption : "", style});
    return 1;
}

bool MessageBeep(UINT) {
    ++RecordedBeeps();
    return true;
}

TWnd::~TWnd() {
    if (Surface.Bits) DeleteObject(Surface.Bits);
    Surface.Bits = nullptr;
}

void TWnd::SetClientSize(int w, int h) {
    if (Surface.Bits) DeleteObject(Surface.Bits);
    Surface.Bits = CreateBitmap(w > 0 ? w : 1, h > 0 ? h : 1);
}
