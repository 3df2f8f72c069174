#include "draw/cardset.h"

#include "cards/cardart.h"

#include <algorithm>
#include <bitset>
#include <thread>
#include <vector>

#include "draw/view.h"
#include "model/cells.h"
#include "model/table.h"
#include "rules/marker.h"

namespace {

// The largest card side whose grid unit (side * 11 / 10) still fits a signed 16-bit
// value; a picture larger than this gives no usable card size.
constexpr int MaxCardSide = 32767 / 11;

bool UsableSize(int width, int height) {
    return width > 0 && height > 0 && width <= MaxCardSide && height <= MaxCardSide;
}

// Strip form when the module has a "CARDS" bitmap with cells of a usable size; otherwise
// single form, sized by "BLANK". False (nothing kept) when neither gives a card size.
bool LoadPictures(HMODULE module, TCardPictures& pictures, int& width, int& height) {
    pictures.Strip = LoadBitmap(module, "CARDS");
    int w = 0, h = 0;
    if (pictures.Strip && GetBitmapSize(pictures.Strip, w, h) &&
        UsableSize(w / StripColumns, h / StripRows)) {
        width = w / StripColumns;
        height = h / StripRows;
        return true;
    }
    pictures.Free();
    pictures.Blank = LoadBitmap(module, "BLANK");
    if (!pictures.Blank || !GetBitmapSize(pictures.Blank, w, h) || !UsableSize(w, h)) {
        pictures.Free();
        return false;
    }
    width = w;
    height = h;
    for (int i = 1; i <= 52; ++i) pictures.Faces[i] = LoadBitmap(module, i);
    pictures.Back = LoadBitmap(module, "BACK");
    return true;
}

} // namespace

bool LoadCardSet(TView& view, TTable& table, const char* name) {
    view.FreeCardLibrary();
    if (name == nullptr) return false;
    view.CardLibrary = LoadResourceModule(name);
    if (view.CardLibrary < HINSTANCE_ERROR) return false;

    TCardPictures loaded;
    int width = 0, height = 0;
    if (!LoadPictures(view.CardLibrary, loaded, width, height)) {
        view.FreeCardLibrary();
        return false;
    }
    view.Pictures = std::move(loaded);
    table.SetCardSize(int16_t(width), int16_t(height));
    if (table.Piles) {
        table.Piles->Layout();
        table.Piles->MeasureRoom(view.ClientWidth, view.ClientHeight);
        table.Piles->Arrange(true);
    }
    return true;
}

namespace {

// The strip is drawn on a few threads: the start waits for it.
// The cells of missing that the table shows: the faces of its face-up cards and the back
// for the others (the held chain's too), the pictures of its empty piles, and the back
// chosen.
std::vector<int> ShownCells(const TTable& table, int16_t back,
                            const std::bitset<CellCount>& missing) {
    std::bitset<CellCount> shown;
    auto note = [&](int cell) {
        if (cell >= 0 && cell < CellCount) shown.set(size_t(cell));
    };
    auto noteCards = [&](const TCard* c) {
        for (; c; c = c->Below) note(c->Code > 0 ? CellOfFace(c->Code) : back);
    };
    note(back);
    for (const TPile* p = table.Piles; p; p = p->Next) {
        // A held chain shows wherever it is, its pile hidden or not.
        if (p->Dragged) {
            const TCard* top = p->Dragged;
            while (top->Above) top = top->Above;
            noteCards(top);
        }
        if (p->Flags & Hidden) continue;
        noteCards(p->Top);
        if (p->Top || (p->Flags & HideWhenEmpty)) continue;
        const int cell = CellOfMarker(EmptyPileMarker(*p));
        note(cell);
        // A marker that names a card is that card dimmed by the blank's mask.
        if (cell >= 0 && cell < 52) note(BlankCell);
    }
    std::vector<int> cells;
    for (int cell = 0; cell < CellCount; ++cell)
        if (shown[size_t(cell)] && missing[size_t(cell)]) cells.push_back(cell);
    return cells;
}

int DrawingThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return int(std::clamp(cores, 1u, 4u));
}

} // namespace

