// Painting the table: the felt, the piles in key order with their cards or empty-pile
// markers, and the dragged chain over everything. A full paint draws straight into the
// paint DC; an update draws each changed rectangle off-screen and shows it with one copy.
#pragma once
#include "model/table.h"
#include "platform/gdi.h"
#include "platform/user.h"

// The felt the table lies on: RGB (0, 127, 0).
constexpr COLORREF FeltColor = 0x007F00;

struct TOverlays;
struct TPress;
class TGlide;
class TView;

// Draws the part of the table inside rect into dc (client coordinates), with the view's
// pictures: the felt, the piles in key order with their cards or empty-pile markers, the
// frame of the drop target while a chain is dragged (play/pointer.h), the window's
// overlays if any (cards gliding are drawn on their way), and the dragged chain over
// everything.
void PaintTable(const TTable& table, const TView& view, HDC dc, const RECT& rect,
                const TOverlays* overlays = nullptr);

// Repaints a and b of window from the table's current state: their union once when they
// overlap (strictly), otherwise each by itself. Each is painted off-screen and shown with
// one copy, so two distant rectangles never make the window show everything between them.
void RepaintRects(const TTable& table, const TView& view, HWND window, const RECT& a, const RECT& b,
                  const TOverlays* overlays = nullptr);

// A hint shown on the table: the chain from Card up, on the pile it lies on, and the pile
// To it would go to (none for a click), each framed in the hint colour.
struct THintMarks {
    const TCard* Card = nullptr;
    const TPile* From = nullptr;
    const TPile* To = nullptr;
    bool Any() const { return From != nullptr; }
};
constexpr COLORREF HintColor = RGB(255, 220, 0);
constexpr int HintFrame = 3; // pixels
// The rectangle the marks cover, frames included; empty without marks.
RECT HintMarksRect(const THintMarks& marks);

// The frame around the pile a dragged chain would land on (its width is DropFrame).
constexpr COLORREF DropColor = RGB(120, 200, 255);
// The frame keyboard play draws around its card or pile, around Focus.
constexpr COLORREF FocusColor = RGB(255, 255, 255);
constexpr int FocusFrame = 2; // pixels, outside Focus

// What a window draws of its table besides the cards at their places: the press in
// progress (its held chain over everything, the frame of its drop target; none: no
// press), the cards gliding to them (none: no glide), a hint's marks and keyboard play's
// focus (an empty rectangle for none).
struct TOverlays {
    const TPress* Press = nullptr;
    const TGlide* Glide = nullptr;
    THintMarks Hint;
    RECT Focus{};
};

// The rectangles a player's action changed, gathered until the action ends so that the
// window is painted once, however many automatic moves the action made: overlapping
// rectangles are joined, and past MaxDirtyRects of them all are joined into one.
class TDirtyRects {
  public:
    static constexpr size_t MaxDirtyRects = 8;
    void Add(const RECT& r);
    bool Empty() const { return Count == 0; }
    // Repaints every rectangle gathered, with the overlays if any, and forgets them.
    void Flush(const TTable& table, const TView& view, HWND window,
               const TOverlays* overlays = nullptr);

  private:
    RECT Rects[MaxDirtyRects];
    size_t Count = 0;
};

// The event sink of a table shown in a window: every change is repainted at once. (The
// program's main window is a sink of its own, which also shows the texts.)
class TRepainter : public TTableEvents {
  public:
    TRepainter(const TTable& table, const TView& view, HWND window, const TPress* press = nullptr)
        : Table(table), View(view), Window(window) {
        Shown.Press = press;
    }
    void RectsChanged(const RECT& a, const RECT& b) override {
        RepaintRects(Table, View, Window, a, b, &Shown);
    }

    const TTable& Table;
    const TView& View;
    HWND Window;
    TOverlays Shown; // the press of the table's player, if any
};
