// The raster layer. Every drawing operation clips to the bitmaps it touches, so no
// coordinate, size or origin can make it write or read a pixel outside them.
#include "platform/gdi.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

// The objects made here and not yet deleted. Held in leaked storage so that objects
// destroyed during static destruction can still leave it.
struct TRegistry {
    std::mutex Lock;
    std::unordered_set<const TGdiObject*> Live;
};

TRegistry& Registry() {
    static TRegistry* registry = new TRegistry;
    return *registry;
}

template <class T> T* Register(T* object) {
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    r.Live.insert(object);
    return object;
}

bool IsLive(const TGdiObject* object) {
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    return r.Live.count(object) != 0;
}

bool SizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= MaxBitmapSide && height <= MaxBitmapSide &&
           long(width) * long(height) <= MaxBitmapPixels;
}

// A half-open span [lo, hi) of 64-bit coordinates, so that adding origins and sizes
// can never overflow.
struct TSpan {
    int64_t Lo, Hi;
    bool Empty() const { return Hi <= Lo; }
};

TSpan Clip(TSpan s, int64_t limit) {
    return {std::max<int64_t>(s.Lo, 0), std::min(s.Hi, limit)};
}

bool IsDC(HDC dc) {
    return dc && dc->Kind == TGdiKind::DC;
}

// Notes a changed rectangle of a window's DC (already clipped to its bitmap).
void Touch(HDC dc, TSpan xs, TSpan ys) {
    if (!dc->Surface || dc->Selected != dc->Surface->Bits) return;
    RECT changed{int16_t(xs.Lo), int16_t(ys.Lo), int16_t(xs.Hi), int16_t(ys.Hi)};
    UnionRect(dc->Touched, dc->Touched, changed);
}

HDC NewDC(TSurface* surface) {
    HDC dc = Register(new TDC);
    // The DC's own 1 x 1 bitmap is not counted and not deletable: DeleteDC frees it.
    dc->Initial = new TBitmap(1, 1);
    dc->Initial->SelectedInto = dc;
    dc->Selected = dc->Initial;
    if (surface && surface->Bits) {
        dc->Surface = surface;
        dc->Selected = surface->Bits;
    }
    return dc;
}

// Fills the part of [xs) x [ys) (bitmap coordinates) that lies in the DC's bitmap.
void Fill(HDC dc, TSpan xs, TSpan ys, uint32_t pixel) {
    TBitmap* b = dc->Selected;
    if (!b) return;
    xs = Clip(xs, b->Width);
    ys = Clip(ys, b->Height);
    if (xs.Empty() || ys.Empty()) return;
    for (int64_t y = ys.Lo; y < ys.Hi; ++y) {
        uint32_t* row = &b->At(0, int(y));
        std::fill(row + xs.Lo, row + xs.Hi, pixel);
    }
    Touch(dc, xs, ys);
}

} // namespace

TGdiObject::~TGdiObject() {
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    r.Live.erase(this);
}

TBitmap::TBitmap(int w, int h)
    : TGdiObject(TGdiKind::Bitmap), Width(std::max(w, 0)), Height(std::max(h, 0)),
      Pixels(size_t(Width) * size_t(Height)) {}

HDC CreateCompatibleDC(HDC) {
    return NewDC(nullptr);
}

bool DeleteDC(HDC dc) {
    if (!IsDC(dc) || !IsLive(dc)) return false;
    if (dc->Selected && dc->Selected->SelectedInto == dc) dc->Selected->SelectedInto = nullptr;
    delete dc->Initial;
    delete dc;
    return true;
}

HBITMAP CreateBitmap(int width, int height) {
    if (!SizeAllowed(width, height)) return nullptr;
    return Register(new TBitmap(width, height));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    return CreateBitmap(width, height);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (!IsDC(dc) || !object || object->Kind != TGdiKind::Bitmap || dc->Surface) return nullptr;
    auto* bitmap = static_cast<TBitmap*>(object);
    if (bitmap->SelectedInto && bitmap->SelectedInto != dc) return nullptr;
    TBitmap* previous = dc->Selected;
    if (previous) previous->SelectedInto = nullptr;
    bitmap->SelectedInto = dc;
    dc->Selected = bitmap;
    return previous;
}

bool DeleteObject(HGDIOBJ object) {
    if (!object) return false;
    if (object->Stock) return true;
    if (object->Kind == TGdiKind::DC || !IsLive(object)) return false;
    if (object->Kind == TGdiKind::Bitmap && static_cast<TBitmap*>(object)->SelectedInto)
        return false;
    delete object;
    return true;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return Register(new TBrush(color & 0x00FFFFFFu));
}