bool FitDrawnCards(TView& view, TTable& table, int16_t clientWidth, int16_t clientHeight) {
    const int16_t oldWidth = table.CardWidth, oldHeight = table.CardHeight;
    const int16_t oldOrigin = table.OriginX;
    // Without a game the cards are of the classic size until one comes to fit them to.
    if (!table.Piles) table.SetCardSize(DrawnCardAspectWidth, DrawnCardAspectHeight);
    const int16_t width =
        table.FitCardSize(clientWidth, clientHeight, DrawnCardAspectWidth, DrawnCardAspectHeight);
    // The piles are laid out for this size now (without piles nothing was laid out).
    if (table.Piles) {
        view.ClientWidth = clientWidth;
        view.ClientHeight = clientHeight;
    }
    const int16_t height = table.CardHeight;
    int stripW = 0, stripH = 0;
    TCardPictures& now = view.Pictures;
    if (now.Drawn && GetBitmapSize(now.Strip, stripW, stripH) && stripW == width * StripColumns &&
        stripH == height * StripRows)
        return true;
    // The table keeps the pictures it had, and the size they have.
    auto keep = [&] {
        table.SetCardSize(oldWidth, oldHeight);
        table.OriginX = oldOrigin;
        if (table.Piles) {
            table.Piles->Layout();
            table.Piles->MeasureRoom(clientWidth, clientHeight);
            table.Piles->Arrange(true);
        }
        return false;
    };
    if (width < cards::MinCardWidth || width > cards::MaxCardWidth ||
        height < cards::MinCardHeight || height > cards::MaxCardHeight)
        return keep();
    // Cards drawn before at another size are let go first: nothing in them needs keeping
    // (they are drawn again as they show), and two strips at once would only raise the
    // memory the program ever takes.
    const bool hadDrawn = now.Drawn;
    if (hadDrawn) now.Free();
    // No cell is drawn yet: each is drawn when it is first shown (DrawShownCells, before
    // a paint) or chosen (DrawMissingCell), so that a start or a resize waits only for
    // what the next frame shows.
    TCardPictures drawn;
    drawn.Drawn = true;
    drawn.Strip = CreateBitmap(width * StripColumns, height * StripRows);
    drawn.Missing.set();
    if (!drawn.Strip) {
        // The old size's strip comes back, to be drawn again as it shows.
        if (hadDrawn) {
            now.Drawn = true;
            now.Strip = CreateBitmap(oldWidth * StripColumns, oldHeight * StripRows);
            now.Missing.set();
        }
        return keep();
    }
    view.FreeCardLibrary();
    view.Pictures = std::move(drawn);
    return true;
}

bool DrawShownCells(TView& view, const TTable& table) {
    TCardPictures& pictures = view.Pictures;
    if (!pictures.Strip || pictures.Missing.none()) return true;
    const std::vector<int> cells = ShownCells(table, view.BackIndex, pictures.Missing);
    if (cells.empty()) return true;
    if (!cards::DrawCardCells(*pictures.Strip, table.CardWidth, table.CardHeight, cells,
                              DrawingThreads()))
        return false;
    for (int cell : cells) pictures.Missing[size_t(cell)] = false;
    return true;
}

bool DrawMissingCell(TView& view, const TTable& table, int cell) {
    TCardPictures& pictures = view.Pictures;
    if (cell < 0 || cell >= CellCount || !pictures.Missing[size_t(cell)] || !pictures.Strip)
        return false;
    const int one[] = {cell};
    if (!cards::DrawCardCells(*pictures.Strip, table.CardWidth, table.CardHeight, one))
        return false;
    pictures.Missing[size_t(cell)] = false;
    return true;
}
