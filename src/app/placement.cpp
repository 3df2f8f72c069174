#include "app/placement.h"

#include "platform/profile.h"
#include "util/text.h"

#include <cstdint>
#include <vector>

void ReadPlacement(HWND window, bool withSize, const char* section, const char* key,
                   const std::string& file) {
    const std::string value = profile::ReadString(section, key, "", PlacementCapacity, file);
    if (value.empty()) return;
    RECT r;
    if (!GetWindowRect(window, r)) return;
    int32_t place[4] = {r.left, r.top, r.right - r.left, r.bottom - r.top};

    std::vector<char> text(value.begin(), value.end());
    text.push_back('\0');
    char* cursor = nullptr;
    int n = 0;
    for (char* piece = util::Tokenize(text.data(), ',', &cursor); piece && n < 4;
         piece = util::Tokenize(nullptr, ',', &cursor), ++n)
        if (n < 2 || withSize) place[n] = util::TextToInt(piece);
    int32_t& x = place[0];
    int32_t& y = place[1];
    int32_t& w = place[2];
    int32_t& h = place[3];

    const int32_t screenW = GetDeviceCaps(nullptr, HORZRES);
    const int32_t screenH = GetDeviceCaps(nullptr, VERTRES);
    // The window lies on the screen whole: no larger than it (a saved maximized window, or
    // a value as large as 32 bits hold), a negative edge at 0, a far edge pulled back onto
    // it. The far edge is summed in 64 bits.
    w = util::Max(w, MinPlacementWidth);
    h = util::Max(h, MinPlacementHeight);
    if (screenW >= MinPlacementWidth) w = util::Min(w, screenW);
    if (screenH >= MinPlacementHeight) h = util::Min(h, screenH);
    if (x < 0)
        x = 0;
    else if (int64_t(x) + w > screenW)
        x = screenW - w;
    if (y < 0)
        y = 0;
    else if (int64_t(y) + h > screenH)
        y = screenH - h;
    SetWindowPos(window, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string PlacementText(HWND window) {
    RECT r;
    if (!GetWindowRect(window, r)) return "";
    return util::IntToText(r.left) + "," + util::IntToText(r.top) + "," +
           util::IntToText(r.right - r.left) + "," + util::IntToText(r.bottom - r.top);
}
