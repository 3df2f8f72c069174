#include "model/saved.h"

#include "model/position.h"
#include "model/table.h"

#include <charconv>
#include <set>
#include <sstream>

namespace {

constexpr const char* Version = "1";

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

// The kind of each journal entry and the order and dice of each shuffle, in keys of
// their own beside "Journal" (a text without them is one of moves alone):
//   Kinds    -> { kind }, one per entry: 0 a move, 1 a stock's turn-over, 2 a shuffle
//   Shuffles -> { dice dice dice dice count { card } }, one group per shuffle entry
constexpr int32_t MoveKind = 0, TurnKind = 1, ShuffleKind = 2;

// The length of one number and its separator as Numbers writes them.
size_t NumberLength(int32_t value) {
    return std::to_string(value).size() + 1;
}

// Leaves out the oldest actions of the journal, whole, while its shuffles would not fit in
// MaxSavedValue (every other key is bounded by the journal's own bound).
void FitShuffles(std::vector<TPosition::TRecordSaved>& journal) {
    size_t length = 0, keep = journal.size();
    for (size_t i = journal.size(); i-- > 0;) {
        const TPosition::TRecordSaved& r = journal[i];
        if (r.Shuffle) {
            uint32_t words[4];
            r.Dice.Words(words);
            for (uint32_t w : words) length += NumberLength(int32_t(w));
            length += NumberLength(int32_t(r.Order.size()));
            for (int16_t c : r.Order) length += NumberLength(c);
        }
        if (length > MaxSavedValue) break;
        if (r.GroupStart) keep = i;
    }
    if (length > MaxSavedValue)
        journal.erase(journal.begin(), journal.begin() + std::ptrdiff_t(keep));
}

void SaveJournalKinds(const TPosition& position, TSavedValues& values) {
    std::vector<int32_t> kinds, shuffles;
    for (const TPosition::TRecordSaved& r : position.Journal) {
        kinds.push_back(r.Shuffle ? ShuffleKind : r.Turn ? TurnKind : MoveKind);
        if (!r.Shuffle) continue;
        uint32_t words[4];
        r.Dice.Words(words);
        for (uint32_t w : words) shuffles.push_back(int32_t(w));
        shuffles.push_back(int32_t(r.Order.size()));
        shuffles.insert(shuffles.end(), r.Order.begin(), r.Order.end());
    }
    values.emplace_back("Kinds", Numbers(kinds));
    values.emplace_back("Shuffles", Numbers(shuffles));
}

// Refuses kinds that do not match the entries one for one, and a shuffle whose dice never
// roll, whose cards are not cards of the deal or come twice, or that the text cuts short.
bool ReadJournalKinds(const std::function<std::string(const std::string& key)>& read, int16_t cards,
                      TPosition& position) {
    std::vector<int64_t> kinds, shuffles;
    if (!ReadNumbers(read("Kinds"), kinds) || !ReadNumbers(read("Shuffles"), shuffles))
        return false;
    if (kinds.empty() && shuffles.empty()) return true;
    if (kinds.size() != position.Journal.size()) return false;
    size_t at = 0;
    for (size_t i = 0; i < kinds.size(); ++i) {
        TPosition::TRecordSaved& r = position.Journal[i];
        if (kinds[i] == TurnKind) r.Turn = true;
        if (kinds[i] == MoveKind || kinds[i] == TurnKind) continue;
        if (kinds[i] != ShuffleKind || shuffles.size() - at < 5) return false;
        uint32_t words[4];
        for (int w = 0; w < 4; ++w) {
            const int64_t value = shuffles[at++];
            if (value < INT32_MIN || value > INT32_MAX) return false;
            words[w] = uint32_t(int32_t(value));
        }
        const int64_t count = shuffles[at++];
        if (!r.Dice.SetWords(words) || count < 0 || count > cards ||
            int64_t(shuffles.size() - at) < count)
            return false;
        std::set<int64_t> seen;
        for (int64_t k = 0; k < count; ++k) {
            const int64_t c = shuffles[at++];
            if (c < 0 || c >= cards || !seen.insert(c).second) return false;
            r.Order.push_back(int16_t(c));
        }
        r.Shuffle = true;
    }
    return at == shuffles.size();
}

// The turns each pile has used of its turn limit, one number per pile in the pile list's
// order (a text without them keeps the table's).
void SaveTurns(const TPosition& position, TSavedValues& values) {
    std::vector<int32_t> turns;
    for (const TPosition::TPileSaved& pile : position.Piles) turns.push_back(pile.State.Turns);
    values.emplace_back("Turns", Numbers(turns));
}

// Refuses a number per pile that is not one, or more turns than a pile's limit allows.
bool ReadTurns(const std::function<std::string(const std::string& key)>& read,
               TPosition& position) {
    std::vector<int64_t> turns;
    if (!ReadNumbers(read("Turns"), turns)) return false;
    if (turns.empty()) return true;
    if (turns.size() != position.Piles.size()) return false;
    for (size_t i = 0; i < turns.size(); ++i) {
        TPileState& pile = position.Piles[i].State;
        if (turns[i] < 0 || turns[i] > INT32_MAX ||
            (pile.TurnLimit != NoTurnLimit && turns[i] > pile.TurnLimit))
            return false;
        pile.Turns = int32_t(turns[i]);
    }
    return true;
}

} // namespace

