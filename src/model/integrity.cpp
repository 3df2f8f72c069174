#include "model/integrity.h"

#include "model/journal.h"
#include "model/notation.h"
#include "model/table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

class TChecker {
  public:
    explicit TChecker(const TTable& table) : Table(table) {
        for (const TPile* p = table.Piles; p && Piles.size() <= MaxPileWalk; p = p->Next)
            Piles.push_back(p);
        Sorted = Piles;
        std::sort(Sorted.begin(), Sorted.end(), std::less<const TPile*>());
    }

    std::vector<std::string> Faults;

    void Fault(const std::string& text) {
        if (Faults.size() < MaxIntegrityFaults) Faults.push_back(text);
    }

    // A card of the store in play (Cards[0 .. CardsUsed - 1]); its number, or -1.
    int Number(const TCard* card) const {
        const std::less<const TCard*> before;
        const TCard* first = Table.Cards;
        const int used = Table.CardsUsed < 0 ? 0 : std::min<int>(Table.CardsUsed, MaxDeckSlots);
        if (!card || before(card, first) || !before(card, first + used)) return -1;
        return int(card - first);
    }

    bool IsPile(const TPile* pile) const {
        return pile &&
               std::binary_search(Sorted.begin(), Sorted.end(), pile, std::less<const TPile*>());
    }

    void Chains();
    void HeldChain();
    void Store();
    void Deck();
    void Turns(size_t journalFrom);
    void Journal(size_t journalFrom);

  private:
    // A pile list longer than this is taken to run in a circle.
    static constexpr size_t MaxPileWalk = 1u << 16;

    // Walks a chain from its topmost card down, noting each card as seen; the number of
    // cards walked. Stops at a card outside the store or one seen before (on another
    // pile, or a chain that runs in a circle).
    int Walk(const TCard* top, const std::string& where);

    const TTable& Table;
    std::vector<const TPile*> Piles, Sorted;
    bool Seen[MaxDeckSlots] = {};
};

int TChecker::Walk(const TCard* top, const std::string& where) {
    if (top && Number(top) >= 0 && top->Above) Fault(where + ": a card lies above its top card");
    int count = 0;
    for (const TCard* c = top; c; c = c->Below) {
        const int n = Number(c);
        if (n < 0) {
            Fault(where + ": a card that is not in the card store");
            break;
        }
        if (Seen[n]) {
            Fault(where + ": card " + std::to_string(n) + " (" + CardText(c->Code) +
                  ") lies on another pile too, or the chain runs in a circle");
            break;
        }
        Seen[n] = true;
        ++count;
        if (c->Table != &Table)
            Fault(where + ": card " + std::to_string(n) + " is another table's");
        const int code = c->Code < 0 ? -c->Code : c->Code;
        if (code < 1 || code > CardsPerDeck)
            Fault(where + ": card " + std::to_string(n) + " has no card's code (" +
                  std::to_string(c->Code) + ")");
        if (c->Below && Number(c->Below) >= 0 && c->Below->Above != c)
            Fault(where + ": card " + std::to_string(n) + " is not above the card below it");
    }
    return count;
}

void TChecker::Chains() {
    if (Piles.size() > MaxPileWalk) Fault("the pile list runs in a circle");
    for (const TPile* p : Piles) {
        const std::string name = "pile " + PileName(*p);
        if (p->Table != &Table) Fault(name + " is another table's");
        const int count = Walk(p->Top, name);
        if (count != p->Count)
            Fault(name + ": Count is " + std::to_string(p->Count) + " but it holds " +
                  std::to_string(count) + " cards");
        const int capacity = p->MaxCards < 0 ? 0 : p->MaxCards;
        if (count > capacity)
            Fault(name + ": it holds " + std::to_string(count) + " cards, more than its " +
                  std::to_string(capacity));
    }
}

void TChecker::HeldChain() {
    // A chain is held only by the press of a player action under way, and by one pile.
    const TPile* held = nullptr;
    for (const TPile* p : Piles) {
        if (!p->Dragged) continue;
        if (!Table.ActionUnderWay)
            Fault("pile " + PileName(*p) + " holds a chain but no press is on it");
        else if (held)
            Fault("pile " + PileName(*p) + " holds a chain as well as " + PileName(*held));
        if (!held) held = p;
    }
    if (held) Walk(held->Dragged, "the chain held from " + PileName(*held));
}

void TChecker::Store() {
    if (Table.CardsUsed < 0 || Table.CardsUsed > MaxDeckSlots) {
        Fault("the card store holds " + std::to_string(Table.CardsUsed) + " cards");
        return;
    }
    for (int n = 0; n < Table.CardsUsed; ++n)
        if (!Seen[n])
            Fault("card " + std::to_string(n) + " (" + CardText(Table.Cards[n].Code) +
                  ") lies on no pile");
}

