// Painting the table: the felt, the piles in key order with their cards or empty-pile
// markers, and the dragged chain over everything. A full paint draws straight into the
// paint DC; an update draws each changed rectangle off-screen and shows it with one copy.
#include "draw/cells.h"
#include "model/card.h"
#include "model/pile.h"
#include "model/table.h"
#include "platform/user.h"

#include <vector>

namespace {

// The strict test: a rectangle that only touches r at an edge does not intersect it.
inline bool Intersects(int x, int y, int width, int height, const RECT& r) {
    return x < r.right && x + width > r.left && y < r.bottom && y + height > r.top;
}

// Copies picture cell `cell` of the strip, of the given card size, to (x, y) of dest.
void CopyCell(HDC dest, HDC pictures, HBITMAP strip, int cell, int x, int y, int width, int height,
              DWORD rop) {
    HGDIOBJ previous = SelectObject(pictures, strip);
    BitBlt(dest, x, y, width, height, pictures, (cell % draw::kStripColumns) * width,
           (cell / draw::kStripColumns) * height, rop);
    if (previous) SelectObject(pictures, previous);
}

// Copies the top-left card-sized area of a single picture to (x, y) of dest.
void CopyPicture(HDC dest, HDC pictures, HBITMAP picture, int x, int y, int width, int height) {
    if (!picture) return;
    HGDIOBJ previous = SelectObject(pictures, picture);
    BitBlt(dest, x, y, width, height, pictures, 0, 0, SRCCOPY);
    if (previous) SelectObject(pictures, previous);
}

// One card at its own rectangle, when that rectangle meets rect.
void DrawOneCard(const TCard& card, HDC dest, HDC pictures, const RECT& rect) {
    if (!Intersects(card.X, card.Y, card.Width, card.Height, rect)) return;
    const TTable& table = *card.Table;
    if (table.Strip) {
        const int cell = card.Code > 0 ? card.Code - 1 : table.BackIndex;
        CopyCell(dest, pictures, table.Strip, cell, card.X, card.Y, card.Width, card.Height,
                 SRCCOPY);
    } else {
        HBITMAP picture =
            card.Code > 0 ? table.Faces[((card.Code - 1) % 52) + 1] : table.BackPicture;
        CopyPicture(dest, pictures, picture, card.X, card.Y, card.Width, card.Height);
    }
}

// Piles whose number is at most this are walked through a buffer on the stack.
constexpr int kStackPiles = 64;

} // namespace

// Draws this card; fanned, first every card below it, from the bottom card up. The walk
// goes down by Below and back up by Above, so a long pile needs no deep recursion.
void TCard::DrawCards(HDC dest, HDC pictures, const RECT& rect, bool fanned) {
    if (!fanned) {
        DrawOneCard(*this, dest, pictures, rect);
        return;
    }
    TCard* bottom = this;
    while (bottom->Below) bottom = bottom->Below;
    for (TCard* c = bottom; c; c = c->Above) {
        DrawOneCard(*c, dest, pictures, rect);
        if (c == this) break;
    }
}

// A Hidden pile is never drawn; a pile with cards draws them; an empty pile draws its
// marker (with a strip) or the blank picture, unless it is HideWhenEmpty.
void TPile::DrawPile(HDC dest, HDC pictures, const RECT& rect) {
    if (Flags & Hidden) return;
    if (Top) {
        Top->DrawCards(dest, pictures, rect, StepX != 0 || StepY != 0);
        return;
    }
    if (Flags & HideWhenEmpty) return;
    if (!Intersects(X, Y, Width, Height, rect)) return;
    if (Table->Strip) {
        const int cell = EmptyPileMarker() - 1;
        CopyCell(dest, pictures, Table->Strip, cell, X, Y, Width, Height, SRCCOPY);
        // A marker that names one real card shows that card dimmed by the blank's mask.
        if (cell >= 0 && cell < 52)
            CopyCell(dest, pictures, Table->Strip, draw::kBlankCell, X, Y, Width, Height, SRCAND);
    } else {
        CopyPicture(dest, pictures, Table->BlankPicture, X, Y, Width, Height);
    }
}

