#include "draw/view.h"

TCardPictures& TCardPictures::operator=(TCardPictures&& other) noexcept {
    if (this == &other) return *this;
    Free();
    Strip = std::exchange(other.Strip, nullptr);
    for (int i = 0; i < 53; ++i) Faces[i] = std::exchange(other.Faces[i], nullptr);
    Blank = std::exchange(other.Blank, nullptr);
    Back = std::exchange(other.Back, nullptr);
    Drawn = std::exchange(other.Drawn, false);
    Missing = std::exchange(other.Missing, {});
    return *this;
}

void TCardPictures::Free() {
    for (HBITMAP* picture : {&Strip, &Blank, &Back}) {
        if (*picture) DeleteObject(*picture);
        *picture = nullptr;
    }
    for (HBITMAP& face : Faces) {
        if (face) DeleteObject(face);
        face = nullptr;
    }
    Drawn = false;
    Missing.reset();
}

TView::~TView() {
    Pictures.Free();
    FreeCardLibrary();
}

bool ResizeView(TView& view, TTable& table, int16_t clientWidth, int16_t clientHeight) {
    view.ClientWidth = clientWidth;
    view.ClientHeight = clientHeight;
    return table.Resize(clientWidth, clientHeight);
}

void TView::FreeCardLibrary() {
    if (CardLibrary >= HINSTANCE_ERROR) FreeLibrary(CardLibrary);
    CardLibrary = 0;
}