TSavedValues SaveDeal(const TTable& table) {
    TPosition position;
    table.SavePosition(position);
    FitShuffles(position.Journal);
    TSavedValues values;
    values.emplace_back("Version", Version);
    values.emplace_back("Game", table.GameName);
    values.emplace_back("Piles", std::to_string(position.Piles.size()));
    std::vector<int32_t> codes;
    for (const TPosition::TCardState& card : position.Cards) codes.push_back(card.Code);
    values.emplace_back("Cards", Numbers(codes));
    for (size_t i = 0; i < position.Piles.size(); ++i) {
        // Bottom card first: follow Above from the bottom of the chain under Top.
        std::vector<int32_t> chain;
        for (int16_t c = position.Piles[i].Top; c >= 0; c = position.Cards[size_t(c)].Below)
            chain.insert(chain.begin(), c);
        values.emplace_back("Pile" + std::to_string(i), Numbers(chain));
    }
    std::vector<int32_t> deck(position.Deck + 1, position.Deck + MaxDeckSlots + 1);
    values.emplace_back("Deck", Numbers(deck));
    values.emplace_back("DeckSize", std::to_string(position.DeckSize));
    values.emplace_back("DeckLeft", std::to_string(position.DeckLeft));
    uint32_t words[4];
    position.Random.Words(words);
    values.emplace_back("Dice", Numbers({int32_t(words[0]), int32_t(words[1]), int32_t(words[2]),
                                         int32_t(words[3])}));
    std::vector<int32_t> journal;
    for (const TPosition::TRecordSaved& r : position.Journal) {
        journal.insert(journal.end(),
                       {r.Source, r.Destination, r.Card, r.FaceSign, r.GroupStart ? 1 : 0});
    }
    values.emplace_back("Journal", Numbers(journal));
    SaveJournalKinds(position, values);
    SaveTurns(position, values);
    values.emplace_back("Deal", std::to_string(position.DealNumber));
    values.emplace_back("Moves", std::to_string(position.Moves));
    values.emplace_back("Assisted", position.Assisted ? "1" : "0");
    values.emplace_back("Won", position.WonReported ? "1" : "0");
    return values;
}

