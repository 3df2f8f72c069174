// The raster layer: bitmaps of 32-bit pixels, memory device contexts with a selected
// bitmap and a viewport origin, brushes, FillRect, FrameRect and BitBlt with SRCCOPY and
// SRCAND. Drawing is pixel-exact and needs no display; a window's client area is a
// TSurface whose bitmap the presentation backend shows on screen.
#pragma once
#include "platform/types.h"

#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

using COLORREF = uint32_t; // 0x00BBGGRR, as colour values are written in the definitions

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCAND = 0x008800C6;
// Stock brushes (GetStockObject).
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;

enum class TGdiKind { Bitmap, Brush, DC };

// Objects made by the functions below are counted by LiveGdiObjects until DeleteObject or
// DeleteDC; only those are deleted by them (anything else is refused, never freed).
struct TGdiObject {
    explicit TGdiObject(TGdiKind kind) : Kind(kind) {}
    virtual ~TGdiObject(); // an object freed some other way leaves the count too
    TGdiKind Kind;
    bool Stock = false; // stock objects are never deleted
};

struct TDC;

// Memory for pixels that comes zeroed from the system (calloc), so that a new bitmap's
// black is not written once more: a large bitmap costs no time until it is drawn on, and
// its pages only count once they are. Elements made without a value are left as they
// are, which for a bitmap's one allocation is zero.
template <class T> struct TZeroedAllocator {
    using value_type = T;
    TZeroedAllocator() = default;
    template <class U> TZeroedAllocator(const TZeroedAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t) noexcept { std::free(p); }
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A> void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    template <class U> bool operator==(const TZeroedAllocator<U>&) const noexcept { return true; }
};
using TPixels = std::vector<uint32_t, TZeroedAllocator<uint32_t>>;

// Pixels are 0x00RRGGBB, row by row from the top.
struct TBitmap : TGdiObject {
    TBitmap(int w, int h);
    int Width, Height;
    TPixels Pixels;              // black when made
    TDC* SelectedInto = nullptr; // the memory DC it is selected into, if any
    uint32_t& At(int x, int y) { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
    uint32_t At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
};

struct TBrush : TGdiObject {
    explicit TBrush(COLORREF color) : TGdiObject(TGdiKind::Brush), Color(color) {}
    COLORREF Color;
};

// A window's client surface: the bitmap that GetDC draws into, and the backend's hook
// that shows a changed part of it on screen.
struct TSurface {
    TBitmap* Bits = nullptr;
    std::function<void(const RECT&)> Changed;
};

struct TDC : TGdiObject {
    TDC() : TGdiObject(TGdiKind::DC) {}
    TBitmap* Selected = nullptr;  // the bitmap drawn into (a DC starts with a 1 x 1 one)
    TBitmap* Initial = nullptr;   // the DC's own 1 x 1 bitmap, deleted with the DC
    TSurface* Surface = nullptr;  // set for a window's DC
    int OriginX = 0, OriginY = 0; // viewport origin: added to every coordinate drawn
    RECT Touched{};               // what a window's DC changed since GetDC
};

using HGDIOBJ = TGdiObject*;
using HBITMAP = TBitmap*;
using HBRUSH = TBrush*;
using HDC = TDC*;

HDC CreateCompatibleDC(HDC dc);
bool DeleteDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateBitmap(int width, int height); // filled with black
// Bitmaps larger than this on either side, or with more pixels in all, are refused
// (nullptr), as are empty sizes.
constexpr int MaxBitmapSide = 32767;
constexpr long MaxBitmapPixels = 1L << 26;
// Selects a bitmap into a memory DC and returns the one it replaces; nullptr (and no
// change) when the bitmap is selected into another DC, for a window's DC, and for any
// other kind of object. A bitmap may be selected into one DC only at a time.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// False for a bitmap selected into a DC, a DC (DeleteDC deletes those) and anything not
// made here; true, doing nothing, for a stock object.
bool DeleteObject(HGDIOBJ object);
HBRUSH CreateSolidBrush(COLORREF color);
HGDIOBJ GetStockObject(int which);
// Sets the viewport origin; returns the previous one.
POINT SetViewportOrg(HDC dc, int x, int y);
int FillRect(HDC dc, const RECT& rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT& rect, HBRUSH brush);
// Clipped to both bitmaps; rop is SRCCOPY or SRCAND.
bool BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
// The size of a bitmap (GetObject of a bitmap).
bool GetBitmapSize(HBITMAP bitmap, int& width, int& height);

// A DC that draws into a surface's bitmap, and its release, which reports what changed
// to the surface's hook. A null surface gives a DC that draws nowhere.
HDC GetSurfaceDC(TSurface* surface);
void ReleaseSurfaceDC(TSurface* surface, HDC dc);

// Number of bitmaps, brushes and DCs made and not yet deleted (stock objects excluded).
int LiveGdiObjects();

// Pixel value of a colour value.
constexpr uint32_t PixelOf(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
