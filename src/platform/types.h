// Plain types shared by the platform services and the program: rectangles and points in
// signed 16-bit client pixels, and the widths of ids, styles and colours.
#pragma once
#include <cstdint>

struct RECT {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
};

struct POINT {
    int16_t x = 0, y = 0;
};

using UINT = uint16_t;
using DWORD = uint32_t;

// A coordinate held within the 16 bits of RECT and POINT.
inline int16_t Clamp16(int v) {
    return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

inline void SetRect(RECT& r, int16_t l, int16_t t, int16_t rt, int16_t b) {
    r = {l, t, rt, b};
}
inline bool IsRectEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
// The smallest rectangle holding both; an empty rectangle adds nothing.
inline bool UnionRect(RECT& out, const RECT& a, const RECT& b) {
    if (IsRectEmpty(a)) {
        out = b;
        return !IsRectEmpty(b);
    }
    if (IsRectEmpty(b)) {
        out = a;
        return true;
    }
    out.left = a.left < b.left ? a.left : b.left;
    out.top = a.top < b.top ? a.top : b.top;
    out.right = a.right > b.right ? a.right : b.right;
    out.bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
    return true;
}
