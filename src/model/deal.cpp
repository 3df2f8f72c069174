// The deck, its shuffle and the deal of a game's piles by their DealSpec texts.
#include "model/integrity.h"
#include "model/pile.h"
#include "model/pilefields.h"
#include "model/table.h"
#include "util/text.h"

#include <algorithm>
#include <string>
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

// Deals the items of a DealSpec in order: a named card from the undealt deck, a count
// from its top as long as it lasts.
void DealSpecTo(TPile* pile, const char* text) {
    TTable* table = pile->Table;
    TDealReader reader(text);
    TDealItem item;
    while (reader.Next(item)) {
        if (item.Card != 0) {
            DealCard(pile, int16_t(table->TakeFromDeck(item.Card) * item.Sign));
            continue;
        }
        for (int32_t i = 0; i < item.Count && table->DeckLeft > 0; ++i)
            DealCard(pile, int16_t(table->DrawFromDeck() * item.Sign));
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

TDealReader::TDealReader(const char* text, TTextNotes* notes)
    : Text(text ? text : ""), P(Text), Notes(notes) {}

void TDealReader::Note(bool error, const char* from, const char* to, std::string reason) {
    if (Notes) Notes->push_back({error, size_t(from - Text), size_t(to - Text), std::move(reason)});
}

// DealSpec -> { item } end
// end      -> the end of the text | "0" where an item begins
// item     -> [ sign ] ( suit rank | [ count ] )
// sign     -> "-" (face down) | "+" | "*" (face up)
// suit     -> a suit letter of the card alphabet, upper case
// count    -> digits (none, and 0, mean one card)
// A character where an item begins that is none of these is passed over, so that every
// text ends its deal.
bool TDealReader::Next(TDealItem& item) {
    for (;;) {
        const char c = *P;
        if (c == '\0') return false;
        if (c == '0') {
            if (P[1] != '\0')
                Note(true, P, P + std::char_traits<char>::length(P),
                     "'0' where an item begins ends the deal: the rest is never read");
            return false;
        }
        if (c != '-' && c != '+' && c != '*' && SuitOfLetter(c) < 0 && !IsDigit(c)) {
            if (!WarnedPassed)
                Note(false, P, P + 1,
                     std::string("passed over: neither a sign, a suit letter (") + SuitLetters[0] +
                         ' ' + SuitLetters[1] + ' ' + SuitLetters[2] + ' ' + SuitLetters[3] +
                         ") nor a count");
            WarnedPassed = true;
            ++P;
            continue;
        }
        break;
    }
    const char* start = P;
    item = TDealItem{};
    if (*P == '-') {
        item.Sign = -1;
        ++P;
    } else if (*P == '+' || *P == '*') {
        ++P;
    }
    const int suit = SuitOfLetter(*P);
    if (suit >= 0) {
        ++P;
        // Any other rank character names the ace; a suit letter that ends the text names
        // the ace, and the text ends there.
        int rank = RankOfLetter(*P);
        if (*P == '\0') {
            Note(false, start, P, "suit letter without a rank character deals the ace");
        } else {
            if (rank < 0) Note(false, start, P + 1, "not a rank character: the ace is dealt");
            ++P;
        }
        item.Card = CardCode(suit, rank < 0 ? 0 : rank);
    } else {
        const uint16_t number = util::ReadDecimal(P);
        item.Count = number < 1 ? 1 : number;
    }
    item.Begin = size_t(start - Text);
    item.End = size_t(P - Text);
    return true;
}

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
    // The piles after this one in the list stand before it in key order.
    const std::vector<TPile*>& order = Table->KeyOrder();
    const auto end = std::find(order.begin(), order.end(), this);
    if (end == order.end()) return true;
    for (auto p = order.begin(); p <= end; ++p) {
        TPile& pile = **p;
        pile.Top = nullptr;
        pile.Count = 0;
        pile.Grabbed = pile.Dragged = nullptr;
        pile.ClickPending = false;
        pile.Turns = 0;
    }
    for (auto p = order.begin(); p <= end; ++p)
        if (!(*p)->DealSpec.empty()) DealSpecTo(*p, (*p)->DealSpec.c_str());
    return true;
}
