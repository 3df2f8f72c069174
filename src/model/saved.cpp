#include "model/saved.h"

#include "model/integrity.h"
#include "model/position.h"
#include "model/table.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

namespace {

// Version 2 added the stocks' turn-overs and each journal entry's kind.
constexpr const char* Version = "2";
constexpr size_t EntryNumbers = 6; // source, destination, card, face, group start, kind
// An entry's kind: a move, a stock's turn-over, or a shuffle, whose order and dice are
// written in the key Shuffles, a group for each shuffle entry in the journal's order:
//   Shuffles -> { dice dice dice dice count { card } }   (the cards top first)
constexpr int32_t MoveKind = 0, TurnKind = 1, ShuffleKind = 2;

std::string Numbers(const std::vector<int32_t>& values, char separator = ' ') {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) text += separator;
        text += std::to_string(values[i]);
    }
    return text;
}

// numbers -> [ integer { " " integer } ]; false for anything else.
bool ReadNumbers(const std::string& text, std::vector<int64_t>& out) {
    out.clear();
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        int64_t value = 0;
        auto [next, error] = std::from_chars(p, end, value);
        if (error != std::errc()) return false;
        out.push_back(value);
        p = next;
        if (p < end) {
            if (*p != ' ') return false;
            ++p;
            if (p == end) return false;
        }
    }
    return true;
}

bool ReadNumber(const std::string& text, int64_t lo, int64_t hi, int64_t& out) {
    std::vector<int64_t> values;
    if (!ReadNumbers(text, values) || values.size() != 1) return false;
    out = values[0];
    return out >= lo && out <= hi;
}

// The first journal entry that SaveDeal writes: past MaxJournalEntries the oldest actions
// go whole, up to the first group start that leaves no more than the bound, as the table
// itself drops them when its next action begins (TTable::BeginUndoGroup). An action of
// more entries than the bound leaves none.
size_t FirstKept(const std::vector<TPosition::TRecordSaved>& journal) {
    if (journal.size() <= MaxJournalEntries) return 0;
    size_t cut = journal.size() - MaxJournalEntries;
    while (cut < journal.size() && !journal[cut].GroupStart) ++cut;
    return cut;
}

// Reads the shuffle group of Shuffles at `at` into a journal entry, and moves `at` past it.
// False for a group cut short, dice that never roll, or cards that are not cards of the
// deal or come twice.
bool ReadShuffle(const std::vector<int64_t>& shuffles, size_t& at, int16_t cards,
                 TPosition::TRecordSaved& entry) {
    if (shuffles.size() - at < 5) return false;
    uint32_t words[4];
    for (uint32_t& w : words) {
        const int64_t value = shuffles[at++];
        if (value < INT32_MIN || value > INT32_MAX) return false;
        w = uint32_t(int32_t(value));
    }
    const int64_t count = shuffles[at++];
    if (!entry.Dice.SetWords(words) || count < 0 || count > cards ||
        int64_t(shuffles.size() - at) < count)
        return false;
    std::set<int64_t> seen;
    for (int64_t k = 0; k < count; ++k) {
        const int64_t c = shuffles[at++];
        if (c < 0 || c >= cards || !seen.insert(c).second) return false;
        entry.Order.push_back(int16_t(c));
    }
    entry.Shuffle = true;
    return true;
}

// The length of one number and its separator as Numbers writes them.
size_t NumberLength(int32_t value) {
    return std::to_string(value).size() + 1;
}

// The first journal entry from which the shuffles' text fits in MaxSavedValue (every other
// key is bounded by the journal's bound): past it the oldest actions go whole, as above.
size_t FirstFitting(const std::vector<TPosition::TRecordSaved>& journal) {
    size_t length = 0, first = journal.size();
    for (size_t i = journal.size(); i-- > 0;) {
        const TPosition::TRecordSaved& r = journal[i];
        if (r.Shuffle) {
            uint32_t words[4];
            r.Dice.Words(words);
            for (uint32_t w : words) length += NumberLength(int32_t(w));
            length += NumberLength(int32_t(r.Order.size()));
            for (int16_t c : r.Order) length += NumberLength(c);
        }
        if (length > MaxSavedValue) return first;
        if (r.GroupStart) first = i;
    }
    return 0;
}

} // namespace