// The chain being dragged, always fanned, from the grabbed card up to its topmost card.
void TPile::DrawDragged(HDC dest, HDC pictures, const RECT& rect) {
    if (Dragged && Grabbed) Dragged->DrawCards(dest, pictures, rect, true);
}

// Draws the part of the table inside rect into dc (client coordinates).
void TTable::PaintTable(HDC dc, const RECT& rect) {
    HDC window = GetDC(Window);
    HDC pictures = CreateCompatibleDC(window);
    ReleaseDC(Window, window);

    HBRUSH felt = CreateSolidBrush(draw::kFeltColor);
    FillRect(dc, rect, felt);
    DeleteObject(felt);

    if (pictures) {
        // The list holds the piles in reverse key order; paint from its end to its head
        // so that a later key's pile covers an earlier one's.
        int count = 0;
        for (TPile* p = Piles; p; p = p->Next) ++count;
        TPile* onStack[kStackPiles];
        std::vector<TPile*> onHeap;
        TPile** order = onStack;
        if (count > kStackPiles) {
            onHeap.resize(size_t(count));
            order = onHeap.data();
        }
        int n = 0;
        for (TPile* p = Piles; p && n < count; p = p->Next) order[n++] = p;
        while (n > 0) order[--n]->DrawPile(dc, pictures, rect);

        if (DragPile) DragPile->DrawDragged(dc, pictures, rect);
        DeleteDC(pictures);
    }
}

namespace {

// The part of q inside the window's client area: nothing outside it can be seen, and a
// rectangle far larger than the window (a fan reaching beyond its edge) needs no bitmap
// of its own size. Empty for a window without a client surface.
RECT VisiblePart(const RECT& q, HWND window) {
    if (!window || !window->Surface.Bits) return {};
    const TBitmap& client = *window->Surface.Bits;
    RECT r = q;
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > client.Width) r.right = int16_t(client.Width);
    if (r.bottom > client.Height) r.bottom = int16_t(client.Height);
    return r;
}

// Paints the visible part of q off-screen through memory and copies it to the window's
// DC at once.
void ShowOffscreen(TTable& table, HDC window, HDC memory, const RECT& rect) {
    const RECT q = VisiblePart(rect, table.Window);
    const int width = q.right - q.left, height = q.bottom - q.top;
    if (width <= 0 || height <= 0) return;
    HBITMAP bitmap = CreateCompatibleBitmap(window, width, height);
    // Without a bitmap there is nothing to copy; the window keeps what it shows.
    if (!bitmap) return;
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const POINT origin = SetViewportOrg(memory, -q.left, -q.top);
    table.PaintTable(memory, q);
    BitBlt(window, q.left, q.top, width, height, memory, q.left, q.top, SRCCOPY);
    SetViewportOrg(memory, origin.x, origin.y);
    if (previous) SelectObject(memory, previous);
    DeleteObject(bitmap);
}

} // namespace

// Repaints a and b from the table's current state: their union once when they overlap
// (strictly), otherwise each by itself. Each copy is shown on its own, so two distant
// rectangles never make the window show everything between them again.
void TTable::RepaintRects(const RECT& a, const RECT& b) {
    HDC window = GetDC(Window);
    HDC memory = CreateCompatibleDC(window);
    if (b.left < a.right && b.top < a.bottom && b.right > a.left && b.bottom > a.top) {
        const RECT both{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                        a.right > b.right ? a.right : b.right,
                        a.bottom > b.bottom ? a.bottom : b.bottom};
        ShowOffscreen(*this, window, memory, both);
    } else {
        ShowOffscreen(*this, window, memory, a);
        ReleaseDC(Window, window);
        window = GetDC(Window);
        ShowOffscreen(*this, window, memory, b);
    }
    DeleteDC(memory);
    ReleaseDC(Window, window);
}
