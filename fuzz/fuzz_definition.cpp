// Feeds arbitrary game sections to the whole engine: pile keys and values (and so every
// LayoutSpec, DealSpec, rule and action text), the deal, the layout, presses, drags,
// clicks, pointer keys, undo, the empty-pile marker and what a won game is. The input holds
// one "key=value" per line; "DECKS" sets the deck size and "WIN" the winning rule as a
// game section does. Every key and every value is copied into a buffer of exactly its
// length plus the terminating zero, so that any read past its end is caught; each input
// must also end in bounded time, and the table must pass the model's integrity check
// after every step.
#include "integrity_check.h"
#include "model/card.h"
#include "model/pile.h"
#include "model/table.h"
#include "platform/keys.h"
#include "play/keyboard.h"
#include "play/move.h"
#include "play/pointer.h"
#include "play/undo.h"
#include "rules/marker.h"
#include "rules/registry.h"
#include "rules/win.h"
#include "util/random.h"
#include "util/text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// More pile keys than this add nothing a fuzzer needs and only slow each input down.
constexpr int MaxKeys = 24;
// The moves the automatic actions of one player action may make here. The engine's own
// bound (MaxActionMoves) is still what stops them: each action starts with its count this
// close to the bound, as if it had made all but these moves already. Actions that push
// cards round without end then stop after this many moves instead of the bound's 20,000;
// inputs that did so took almost all of the fuzzing time.
constexpr int32_t MovesPerAction = 500;

std::unique_ptr<char[]> ExactCopy(const char* text, size_t size) {
    std::unique_ptr<char[]> copy(new char[size + 1]);
    std::memcpy(copy.get(), text, size);
    copy[size] = '\0';
    return copy;
}

// The middle of a pile's top card, or of its base when it is empty.
POINT PilePoint(const TPile& pile) {
    const TCard* c = pile.Top;
    if (c) return {int16_t(c->X + c->Width / 2), int16_t(c->Y + c->Height / 2)};
    return {int16_t(pile.X + pile.Width / 2), int16_t(pile.Y + pile.Height / 2)};
}

// Leaves the automatic actions of the press in progress MovesPerAction moves (PointerDown
// started their count at zero).
void LeaveMovesForOneAction(TTable& table) {
    table.ActionMoves = MaxActionMoves - MovesPerAction;
}

// Whether the automatic actions of the last player action used up their moves.
bool Busy(const TTable& table) {
    return table.ActionMoves >= MaxActionMoves;
}

void Click(TTable& table, POINT at) {
    PointerDown(table, at.x, at.y);
    LeaveMovesForOneAction(table);
    PointerUp(table, at.x, at.y);
}

void Drag(TTable& table, POINT from, POINT to) {
    PointerDown(table, from.x, from.y);
    LeaveMovesForOneAction(table);
    PointerMove(table, int16_t(from.x + 3), from.y);
    PointerMove(table, to.x, to.y);
    PointerUp(table, to.x, to.y);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TRuleRegistry* functions = [] {
        auto* registry = new TRuleRegistry; // lives for the whole run
        registry->AddBuiltins();
        return registry;
    }();

    TTable table;
    table.Functions = functions;
    table.SetCardSize(71, 96);
    table.DeckSize = 52;
    table.DeckLeft = 52;

    // The game section: lines of key=value, piles put in front as LoadGame does.
    const char* text = reinterpret_cast<const char*>(data);
    size_t start = 0;
    for (int keys = 0; start < size && keys < MaxKeys; ++keys) {
        size_t end = start;
        while (end < size && text[end] != '\n') ++end;
        size_t equals = start;
        while (equals < end && text[equals] != '=') ++equals;
        auto key = ExactCopy(text + start, equals - start);
        const size_t valueStart = equals < end ? equals + 1 : end;
        auto value = ExactCopy(text + valueStart, end - valueStart);
        if (util::EqualNoCase(key.get(), "DECKS")) {
            const char* p = value.get();
            const int32_t decks = util::ReadDecimal(p);
            table.DeckSize =
                int16_t(util::Max(table.DeckSize, util::Min(MaxDeckSlots, 52 * decks)));
        } else if (util::EqualNoCase(key.get(), "WIN")) {
            table.WinRule = value.get();
        } else if (TPile* pile = TPile::Create(&table, key.get(), value.get())) {
            table.AddPile(pile);
        }
        start = end + 1;
    }
    if (!table.Piles) return 0;

    table.Random.Seed(size);
    table.Piles->Layout();
    table.Piles->MeasureRoom(table.ClientWidth, table.ClientHeight);
    table.ShuffleDeck();
    table.DealGame();

    CheckTable(table, "after the deal");
    std::vector<TPile*> piles;
    for (TPile* p = table.Piles; p; p = p->Next) piles.push_back(p);
    for (TPile* p : piles) EmptyPileMarker(*p);
    (void)GameWon(table);

    // A click on every pile, then a drag from every pile to the next one, each with the
    // automatic actions they set off, and an undo after each. Player actions stop after
    // one whose actions used up their moves: the bound on such moves has then been met,
    // and more actions like it would only make the input slow.
    bool busy = false;
    for (TPile* p : piles) {
        if (busy) break;
        Click(table, PilePoint(*p));
        CheckTable(table, "after a click");
        busy = Busy(table);
        if (!busy) Undo(table);
        CheckTable(table, "after an undo");
    }
    for (size_t i = 0; i < piles.size() && !busy; ++i) {
        Drag(table, PilePoint(*piles[i]), PilePoint(*piles[(i + 1) % piles.size()]));
        CheckTable(table, "after a drag");
        busy = Busy(table);
    }
    if (!busy) {
        while (Undo(table)) CheckTable(table, "after an undo");
    }

    // Pointer keys from every pile and from a point beside all piles.
    static const uint16_t keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_SHIFT};
    for (TPile* p : piles) {
        for (uint16_t key : keys) {
            POINT point = PilePoint(*p);
            MovePointerByKey(table, key, point);
        }
    }
    POINT corner{-5, -5};
    MovePointerByKey(table, VK_RIGHT, corner);
    CheckTable(table, "after the pointer keys");

    // The move actions of every pile with the next one as the pile a move came from. An
    // outermost run outside a press starts its count at zero; one level deeper, as the
    // actions of a move run, it keeps the count it is given.
    for (size_t i = 0; i < piles.size() && !busy; ++i) {
        ++table.ActionDepth;
        LeaveMovesForOneAction(table);
        RunActions(*piles[i], TextOrNull(piles[i]->MoveActions), piles[(i + 1) % piles.size()]);
        --table.ActionDepth;
        CheckTable(table, "after a pile's move actions");
        busy = Busy(table);
    }

    table.Resize(0, 0);
    table.Resize(640, 480);
    CheckTable(table, "after a resize");
    table.DealGame();
    CheckTable(table, "after the redeal");
    for (TPile* p : piles) EmptyPileMarker(*p);
    return 0;
}