TSavedValues SaveDeal(const TTable& table) {
    TPosition position;
    table.SavePosition(position);
    TSavedValues values;
    values.emplace_back("Version", Version);
    values.emplace_back("Game", table.GameName);
    values.emplace_back("Piles", std::to_string(position.Piles.size()));
    std::vector<int32_t> codes;
    for (const TPosition::TCardState& card : position.Cards) codes.push_back(card.Code);
    values.emplace_back("Cards", Numbers(codes));
    std::vector<int32_t> turns;
    for (size_t i = 0; i < position.Piles.size(); ++i) {
        // Bottom card first: follow Above from the bottom of the chain under Top.
        std::vector<int32_t> chain;
        for (int16_t c = position.Piles[i].Top; c >= 0; c = position.Cards[size_t(c)].Below)
            chain.insert(chain.begin(), c);
        values.emplace_back("Pile" + std::to_string(i), Numbers(chain));
        turns.push_back(position.Piles[i].State.Turns);
    }
    values.emplace_back("Turns", Numbers(turns));
    std::vector<int32_t> deck(position.Deck + 1, position.Deck + MaxDeckSlots + 1);
    values.emplace_back("Deck", Numbers(deck));
    values.emplace_back("DeckSize", std::to_string(position.DeckSize));
    values.emplace_back("DeckLeft", std::to_string(position.DeckLeft));
    uint32_t words[4];
    position.Random.Words(words);
    values.emplace_back("Dice", Numbers({int32_t(words[0]), int32_t(words[1]), int32_t(words[2]),
                                         int32_t(words[3])}));
    std::vector<int32_t> journal, shuffles;
    const size_t first = std::max(FirstKept(position.Journal), FirstFitting(position.Journal));
    for (size_t i = first; i < position.Journal.size(); ++i) {
        const TPosition::TRecordSaved& r = position.Journal[i];
        const int32_t kind = r.Shuffle ? ShuffleKind : r.Turn ? TurnKind : MoveKind;
        journal.insert(journal.end(),
                       {r.Source, r.Destination, r.Card, r.FaceSign, r.GroupStart ? 1 : 0, kind});
        if (!r.Shuffle) continue;
        uint32_t dice[4];
        r.Dice.Words(dice);
        for (uint32_t w : dice) shuffles.push_back(int32_t(w));
        shuffles.push_back(int32_t(r.Order.size()));
        shuffles.insert(shuffles.end(), r.Order.begin(), r.Order.end());
    }
    values.emplace_back("Journal", Numbers(journal));
    values.emplace_back("Shuffles", Numbers(shuffles));
    values.emplace_back("Deal", std::to_string(position.DealNumber));
    values.emplace_back("Moves", std::to_string(position.Moves));
    values.emplace_back("Assisted", position.Assisted ? "1" : "0");
    values.emplace_back("Won", position.WonReported ? "1" : "0");
    return values;
}

