// The view of a table: what a window shows it with. The card set's pictures and module and
// the back chosen are the view's; the table holds only the game.
#pragma once
#include "model/cells.h"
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
// them) and the picture cell of the back shown on face-down cards. The pictures go first,
// then the module.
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
};
