// The view of a table: what a window shows it with, and how large. The card set's pictures
// and module, the back chosen and the client size the piles are laid out for are the
// view's; the table holds only the game.
#pragma once
#include "model/cells.h"
#include "model/table.h"
#include "platform/gdi.h"
#include "platform/module.h"

#include <bitset>
#include <cstdint>
#include <utility>

// The pictures of one card set: a strip of 13 x 6 cells, or 52 single faces with a back
// and a blank. They own their bitmaps, which go when the value goes or is replaced.
class TCardPictures {
  public:
    TCardPictures() = default;
    ~TCardPictures() { Free(); }
    TCardPictures(TCardPictures&& other) noexcept { *this = std::move(other); }
    TCardPictures& operator=(TCardPictures&& other) noexcept;
    TCardPictures(const TCardPictures&) = delete;
    TCardPictures& operator=(const TCardPictures&) = delete;

    void Free();

    HBITMAP Strip = nullptr;
    HBITMAP Faces[53] = {}; // index 1..52, single form only
    HBITMAP Blank = nullptr;
    HBITMAP Back = nullptr;
    // The program's own cards, drawn at run time (draw/cardset.h), and the cells of their
    // strip not drawn yet.
    bool Drawn = false;
    std::bitset<CellCount> Missing;
};

// How a table is shown: the loaded card set's module and pictures (draw/cardset.h loads
// them), the picture cell of the back shown on face-down cards, and the client size the
// table is laid out for (FirstClientWidth x FirstClientHeight until the window tells its
// own). The pictures go first, then the module.
class TView {
  public:
    TView() = default;
    ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // Frees the card set's module, if one is loaded.
    void FreeCardLibrary();

    HMODULE CardLibrary = 0; // the loaded card set's module; below 32 none
    TCardPictures Pictures;
    int16_t BackIndex = FirstBackCell;
    int16_t ClientWidth = FirstClientWidth, ClientHeight = FirstClientHeight;
};

// The window's client area has a new size: the view records it and the table is laid out
// for it (TTable::Resize, whose result this is).
bool ResizeView(TView& view, TTable& table, int16_t clientWidth, int16_t clientHeight);
