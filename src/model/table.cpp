#include "model/table.h"

#include "model/position.h"

#include <algorithm>
#include <cstring>

// Order: the pile list, the undo journal.
TTable::~TTable() {
    delete Piles;
    Piles = nullptr;
    KeyOrder_.clear();
    ClearUndo();
}

TPile* TTable::FindPile(char letter, uint8_t number) const {
    if (letter == '\0') return Piles;
    for (TPile* p = Piles; p; p = p->Next)
        if (p->Letter == letter && (number == 0 || p->Number == number)) return p;
    return nullptr;
}

void TTable::AddPile(TPile* pile) {
    pile->Next = Piles;
    Piles = pile;
    KeyOrder_.push_back(pile);
}

void TTable::SetCardSize(int16_t width, int16_t height) {
    CardWidth = width;
    CardHeight = height;
    UnitX = int16_t(width * 11 / 10);
    UnitY = int16_t(height * 11 / 10);
}

TCard* TTable::NewCard(int16_t code, int16_t x, int16_t y) {
    if (code == 0 || CardsUsed >= MaxDeckSlots) return nullptr;
    TCard* card = &Cards[CardsUsed++];
    *card = TCard{};
    card->Table = this;
    card->Code = code;
    card->Place(x, y);
    return card;
}

namespace {

int16_t CardNumber(const TTable& table, const TCard* card) {
    return card ? int16_t(card - table.Cards) : int16_t(-1);
}

TCard* CardOfNumber(TTable& table, int16_t number) {
    return number >= 0 && number < table.CardsUsed ? &table.Cards[number] : nullptr;
}

// A shuffle entry's order and dice, both ways. A number of no card is left out, so that an
// undo finds the order short and leaves the pile alone.
void SaveShuffle(const TUndoRecord& record, TPosition::TRecordSaved& saved) {
    saved.Shuffle = true;
    saved.Order.assign(record.Order.begin(), record.Order.end());
    saved.Dice = record.Dice;
}

void RestoreShuffle(TTable& table, const TPosition::TRecordSaved& saved, TUndoRecord& record) {
    record.Shuffle = true;
    for (int16_t n : saved.Order)
        if (CardOfNumber(table, n)) record.Order.push_back(uint8_t(n));
    record.Dice = saved.Dice;
}

} // namespace

void TTable::SavePosition(TPosition& position, bool withJournal) const {
    position.GameName = GameName;
    position.Cards.resize(size_t(CardsUsed));
    for (int16_t i = 0; i < CardsUsed; ++i) {
        const TCard& c = Cards[i];
        position.Cards[size_t(i)] = {CardNumber(*this, c.Below),
                                     CardNumber(*this, c.Above),
                                     c.Code,
                                     c.X,
                                     c.Y,
                                     c.Width,
                                     c.Height};
    }
    position.Piles.clear();
    int16_t index = 0;
    for (TPile* p = Piles; p; p = p->Next, ++index) {
        p->Index = index;
        position.Piles.push_back({*p, CardNumber(*this, p->Top), CardNumber(*this, p->Dragged)});
    }
    position.ActionUnderWay = ActionUnderWay;
    position.PileCount = position.Piles.size();
    std::memcpy(position.Deck, Deck, sizeof Deck);
    position.DeckSize = DeckSize;
    position.DeckLeft = DeckLeft;
    position.Random = Random;
    position.Journal.resize(withJournal ? Journal.size() : 0);
    for (size_t i = 0; i < position.Journal.size(); ++i) {
        const TUndoRecord& r = Journal[i];
        TPosition::TRecordSaved& saved = position.Journal[i];
        saved = {r.Source ? r.Source->Index : int16_t(-1),
                 r.Destination ? r.Destination->Index : int16_t(-1),
                 CardNumber(*this, r.Card),
                 r.FaceSign,
                 r.GroupStart,
                 r.Turn};
        if (r.Shuffle) SaveShuffle(r, saved);
    }
    position.Undoing = Undoing;
    position.ActionDepth = ActionDepth;
    position.ActionMoves = ActionMoves;
    position.DealNumber = DealNumber;
    position.Moves = Moves;
    position.Changes = Changes;
    position.ChangesAtPress = ChangesAtPress;
    position.Assisted = Assisted;
    position.WonReported = WonReported;
}

bool TTable::RestorePosition(const TPosition& position) {
    if (position.GameName != GameName || position.Cards.size() > size_t(MaxDeckSlots)) return false;
    std::vector<TPile*>& piles = PileOrder;
    piles.clear();
    for (TPile* p = Piles; p; p = p->Next) piles.push_back(p);
    if (piles.size() != position.PileCount || piles.size() != position.Piles.size()) return false;
    auto pile = [&](int16_t n) {
        return n >= 0 && size_t(n) < piles.size() ? piles[size_t(n)] : nullptr;
    };
    CardsUsed = int16_t(position.Cards.size());
    for (int16_t i = 0; i < CardsUsed; ++i) {
        const TPosition::TCardState& c = position.Cards[size_t(i)];
        TCard& card = Cards[i];
        card.Table = this;
        card.Below = CardOfNumber(*this, c.Below);
        card.Above = CardOfNumber(*this, c.Above);
        card.Code = c.Code;
        card.X = c.X;
        card.Y = c.Y;
        card.Width = c.Width;
        card.Height = c.Height;
    }
    for (size_t i = 0; i < piles.size(); ++i) {
        const TPosition::TPileSaved& saved = position.Piles[i];
        TPile& p = *piles[i];
        static_cast<TPileState&>(p) = saved.State;
        p.Top = CardOfNumber(*this, saved.Top);
        p.Dragged = CardOfNumber(*this, saved.Dragged);
        p.Index = int16_t(i);
    }
    std::memcpy(Deck, position.Deck, sizeof Deck);
    DeckSize = position.DeckSize;
    DeckLeft = position.DeckLeft;
    Random = position.Random;
    Journal.resize(position.Journal.size());
    for (size_t i = 0; i < Journal.size(); ++i) {
        const TPosition::TRecordSaved& r = position.Journal[i];
        Journal[i] = {pile(r.Source), pile(r.Destination), CardOfNumber(*this, r.Card),
                      r.FaceSign,     r.GroupStart,        r.Turn};
        if (r.Shuffle) RestoreShuffle(*this, r, Journal[i]);
    }
    ActionUnderWay = position.ActionUnderWay;
    Undoing = position.Undoing;
    ActionDepth = position.ActionDepth;
    ActionMoves = position.ActionMoves;
    DealNumber = position.DealNumber;
    Moves = position.Moves;
    Changes = position.Changes;
    ChangesAtPress = position.ChangesAtPress;
    Assisted = position.Assisted;
    WonReported = position.WonReported;
    return true;
}
