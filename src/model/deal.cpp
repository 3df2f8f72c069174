// The deck, its shuffle and the deal of a game's piles by their DealSpec texts.
#include "model/integrity.h"
#include "model/pile.h"
#include "model/table.h"
#include "util/text.h"

#include <vector>

namespace {

int16_t DeckSlotsInPlay(int16_t deckSize) {
    if (deckSize < 0) return 0;
    return deckSize > MaxDeckSlots ? MaxDeckSlots : deckSize;
}

// A deal of one card: it goes on top of the pile unless the pile is full, in which case
// it has left the deck all the same and is lost to this deal (its card goes back to the
// store, so that every card of the store lies on a pile).
void DealCard(TPile* pile, int16_t code) {
    if (code == 0) return;
    TCard* card = pile->Table->NewCard(code, 0, 0);
    if (card && !pile->Attach(card)) --pile->Table->CardsUsed;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// DealSpec -> { item } end
// end      -> the end of the text | "0" where an item begins
// item     -> [ sign ] ( suit rank | [ count ] )
// sign     -> "-" (face down) | "+" | "*" (face up)
// suit     -> "H" | "C" | "D" | "S"
// count    -> digits (none, and 0, mean one card)
// A character where an item begins that is none of these is passed over, so that every
// text ends its deal.
void DealSpecTo(TPile* pile, const char* text) {
    TTable* table = pile->Table;
    const char* p = text;
    for (;;) {
        const char c = *p;
        if (c == '\0' || c == '0') return;
        if (c != '-' && c != '+' && c != '*' && SuitOfLetter(c) < 0 && !IsDigit(c)) {
            ++p;
            continue;
        }
        int16_t sign = 1;
        if (c == '-') {
            sign = -1;
            ++p;
        } else if (c == '+' || c == '*') {
            ++p;
        }
        const int suit = SuitOfLetter(*p);
        if (suit >= 0) {
            ++p;
            // Any other rank character names the ace; a suit letter that ends the text
            // names the ace, and the text ends there.
            const int rank = RankOfLetter(*p) < 0 ? 0 : RankOfLetter(*p);
            if (*p != '\0') ++p;
            DealCard(pile, int16_t(table->TakeFromDeck(CardCode(suit, rank)) * sign));
            continue;
        }
        const uint16_t number = util::ReadDecimal(p);
        const int32_t n = number < 1 ? 1 : number;
        for (int32_t i = 0; i < n && table->DeckLeft > 0; ++i)
            DealCard(pile, int16_t(table->DrawFromDeck() * sign));
    }
}

} // namespace

// Refills the deck with its four packs in order and shuffles the slots in play: every
// slot is exchanged with one drawn from the whole range. Always true.
bool TTable::ShuffleDeck() {
    for (int i = 1; i <= MaxDeckSlots; ++i) Deck[i] = uint8_t((i - 1) % 52 + 1);
    const int16_t size = DeckSlotsInPlay(DeckSize);
    for (int i = 1; i <= size; ++i) {
        const int j = Random.Below(size) + 1;
        const uint8_t held = Deck[i];
        Deck[i] = Deck[j];
        Deck[j] = held;
    }
    DeckLeft = size;
    DealNumber = 0;
    return true;
}

bool TTable::ShuffleDeal(int32_t n) {
    Random.Seed(uint64_t(uint32_t(n)));
    ShuffleDeck();
    DealNumber = n;
    return true;
}

// The card in slot DeckLeft, the top of the undealt deck; 0 when the deck is used up.
int16_t TTable::DrawFromDeck() {
    if (DeckLeft <= 0) return 0;
    if (DeckLeft > MaxDeckSlots) DeckLeft = MaxDeckSlots;
    return Deck[DeckLeft--];
}

// Takes the named card (1..52) out of the undealt deck: the lowest slot holding it gets
// the card from the top of the undealt deck. The code, or 0 when no such card is left.
int16_t TTable::TakeFromDeck(int16_t code) {
    if (DeckLeft > MaxDeckSlots) DeckLeft = MaxDeckSlots;
    for (int i = 1; i <= DeckLeft; ++i) {
        if (Deck[i] != code) continue;
        Deck[i] = Deck[DeckLeft];
        Deck[DeckLeft] = uint8_t(code);
        --DeckLeft;
        return code;
    }
    return 0;
}

// Deals the deck as it stands, from its top, to every pile: the journal is emptied
// first (nothing before a deal can be undone), then every pile is dealt and arranged. A
// press in progress is dropped with the cards it holds, which go back to the store.
bool TTable::DealGame() {
    ClearUndo();
    DragPile = nullptr;
    CardsUsed = 0;
    Moves = 0;
    Assisted = false;
    WonReported = false;
    DeckLeft = DeckSlotsInPlay(DeckSize);
    if (Piles) {
        Piles->DealPile();
        Piles->Arrange(true);
    }
    DAVAV_ASSERT_INTEGRITY(*this);
    return true;
}

// Clears this pile and every pile after it in the list, then deals them by their DealSpec
// texts in the order of their keys in the game section (the list's end first). A new deal
// gives every stock all its turns again. Always true.
bool TPile::DealPile() {
    std::vector<TPile*> piles;
    for (TPile* p = this; p; p = p->Next) {
        p->Top = nullptr;
        p->Count = 0;
        p->Grabbed = p->Dragged = nullptr;
        p->ClickPending = false;
        p->Turns = 0;
        piles.push_back(p);
    }
    for (auto it = piles.rbegin(); it != piles.rend(); ++it)
        if (!(*it)->DealSpec.empty()) DealSpecTo(*it, (*it)->DealSpec.c_str());
    return true;
}