bool LoadDeal(TTable& table, const std::function<std::string(const std::string& key)>& read) {
    if (read("Version") != Version || read("Game") != table.GameName || !table.Piles) return false;
    TPosition position;
    table.SavePosition(position, false);
    int64_t number = 0;
    if (!ReadNumber(read("Piles"), 0, INT16_MAX, number) || size_t(number) != position.Piles.size())
        return false;

    std::vector<int64_t> values;
    if (!ReadNumbers(read("Cards"), values) || values.size() > size_t(MaxDeckSlots)) return false;
    const int16_t cards = int16_t(values.size());
    position.Cards.assign(size_t(cards), TPosition::TCardState{});
    for (int16_t i = 0; i < cards; ++i) {
        const int64_t code = values[size_t(i)];
        if (code == 0 || code < -52 || code > 52) return false;
        position.Cards[size_t(i)].Code = int16_t(code);
    }
    // Every pile's chain, each card on one pile at most.
    std::set<int64_t> placed;
    for (size_t i = 0; i < position.Piles.size(); ++i) {
        if (!ReadNumbers(read("Pile" + std::to_string(i)), values)) return false;
        TPosition::TPileSaved& pile = position.Piles[i];
        if (values.size() > size_t(pile.State.MaxCards < 0 ? 0 : pile.State.MaxCards)) return false;
        int16_t below = -1;
        for (int64_t c : values) {
            if (c < 0 || c >= cards || !placed.insert(c).second) return false;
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
        pile.Grabbed = pile.Dragged = -1;
        pile.State.Count = int16_t(values.size());
        pile.State.ClickPending = false;
    }
    if (!ReadNumbers(read("Deck"), values) || values.size() != size_t(MaxDeckSlots)) return false;
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] < 1 || values[i] > 52) return false;
        position.Deck[i + 1] = uint8_t(values[i]);
    }
    if (!ReadNumber(read("DeckSize"), 0, MaxDeckSlots, number) || number != position.DeckSize)
        return false;
    if (!ReadNumber(read("DeckLeft"), 0, position.DeckSize, number)) return false;
    position.DeckLeft = int16_t(number);
    if (!ReadNumbers(read("Dice"), values) || values.size() != 4) return false;
    uint32_t words[4];
    for (int i = 0; i < 4; ++i) {
        if (values[size_t(i)] < INT32_MIN || values[size_t(i)] > INT32_MAX) return false;
        words[i] = uint32_t(int32_t(values[size_t(i)]));
    }
    if (!position.Random.SetWords(words)) return false;
    if (!ReadNumbers(read("Journal"), values) || values.size() % 5 != 0 ||
        values.size() / 5 > MaxJournalEntries)
        return false;
    const int64_t piles = int64_t(position.Piles.size());
    position.Journal.clear();
    for (size_t i = 0; i < values.size(); i += 5) {
        const int64_t source = values[i], destination = values[i + 1], card = values[i + 2];
        const int64_t face = values[i + 3], group = values[i + 4];
        if (source < -1 || source >= piles || destination < -1 || destination >= piles ||
            card < -1 || card >= cards || face < -1 || face > 1 || (group != 0 && group != 1))
            return false;
        position.Journal.push_back(
            {int16_t(source), int16_t(destination), int16_t(card), int16_t(face), group == 1});
    }
    if (!ReadJournalKinds(read, cards, position) || !ReadTurns(read, position)) return false;
    if (!ReadNumber(read("Deal"), 0, INT32_MAX, number)) return false;
    position.DealNumber = int32_t(number);
    if (!ReadNumber(read("Moves"), 0, INT32_MAX, number)) return false;
    position.Moves = int32_t(number);
    const std::string assisted = read("Assisted"), won = read("Won");
    if ((assisted != "0" && assisted != "1") || (won != "0" && won != "1")) return false;
    position.Assisted = assisted == "1";
    position.WonReported = won == "1";
    position.DragPile = -1;
    position.Undoing = false;
    position.ActionDepth = 0;
    position.ActionMoves = 0;
    if (!table.RestorePosition(position)) return false;
    table.RedoSteps.clear();
    table.Piles->Arrange(true);
    return true;
}
