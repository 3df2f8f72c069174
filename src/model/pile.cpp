#include "model/pile.h"

#include "model/table.h"
#include "util/text.h"

#include <cstring>

// pile key   -> letter {non-digit} digits     (number = digits mod 256, must not be 0)
// pile value -> LayoutSpec [, DealSpec [, DropRule [, TakeRule [, MoveActions
//               [, ClickActions]]]]] [, ignored ...]
TPile* TPile::Create(TTable* table, const char* key, char* value) {
    if (key == nullptr || key[0] == '\0') return nullptr;
    const char* p = key + 1;
    while (*p != '\0' && (*p < '0' || *p > '9')) ++p;
    const uint8_t number = uint8_t(util::ReadDecimal(p) & 0xFF);
    if (number == 0) return nullptr;

    TPile* pile = new TPile(table);
    pile->Letter = key[0];
    pile->Number = number;
    if (value) {
        char* fields[6] = {};
        char* cursor = nullptr;
        char* piece = util::Tokenize(value, ',', &cursor);
        for (int i = 0; i < 6 && piece; ++i) {
            fields[i] = piece;
            piece = util::Tokenize(nullptr, ',', &cursor);
        }
        char** texts[6] = {&pile->LayoutSpec, &pile->DealSpec,    &pile->DropRule,
                           &pile->TakeRule,   &pile->MoveActions, &pile->ClickActions};
        for (int i = 0; i < 6; ++i)
            if (fields[i] && fields[i][0] != '\0') *texts[i] = CopyText(fields[i]);
    }
    if (pile->LayoutSpec == nullptr) {
        delete pile;
        return nullptr;
    }
    return pile;
}

TPile::~TPile() {
    delete Top;
    Top = nullptr;
    // A chain held by a press belongs to no pile; it goes with the pile it was taken from.
    delete Dragged;
    Dragged = nullptr;
    Grabbed = nullptr;
    // The rest of the list goes iteratively, so a long list needs no deep recursion.
    TPile* next = Next;
    Next = nullptr;
    while (next) {
        TPile* after = next->Next;
        next->Next = nullptr;
        delete next;
        next = after;
    }
    FreeText(LayoutSpec);
    FreeText(DealSpec);
    FreeText(DropRule);
    FreeText(TakeRule);
    FreeText(MoveActions);
    FreeText(ClickActions);
}

char* CopyText(const char* text) {
    if (text == nullptr) return nullptr;
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

void FreeText(char*& text) {
    delete[] text;
    text = nullptr;
}