void TChecker::Deck() {
    const TTable& t = Table;
    if (t.DeckSize < 0 || t.DeckSize > MaxDeckSlots || t.DeckLeft < 0 || t.DeckLeft > t.DeckSize) {
        Fault("the deck has " + std::to_string(t.DeckSize) + " slots, " +
              std::to_string(t.DeckLeft) + " of them undealt");
        return;
    }
    bool filled = false;
    for (int i = 1; i <= MaxDeckSlots && !filled; ++i) filled = t.Deck[i] != 0;
    if (!filled) return;
    int inDeck[CardsPerDeck + 1] = {}, packs[CardsPerDeck + 1] = {}, dealt[CardsPerDeck + 1] = {};
    for (int i = 1; i <= MaxDeckSlots; ++i) {
        if (t.Deck[i] < 1 || t.Deck[i] > CardsPerDeck) {
            Fault("deck slot " + std::to_string(i) + " holds no card (" +
                  std::to_string(t.Deck[i]) + ")");
            return;
        }
        if (i > t.DeckSize) continue;
        ++inDeck[t.Deck[i]];
        ++packs[(i - 1) % CardsPerDeck + 1];
        if (i > t.DeckLeft) ++dealt[t.Deck[i]];
    }
    for (int code = 1; code <= CardsPerDeck; ++code)
        if (inDeck[code] != packs[code])
            Fault("the deck is no deck: it holds " + CardText(int16_t(code)) + " " +
                  std::to_string(inDeck[code]) + " times, its packs " +
                  std::to_string(packs[code]));
    int onTable[CardsPerDeck + 1] = {};
    for (int n = 0; n < t.CardsUsed; ++n) {
        const int code = t.Cards[n].Code < 0 ? -t.Cards[n].Code : t.Cards[n].Code;
        if (code >= 1 && code <= CardsPerDeck) ++onTable[code];
    }
    for (int code = 1; code <= CardsPerDeck; ++code)
        if (onTable[code] > dealt[code])
            Fault("the table holds " + CardText(int16_t(code)) + " " +
                  std::to_string(onTable[code]) + " times, the deck dealt it " +
                  std::to_string(dealt[code]));
}

void TChecker::Turns(size_t journalFrom) {
    for (const TPile* p : Piles) {
        if (p->Turns < 0 || (p->TurnLimit != NoTurnLimit && p->Turns > p->TurnLimit))
            Fault("pile " + PileName(*p) + " has been turned over " + std::to_string(p->Turns) +
                  " times, its limit " + std::to_string(p->TurnLimit));
    }
    if (Table.Moves < 0) Fault("the deal has " + std::to_string(Table.Moves) + " moves");
    if (journalFrom > 0) return;
    // Each turn-over the journal holds is given back by an undo; the pile must have made it.
    for (size_t i = 0; i < Piles.size(); ++i) {
        int32_t given = 0;
        for (const TUndoRecord& r : Table.Journal) given += r.Turn && r.Source == Piles[i];
        if (given > Piles[i]->Turns)
            Fault("the journal gives back " + std::to_string(given) + " turn-overs of pile " +
                  PileName(*Piles[i]) + ", which has made " + std::to_string(Piles[i]->Turns));
    }
}

void TChecker::Journal(size_t journalFrom) {
    const std::vector<TUndoRecord>& journal = Table.Journal;
    for (size_t i = journalFrom; i < journal.size(); ++i) {
        const TUndoRecord& r = journal[i];
        const std::string name = "journal entry " + std::to_string(i);
        const bool newest = i + 1 == journal.size();
        if (!r.Destination) {
            // A take whose chain has not landed yet, or a player action that has made no
            // move so far.
            if (!newest) Fault(name + " is incomplete but not the newest");
            if (r.Source && !IsPile(r.Source)) Fault(name + " names a pile not on the table");
            if (r.Card && Number(r.Card) < 0) Fault(name + " names a card not in the store");
            if (r.Turn) Fault(name + " is a turn-over without its pile");
            if (r.Shuffle) Fault(name + " is a shuffle without its pile");
        } else if (r.Shuffle) {
            if (r.Source != r.Destination || !IsPile(r.Source) || r.Card || r.FaceSign != 0)
                Fault(name + " is no shuffle of one pile of the table");
            for (uint8_t card : r.Order)
                if (card >= Table.CardsUsed) Fault(name + " names a card not in the store");
        } else if (r.Turn) {
            if (r.Source != r.Destination || !IsPile(r.Source) || r.Card || r.FaceSign != 0)
                Fault(name + " is no turn-over of one pile of the table");
        } else {
            if (!IsPile(r.Source) || !IsPile(r.Destination))
                Fault(name + " names a pile not on the table");
            if (Number(r.Card) < 0) Fault(name + " names no card of the store");
            if (r.FaceSign != 1 && r.FaceSign != -1)
                Fault(name + " has no face (" + std::to_string(r.FaceSign) + ")");
        }
    }
}

} // namespace

std::vector<std::string> CheckIntegrity(const TTable& table, size_t journalFrom) {
    TChecker check(table);
    check.Chains();
    check.HeldChain();
    check.Store();
    check.Deck();
    check.Turns(journalFrom);
    check.Journal(journalFrom);
    return std::move(check.Faults);
}

#ifdef DAVAV_INTEGRITY_ASSERTS
void AssertIntegrity(const TTable& table, const char* file, int line) {
    // The newest player action's entries: from the newest group start on.
    size_t from = table.Journal.size();
    while (from > 0 && !table.Journal[from - 1].GroupStart) --from;
    if (from > 0) --from;
    const std::vector<std::string> faults = CheckIntegrity(table, from);
    if (faults.empty()) return;
    std::fprintf(stderr, "%s:%d: the table breaks its integrity (game %s):\n", file, line,
                 table.GameName.c_str());
    for (const std::string& fault : faults) std::fprintf(stderr, "  %s\n", fault.c_str());
    std::abort();
}
#endif
