#include "draw/paint.h"

#include "draw/glide.h"
#include "model/cells.h"
#include "play/pointer.h"
#include "rules/marker.h"

#include <algorithm>
#include <vector>

namespace {

// The strict test: a rectangle that only touches r at an edge does not intersect it.
inline bool Intersects(int x, int y, int width, int height, const RECT& r) {
    return x < r.right && x + width > r.left && y < r.bottom && y + height > r.top;
}

// The part of one card's picture, of the given card size, that lands on `part` (a
// rectangle inside the card at (x, y), in the destination's coordinates).
struct TCardPart {
    int X, Y, Width, Height;
    RECT Part;
};

// Copies picture cell `cell` of the strip, as much of it as `at` says, to dest.
void CopyCell(HDC dest, HDC pictures, HBITMAP strip, int cell, const TCardPart& at, DWORD rop) {
    HGDIOBJ previous = SelectObject(pictures, strip);
    const RECT& r = at.Part;
    BitBlt(dest, r.left, r.top, r.right - r.left, r.bottom - r.top, pictures,
           (cell % StripColumns) * at.Width + (r.left - at.X),
           (cell / StripColumns) * at.Height + (r.top - at.Y), rop);
    if (previous) SelectObject(pictures, previous);
}

// Copies the card-sized top-left area of a single picture, as much of it as `at` says.
void CopyPicture(HDC dest, HDC pictures, HBITMAP picture, const TCardPart& at) {
    if (!picture) return;
    HGDIOBJ previous = SelectObject(pictures, picture);
    const RECT& r = at.Part;
    BitBlt(dest, r.left, r.top, r.right - r.left, r.bottom - r.top, pictures, r.left - at.X,
           r.top - at.Y, SRCCOPY);
    if (previous) SelectObject(pictures, previous);
}

// A card's whole rectangle.
TCardPart Whole(int x, int y, int width, int height) {
    return {x, y, width, height,
            RECT{int16_t(x), int16_t(y), int16_t(x + width), int16_t(y + height)}};
}

// A card's single picture, for a card set without a strip (none when it is missing).
HBITMAP PictureOf(const TCard& card) {
    const TTable& table = *card.Table;
    return card.Code > 0 ? table.Pictures.Faces[((card.Code - 1) % 52) + 1] : table.Pictures.Back;
}

// Whether a card is drawn as an opaque copy of its whole rectangle: what it covers of
// the cards below it is hidden.
bool Covers(const TCard& card) {
    return card.Table->Pictures.Strip || PictureOf(card);
}

// Copies the part `part` of a card's picture to dest.
void DrawPart(const TCard& card, HDC dest, HDC pictures, const RECT& part) {
    const TTable& table = *card.Table;
    const TCardPart at{card.X, card.Y, card.Width, card.Height, part};
    if (table.Pictures.Strip) {
        const int cell = card.Code > 0 ? CellOfFace(card.Code) : table.BackIndex;
        CopyCell(dest, pictures, table.Pictures.Strip, cell, at, SRCCOPY);
    } else {
        CopyPicture(dest, pictures, PictureOf(card), at);
    }
}

// The rectangle where a and b meet; empty (right <= left or bottom <= top) when they
// do not.
RECT Meet(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The parts of r outside hole, at most four: the bands above and below the hole, and
// the pieces left and right of it between them. r itself when they do not meet.
int Around(const RECT& r, const RECT& hole, RECT (&out)[4]) {
    const RECT h = Meet(r, hole);
    if (h.left >= h.right || h.top >= h.bottom) {
        out[0] = r;
        return 1;
    }
    const RECT parts[] = {
        {r.left, r.top, r.right, h.top},
        {r.left, h.bottom, r.right, r.bottom},
        {r.left, h.top, h.left, h.bottom},
        {h.right, h.top, r.right, h.bottom},
    };
    int n = 0;
    for (const RECT& p : parts)
        if (p.left < p.right && p.top < p.bottom) out[n++] = p;
    return n;
}

RECT CardRect(const TCard& card) {
    return {card.X, card.Y, int16_t(std::min(card.X + card.Width, 32767)),
            int16_t(std::min(card.Y + card.Height, 32767))};
}

// One card, as much of it as lies in rect and is not hidden by `cover`, the card drawn
// next over it (or none). A fanned pile's card shows only a strip from under the next:
// leaving out what would be drawn over at once saves most of a pile's copying, with the
// same pixels as drawing every card whole.
void DrawOneCard(const TCard& card, HDC dest, HDC pictures, const RECT& rect, const TCard* cover) {
    const RECT visible = Meet(CardRect(card), rect);
    if (visible.left >= visible.right || visible.top >= visible.bottom) return;
    RECT parts[4];
    const int n = cover && Covers(*cover) ? Around(visible, CardRect(*cover), parts)
                                          : (parts[0] = visible, 1);
    for (int i = 0; i < n; ++i) DrawPart(card, dest, pictures, parts[i]);
}

// An empty pile's picture: a cell of the strip or the single blank picture, whole.
void DrawCell(HDC dest, HDC pictures, HBITMAP strip, int cell, int x, int y, int width, int height,
              DWORD rop) {
    CopyCell(dest, pictures, strip, cell, Whole(x, y, width, height), rop);
}

} // namespace

// The walk goes down by Below and back up by Above, so a long pile needs no deep
// recursion.
void DrawCards(const TCard& card, HDC dest, HDC pictures, const RECT& rect, bool fanned,
               const TGlide* glide) {
    auto flying = [glide](const TCard* c) { return glide && c && glide->Flying(*c); };
    if (!fanned) {
        // A stacked pile shows its top card; while that glides, the one it lands on.
        const TCard* shown = &card;
        while (flying(shown)) shown = shown->Below;
        if (shown) DrawOneCard(*shown, dest, pictures, rect, nullptr);
        return;
    }
    const TCard* bottom = &card;
    while (bottom->Below) bottom = bottom->Below;
    for (const TCard* c = bottom; c; c = c->Above) {
        // The walk ends at this card: the one above it is not drawn here, and a gliding
        // card above hides nothing.
        const TCard* cover = c == &card || flying(c->Above) ? nullptr : c->Above;
        if (!flying(c)) DrawOneCard(*c, dest, pictures, rect, cover);
        if (c == &card) break;
    }
}

namespace {

// The gliding cards of the piles in paint order, each pile's from the bottom up, on their
// way: over the piles as a held chain is.
void DrawGliding(const std::vector<TPile*>& order, HDC dest, HDC pictures, const RECT& rect,
                 const TGlide& glide) {
    for (const TPile* p : order) {
        const TPile& pile = *p;
        if (!pile.Top) continue;
        const TCard* c = pile.Top;
        while (c->Below) c = c->Below;
        for (; c; c = c->Above) {
            TCard shown = *c;
            if (!glide.Shown(*c, shown.X, shown.Y)) continue;
            DrawOneCard(shown, dest, pictures, rect, nullptr);
        }
    }
}

} // namespace

// An empty pile draws its marker (with a strip) or the blank picture, unless it is
// HideWhenEmpty.
void DrawPile(const TPile& pile, HDC dest, HDC pictures, const RECT& rect, const TGlide* glide) {
    if (pile.Flags & Hidden) return;
    // A pile whose every card glides away shows its empty base.
    const TCard* staying = pile.Top;
    while (glide && staying && glide->Flying(*staying)) staying = staying->Below;
    if (staying) {
        DrawCards(*pile.Top, dest, pictures, rect, pile.StepX != 0 || pile.StepY != 0, glide);
        return;
    }
    if (pile.Flags & HideWhenEmpty) return;
    if (!Intersects(pile.X, pile.Y, pile.Width, pile.Height, rect)) return;
    const TCardPictures& art = pile.Table->Pictures;
    if (art.Strip) {
        const int cell = CellOfMarker(EmptyPileMarker(pile));
        DrawCell(dest, pictures, art.Strip, cell, pile.X, pile.Y, pile.Width, pile.Height, SRCCOPY);
        // A marker that names one real card shows that card dimmed by the blank's mask.
        if (cell >= 0 && cell < 52)
            DrawCell(dest, pictures, art.Strip, BlankCell, pile.X, pile.Y, pile.Width, pile.Height,
                     SRCAND);
    } else {
        CopyPicture(dest, pictures, art.Blank, Whole(pile.X, pile.Y, pile.Width, pile.Height));
    }
}

void DrawDragged(const TPile& pile, HDC dest, HDC pictures, const RECT& rect) {
    if (pile.Dragged && pile.Grabbed) DrawCards(*pile.Dragged, dest, pictures, rect, true);
}

namespace {

bool Overlap(const RECT& a, const RECT& b) {
    return b.left < a.right && b.top < a.bottom && b.right > a.left && b.bottom > a.top;
}

RECT Join(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The rectangle a pile shows: its cards, or its base when it has none.
RECT PileShown(const TPile& pile) {
    RECT r{pile.X, pile.Y, int16_t(pile.X + pile.Width), int16_t(pile.Y + pile.Height)};
    if (pile.Top) pile.Top->ChainRect(r, true);
    return r;
}

RECT Grown(RECT r, int by) {
    return {int16_t(r.left - by), int16_t(r.top - by), int16_t(r.right + by),
            int16_t(r.bottom + by)};
}

// The chain from card up: from card to the top of its pile.
RECT ChainShown(const TCard& card) {
    const TCard* top = &card;
    while (top->Above) top = top->Above;
    RECT r{};
    for (const TCard* c = top; c; c = c == &card ? nullptr : c->Below) {
        const RECT own{c->X, c->Y, int16_t(c->X + c->Width), int16_t(c->Y + c->Height)};
        r = c == top ? own : Join(r, own);
    }
    return r;
}

// A frame of width pixels in colour just outside r, drawn where it meets clip.
void Frame(HDC dc, const RECT& r, int width, COLORREF colour, const RECT& clip) {
    if (!Overlap(Grown(r, width), clip)) return;
    HBRUSH brush = CreateSolidBrush(colour);
    for (int i = 0; i < width; ++i) {
        const RECT f = Grown(r, width - i);
        if (Overlap(f, clip)) FrameRect(dc, f, brush);
    }
    DeleteObject(brush);
}

// The hint's frames: the chain to move, or the pile to click, and the destination.
void DrawHintMarks(HDC dc, const THintMarks& marks, const RECT& clip) {
    if (!marks.Any()) return;
    Frame(dc, marks.Card ? ChainShown(*marks.Card) : PileShown(*marks.From), HintFrame, HintColor,
          clip);
    if (marks.To) Frame(dc, PileShown(*marks.To), HintFrame, HintColor, clip);
}

} // namespace

void PaintTable(const TTable& table, HDC dc, const RECT& rect, const TOverlays* overlays) {
    HDC pictures = CreateCompatibleDC(dc);

    // The held chain's top card is drawn last, whole and opaque: the felt and the piles
    // are drawn only around it. A drag step repaints little more than that card.
    RECT parts[4];
    const TPile* drag = table.DragPile;
    const TCard* held = drag && drag->Grabbed ? drag->Dragged : nullptr;
    const int n = pictures && held && Covers(*held) ? Around(rect, CardRect(*held), parts)
                                                    : (parts[0] = rect, 1);

    HBRUSH felt = CreateSolidBrush(FeltColor);
    for (int i = 0; i < n; ++i) FillRect(dc, parts[i], felt);
    DeleteObject(felt);

    if (pictures) {
        // In key order, so that a later key's pile covers an earlier one's.
        const std::vector<TPile*>& order = table.KeyOrder();
        const TGlide* glide =
            overlays && overlays->Glide && overlays->Glide->Active() ? overlays->Glide : nullptr;
        for (int i = 0; i < n; ++i)
            for (const TPile* pile : order) DrawPile(*pile, dc, pictures, parts[i], glide);
        if (glide)
            for (int i = 0; i < n; ++i) DrawGliding(order, dc, pictures, parts[i], *glide);

        if (drag && table.DropTarget)
            Frame(dc, PileShown(*table.DropTarget), DropFrame, DropColor, rect);
        if (overlays) {
            DrawHintMarks(dc, overlays->Hint, rect);
            const RECT& f = overlays->Focus;
            if (f.right > f.left && f.bottom > f.top) Frame(dc, f, FocusFrame, FocusColor, rect);
        }
        if (drag) DrawDragged(*drag, dc, pictures, rect);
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
void ShowOffscreen(const TTable& table, HWND target, HDC window, HDC memory, const RECT& rect,
                   const TOverlays* overlays) {
    const RECT q = VisiblePart(rect, target);
    const int width = q.right - q.left, height = q.bottom - q.top;
    if (width <= 0 || height <= 0) return;
    HBITMAP bitmap = CreateCompatibleBitmap(window, width, height);
    // Without a bitmap there is nothing to copy; the window keeps what it shows.
    if (!bitmap) return;
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const POINT origin = SetViewportOrg(memory, -q.left, -q.top);
    PaintTable(table, memory, q, overlays);
    BitBlt(window, q.left, q.top, width, height, memory, q.left, q.top, SRCCOPY);
    SetViewportOrg(memory, origin.x, origin.y);
    if (previous) SelectObject(memory, previous);
    DeleteObject(bitmap);
}

} // namespace

void RepaintRects(const TTable& table, HWND target, const RECT& a, const RECT& b,
                  const TOverlays* overlays) {
    HDC window = GetDC(target);
    HDC memory = CreateCompatibleDC(window);
    if (b.left < a.right && b.top < a.bottom && b.right > a.left && b.bottom > a.top) {
        const RECT both{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                        a.right > b.right ? a.right : b.right,
                        a.bottom > b.bottom ? a.bottom : b.bottom};
        ShowOffscreen(table, target, window, memory, both, overlays);
    } else {
        ShowOffscreen(table, target, window, memory, a, overlays);
        ReleaseDC(target, window);
        window = GetDC(target);
        ShowOffscreen(table, target, window, memory, b, overlays);
    }
    DeleteDC(memory);
    ReleaseDC(target, window);
}

void TDirtyRects::Add(const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    RECT joined = r;
    // Joining may make the rectangle meet others it did not meet before.
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < Count; ++i)
            if (Overlap(Rects[i], joined)) {
                joined = Join(joined, Rects[i]);
                Rects[i] = Rects[--Count];
                again = true;
                break;
            }
    }
    if (Count == MaxDirtyRects) {
        for (size_t i = 0; i < Count; ++i) joined = Join(joined, Rects[i]);
        Count = 0;
    }
    Rects[Count++] = joined;
}

void TDirtyRects::Flush(const TTable& table, HWND window, const TOverlays* overlays) {
    const size_t n = Count;
    Count = 0;
    for (size_t i = 0; i < n; ++i) RepaintRects(table, window, Rects[i], Rects[i], overlays);
}

RECT HintMarksRect(const THintMarks& marks) {
    if (!marks.Any()) return {};
    RECT r = Grown(marks.Card ? ChainShown(*marks.Card) : PileShown(*marks.From), HintFrame);
    if (marks.To) r = Join(r, Grown(PileShown(*marks.To), HintFrame));
    return r;
}
