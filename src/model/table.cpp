#include "model/table.h"

TTable::TTable() = default;

// Order: the game name, the pictures, the pile list, the undo journal, the card set.
TTable::~TTable() {
    FreeText(GameName);
    if (Strip) DeleteObject(Strip);
    Strip = nullptr;
    for (int i = 1; i <= 52; ++i) {
        if (Faces[i]) DeleteObject(Faces[i]);
        Faces[i] = nullptr;
    }
    if (BlankPicture) DeleteObject(BlankPicture);
    BlankPicture = nullptr;
    if (BackPicture) DeleteObject(BackPicture);
    BackPicture = nullptr;
    delete Piles;
    Piles = nullptr;
    DragPile = nullptr;
    while (PopUndo()) {
    }
    if (CardLibrary >= HINSTANCE_ERROR) FreeLibrary(CardLibrary);
    CardLibrary = 0;
}

TPile* TTable::FindPile(char letter, uint8_t number) {
    if (letter == '\0') return Piles;
    for (TPile* p = Piles; p; p = p->Next)
        if (p->Letter == letter && (number == 0 || p->Number == number)) return p;
    return nullptr;
}
