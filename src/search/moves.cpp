#include "search/moves.h"

#include "model/notation.h"
#include "model/position.h"
#include "model/table.h"
#include "play/pointer.h"
#include "rules/moverule.h"

#include <unordered_set>

TSearchGame::TSearchGame(TTable& table)
    : Table(table), Piles(table.KeyOrder()), Keys(MakeKeyPlan(table)) {}

namespace {

// The card k of a pile, counted from its bottom card from 1; none for 0 or past the top.
TCard* CardAt(TPile& pile, int16_t k) {
    if (k < 1 || k > pile.Count) return nullptr;
    TCard* card = pile.Top;
    for (int16_t i = pile.Count; card && i > k; --i) card = card->Below;
    return card;
}

// Whether a press can reach the card of the pile (none: its empty base), and a release
// the pile, at some point the pointer can be at.
bool PressReaches(TTable& table, TPile& pile, TCard* card) {
    POINT point{};
    return PressPoint(table, pile, card, point);
}
bool DropReaches(TTable& table, TPile& pile) {
    POINT point{};
    return DropPoint(table, pile, point);
}

// The moves worth trying: for each pile, its click actions (a click on its top card or
// its empty base), then for every chain it lets go the drags onto every pile the pointer
// can reach that would take it. A click that sends a chain to the first pile that takes
// it is the drag to that pile, and is tried only when that pile is one the pointer cannot
// reach (a hidden one, or one that another pile covers). Each is checked by the piles' own
// rules, with the chain held as a press holds it, and only cards and piles that a press and
// a release at their points find are used, so that the trial applies only moves that the
// window would let happen, and every move, written as a runner command, does the same.
std::vector<TMove> Candidates(TSearchGame& game) {
    TTable& table = game.Table;
    std::vector<TMove> candidates;
    const int16_t n = int16_t(game.Piles.size());
    for (int16_t i = 0; i < n; ++i) {
        TPile& pile = *game.Piles[size_t(i)];
        const bool actions = !pile.ClickActions.empty();
        if (!pile.Top) {
            if (actions && PressReaches(table, pile, nullptr))
                candidates.push_back({TMove::TKind::Click, i, 0, -1, true});
            continue;
        }
        if (actions && PressReaches(table, pile, pile.Top))
            candidates.push_back({TMove::TKind::Click, i, pile.Count, -1, true});
        std::vector<TMove> drags;
        int16_t k = pile.Count;
        for (TCard* card = pile.Top; card; card = card->Below, --k) {
            if (!CheckMoveRule(pile, TextOrNull(pile.TakeRule), nullptr, card, card->Below) ||
                !PressReaches(table, pile, card))
                continue;
            const int16_t taken = int16_t(pile.Count - k + 1);
            TCard* chain = pile.Detach(card);
            pile.Dragged = chain;
            int16_t first = -1;
            bool firstHidden = false;
            for (int16_t j = 0; j < n; ++j) {
                TPile& to = *game.Piles[size_t(j)];
                if (j == i || int32_t(to.Count) + taken > int32_t(to.MaxCards)) continue;
                if (!CheckMoveRule(to, TextOrNull(to.DropRule), &pile, card, to.Top)) continue;
                if (first < 0) first = j;
                if (DropReaches(table, to)) {
                    drags.push_back({TMove::TKind::Drag, i, k, j, taken == 1});
                } else if (first == j) {
                    firstHidden = true;
                }
            }
            pile.Dragged = nullptr;
            pile.Attach(chain);
            if (firstHidden && !(actions && taken == 1))
                candidates.push_back({TMove::TKind::Click, i, k, -1, taken == 1});
        }
        candidates.insert(candidates.end(), drags.begin(), drags.end());
    }
    return candidates;
}

} // namespace

void ExpandMoves(TSearchGame& game,
                 const std::function<void(const TMove& move, uint64_t key)>& visit) {
    TTable& table = game.Table;
    if (table.DragPile || !table.Piles) return;
    TTableEvents* events = table.Events;
    table.Events = nullptr;
    const std::vector<TMove> candidates = Candidates(game);
    TPosition start;
    table.SavePosition(start);
    const std::vector<TRedoStep> redo = table.RedoSteps;
    std::unordered_set<uint64_t> seen;
    seen.insert(PositionKey(table, game.Keys));
    for (const TMove& move : candidates) {
        if (ApplyMove(game, move)) {
            const uint64_t key = PositionKey(table, game.Keys);
            if (seen.insert(key).second) visit(move, key);
        }
        table.RestorePosition(start);
    }
    table.RedoSteps = redo;
    table.Events = events;
}

std::vector<TMove> LegalMoves(TSearchGame& game) {
    std::vector<TMove> moves;
    ExpandMoves(game, [&](const TMove& move, uint64_t) { moves.push_back(move); });
    return moves;
}

bool ApplyMove(TSearchGame& game, const TMove& move) {
    const size_t n = game.Piles.size();
    if (move.Pile < 0 || size_t(move.Pile) >= n) return false;
    TPile& pile = *game.Piles[size_t(move.Pile)];
    TCard* card = CardAt(pile, move.Card);
    if (move.Card != 0 && !card) return false;
    if (move.Kind == TMove::TKind::Click) return ClickPile(pile, card);
    if (move.Destination < 0 || size_t(move.Destination) >= n) return false;
    return DragCards(pile, card, *game.Piles[size_t(move.Destination)]);
}

std::string MoveText(const TSearchGame& game, const TMove& move) {
    const size_t n = game.Piles.size();
    if (move.Pile < 0 || size_t(move.Pile) >= n) return "";
    const TPile& pile = *game.Piles[size_t(move.Pile)];
    std::string text = move.Kind == TMove::TKind::Drag ? "drag " : "click ";
    text += PileName(pile);
    if (move.Card != 0 && !move.OnTop) text += ":" + std::to_string(move.Card);
    if (move.Kind == TMove::TKind::Drag && move.Destination >= 0 && size_t(move.Destination) < n)
        text += " " + PileName(*game.Piles[size_t(move.Destination)]);
    return text;
}