HGDIOBJ GetStockObject(int which) {
    static const COLORREF colors[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                      RGB(64, 64, 64), RGB(0, 0, 0)};
    static TBrush* brushes[5] = {};
    if (which < 0 || which >= 5) return nullptr;
    if (!brushes[which]) {
        // Never freed: a stock object outlives every use of it.
        brushes[which] = new TBrush(colors[which]);
        brushes[which]->Stock = true;
    }
    return brushes[which];
}

POINT SetViewportOrg(HDC dc, int x, int y) {
    if (!IsDC(dc)) return {};
    POINT previous{int16_t(dc->OriginX), int16_t(dc->OriginY)};
    dc->OriginX = int16_t(x);
    dc->OriginY = int16_t(y);
    return previous;
}

int FillRect(HDC dc, const RECT& rect, HBRUSH brush) {
    if (!IsDC(dc) || !brush || brush->Kind != TGdiKind::Brush) return 0;
    if (IsRectEmpty(rect)) return 1;
    Fill(dc, {int64_t(rect.left) + dc->OriginX, int64_t(rect.right) + dc->OriginX},
         {int64_t(rect.top) + dc->OriginY, int64_t(rect.bottom) + dc->OriginY},
         PixelOf(brush->Color));
    return 1;
}

int FrameRect(HDC dc, const RECT& rect, HBRUSH brush) {
    if (!IsDC(dc) || !brush || brush->Kind != TGdiKind::Brush) return 0;
    if (IsRectEmpty(rect)) return 1;
    const int64_t l = int64_t(rect.left) + dc->OriginX, r = int64_t(rect.right) + dc->OriginX;
    const int64_t t = int64_t(rect.top) + dc->OriginY, b = int64_t(rect.bottom) + dc->OriginY;
    const uint32_t pixel = PixelOf(brush->Color);
    Fill(dc, {l, r}, {t, t + 1}, pixel);
    Fill(dc, {l, r}, {b - 1, b}, pixel);
    Fill(dc, {l, l + 1}, {t, b}, pixel);
    Fill(dc, {r - 1, r}, {t, b}, pixel);
    return 1;
}

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop) {
    if (!IsDC(dest) || !IsDC(src) || (rop != SRCCOPY && rop != SRCAND)) return false;
    TBitmap* d = dest->Selected;
    TBitmap* s = src->Selected;
    if (!d || !s || width <= 0 || height <= 0) return true;
    // Offsets into the copy that stay inside both bitmaps.
    const int64_t dx = int64_t(x) + dest->OriginX, dy = int64_t(y) + dest->OriginY;
    const int64_t ox = int64_t(sx) + src->OriginX, oy = int64_t(sy) + src->OriginY;
    const int64_t i0 = std::max({int64_t(0), -dx, -ox});
    const int64_t i1 = std::min({int64_t(width), d->Width - dx, s->Width - ox});
    const int64_t j0 = std::max({int64_t(0), -dy, -oy});
    const int64_t j1 = std::min({int64_t(height), d->Height - dy, s->Height - oy});
    if (i1 <= i0 || j1 <= j0) return true;
    const size_t n = size_t(i1 - i0);
    // Copying within one bitmap goes bottom-up when the rows move down, so no source row
    // is overwritten before it is read; memmove handles overlap within a row.
    const bool upward = d == s && dy + j0 > oy + j0;
    for (int64_t k = 0; k < j1 - j0; ++k) {
        const int64_t j = upward ? j1 - 1 - k : j0 + k;
        uint32_t* to = &d->At(int(dx + i0), int(dy + j));
        const uint32_t* from = &s->At(int(ox + i0), int(oy + j));
        if (rop == SRCCOPY) {
            std::memmove(to, from, n * sizeof(uint32_t));
        } else if (to <= from || to >= from + n) {
            for (size_t i = 0; i < n; ++i) to[i] &= from[i];
        } else {
            for (size_t i = n; i-- > 0;) to[i] &= from[i];
        }
    }
    Touch(dest, {dx + i0, dx + i1}, {dy + j0, dy + j1});
    return true;
}

bool GetBitmapSize(HBITMAP bitmap, int& width, int& height) {
    if (!bitmap || bitmap->Kind != TGdiKind::Bitmap) return false;
    width = bitmap->Width;
    height = bitmap->Height;
    return true;
}

HDC GetSurfaceDC(TSurface* surface) {
    return NewDC(surface);
}

void ReleaseSurfaceDC(TSurface* surface, HDC dc) {
    if (!IsDC(dc) || !IsLive(dc)) return;
    TSurface* target = dc->Surface ? dc->Surface : surface;
    if (target && !IsRectEmpty(dc->Touched) && target->Changed) target->Changed(dc->Touched);
    DeleteDC(dc);
}

int LiveGdiObjects() {
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    return int(r.Live.size());
}