bool LoadDeal(TTable& table, const std::function<std::string(const std::string& key)>& read,
              std::string* refusal) {
    auto refuse = [&](const std::string& why) {
        if (refusal) *refusal = why;
        return false;
    };
    auto damaged = [&](const std::string& key) { return refuse("its " + key + " is damaged"); };
    const std::string version = read("Version");
    if (version != Version)
        return refuse(version.empty() ? "it has no version"
                                      : "it was written by another version (" + version + ")");
    if (read("Game") != table.GameName) return refuse("it is a deal of another game");
    if (!table.Piles) return refuse("no game is on the table");
    TPosition position;
    table.SavePosition(position, false);
    int64_t number = 0;
    if (!ReadNumber(read("Piles"), 0, INT16_MAX, number) || size_t(number) != position.Piles.size())
        return refuse("it has another number of piles than the game");

    std::vector<int64_t> values;
    if (!ReadNumbers(read("Cards"), values) || values.size() > size_t(MaxDeckSlots))
        return damaged("Cards");
    const int16_t cards = int16_t(values.size());
    position.Cards.assign(size_t(cards), TPosition::TCardState{});
    for (int16_t i = 0; i < cards; ++i) {
        const int64_t code = values[size_t(i)];
        if (code == 0 || code < -CardsPerDeck || code > CardsPerDeck) return damaged("Cards");
        position.Cards[size_t(i)].Code = int16_t(code);
    }
    // Every pile's chain, each card on one pile at most.
    std::set<int64_t> placed;
    for (size_t i = 0; i < position.Piles.size(); ++i) {
        const std::string key = "Pile" + std::to_string(i);
        if (!ReadNumbers(read(key), values)) return damaged(key);
        TPosition::TPileSaved& pile = position.Piles[i];
        if (values.size() > size_t(pile.State.MaxCards < 0 ? 0 : pile.State.MaxCards))
            return refuse("its " + key + " holds more cards than the pile may");
        int16_t below = -1;
        for (int64_t c : values) {
            if (c < 0 || c >= cards) return damaged(key);
            if (!placed.insert(c).second) return refuse("a card of it lies on two piles");
            TPosition::TCardState& state = position.Cards[size_t(c)];
            state.Below = below;
            state.Above = -1;
            // Laid out afresh below; until then every card lies on its pile's place.
            state.X = pile.State.X;
            state.Y = pile.State.Y;
            state.Width = table.CardWidth;
            state.Height = table.CardHeight;
            if (below >= 0) position.Cards[size_t(below)].Above = int16_t(c);
            below = int16_t(c);
        }
        pile.Top = below;
        pile.Dragged = -1;
        pile.State.Count = int16_t(values.size());
    }
    if (!ReadNumbers(read("Turns"), values) || values.size() != position.Piles.size())
        return damaged("Turns");
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] < 0 || values[i] > INT32_MAX) return damaged("Turns");
        position.Piles[i].State.Turns = int32_t(values[i]);
    }
    if (!ReadNumbers(read("Deck"), values) || values.size() != size_t(MaxDeckSlots))
        return damaged("Deck");
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] < 1 || values[i] > CardsPerDeck) return damaged("Deck");
        position.Deck[i + 1] = uint8_t(values[i]);
    }
    if (!ReadNumber(read("DeckSize"), 0, MaxDeckSlots, number) || number != position.DeckSize)
        return refuse("its deck is not the game's");
    if (!ReadNumber(read("DeckLeft"), 0, position.DeckSize, number)) return damaged("DeckLeft");
    position.DeckLeft = int16_t(number);
    if (!ReadNumbers(read("Dice"), values) || values.size() != 4) return damaged("Dice");
    uint32_t words[4];
    for (int i = 0; i < 4; ++i) {
        if (values[size_t(i)] < INT32_MIN || values[size_t(i)] > INT32_MAX) return damaged("Dice");
        words[i] = uint32_t(int32_t(values[size_t(i)]));
    }
    if (!position.Random.SetWords(words)) return damaged("Dice");
    // The same bound as SaveDeal's: what it writes is read back, nothing longer.
    if (!ReadNumbers(read("Journal"), values) || values.size() % EntryNumbers != 0 ||
        values.size() / EntryNumbers > MaxJournalEntries)
        return damaged("Journal");
    const int64_t piles = int64_t(position.Piles.size());
    std::vector<int64_t> shuffles;
    if (!ReadNumbers(read("Shuffles"), shuffles)) return damaged("Shuffles");
    size_t at = 0; // the next number of Shuffles
    position.Journal.clear();
    for (size_t i = 0; i < values.size(); i += EntryNumbers) {
        const int64_t source = values[i], destination = values[i + 1], card = values[i + 2];
        const int64_t face = values[i + 3], group = values[i + 4], kind = values[i + 5];
        if (source < -1 || source >= piles || destination < -1 || destination >= piles ||
            card < -1 || card >= cards || face < -1 || face > 1 || (group != 0 && group != 1) ||
            kind < MoveKind || kind > ShuffleKind)
            return damaged("Journal");
        position.Journal.push_back({int16_t(source), int16_t(destination), int16_t(card),
                                    int16_t(face), group == 1, kind == TurnKind});
        if (kind == ShuffleKind && !ReadShuffle(shuffles, at, cards, position.Journal.back()))
            return damaged("Shuffles");
    }
    if (at != shuffles.size()) return damaged("Shuffles");
    if (!ReadNumber(read("Deal"), 0, INT32_MAX, number)) return damaged("Deal");
    position.DealNumber = int32_t(number);
    if (!ReadNumber(read("Moves"), 0, INT32_MAX, number)) return damaged("Moves");
    position.Moves = int32_t(number);
    const std::string assisted = read("Assisted"), won = read("Won");
    if (assisted != "0" && assisted != "1") return damaged("Assisted");
    if (won != "0" && won != "1") return damaged("Won");
    position.Assisted = assisted == "1";
    position.WonReported = won == "1";
    position.ActionUnderWay = false;
    position.Undoing = false;
    position.ActionDepth = 0;
    position.ActionMoves = 0;
    position.Changes = position.ChangesAtPress = 0;

    // Only a table that keeps every promise of the model is resumed; else the table goes
    // back to what it was.
    TPosition before;
    table.SavePosition(before);
    if (!table.RestorePosition(position)) return refuse("it is a deal of another game");
    const std::vector<std::string> faults = CheckIntegrity(table);
    if (!faults.empty()) {
        table.RestorePosition(before);
        return refuse("the table it holds cannot be: " + faults.front());
    }
    table.RedoSteps.clear();
    table.Piles->Arrange(true);
    return true;
}
