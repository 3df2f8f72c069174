#include "search/solver.h"

#include "model/position.h"
#include "model/table.h"
#include "rules/win.h"

#include <algorithm>

namespace {

// Memory a position takes besides its bytes: its node, its key and its place in the open
// list, roughly.
constexpr size_t NodeOverhead = sizeof(uint64_t) * 4 + 32;
constexpr uint32_t NoParent = UINT32_MAX;

} // namespace

TSolver::TSolver(TSearchGame& game, const TSolveOptions& options)
    : Game(game), Options(options), Plan(MakeProgressPlan(game)), Start(new TPosition) {
    TTable& table = Game.Table;
    table.SavePosition(*Start);
    if (table.ActionUnderWay || !table.Piles) {
        Answer.Outcome = TSolveOutcome::Unsolvable;
        return;
    }
    if (GameWon(table)) {
        Answer.Outcome = TSolveOutcome::Solved;
        return;
    }
    Seen.insert(PositionKey(table, Game.Keys));
    Answer.Positions = 1;
    Encode(NoParent, TMove{});
    Open.push({Progress(Game, Plan), Serial++, 0});
}

TSolver::~TSolver() {
    delete Start;
}

// A position as bytes: for each pile in key order its number of cards and their codes from
// the top down (and, for a stock with a turn limit, the turns it has used), then (for a
// game that shuffles) the dice.
void TSolver::Encode(uint32_t parent, const TMove& move) {
    const uint32_t offset = uint32_t(Bytes.size());
    for (const TPile* pile : Game.Piles) {
        Bytes.push_back(int8_t(pile->Count));
        for (const TCard* c = pile->Top; c; c = c->Below) Bytes.push_back(int8_t(c->Code));
        if (pile->TurnLimit != NoTurnLimit) {
            const auto* turns = reinterpret_cast<const int8_t*>(&pile->Turns);
            Bytes.insert(Bytes.end(), turns, turns + sizeof pile->Turns);
        }
    }
    if (Game.Keys.Dice) {
        const util::TRandom& dice = Game.Table.Random;
        const auto* raw = reinterpret_cast<const int8_t*>(&dice);
        Bytes.insert(Bytes.end(), raw, raw + sizeof dice);
    }
    Nodes.push_back({parent, offset, move});
}

// Lays the position of a node on the table: every pile gets its cards from the store, laid
// out as the pile lays them, and nothing is held, journaled or pending.
void TSolver::Decode(uint32_t node) {
    TTable& table = Game.Table;
    const int8_t* p = Bytes.data() + Nodes[node].Offset;
    int16_t used = 0;
    for (TPile* pile : Game.Piles) {
        const int16_t count = int16_t(uint8_t(*p++));
        TCard* above = nullptr;
        pile->Top = nullptr;
        for (int16_t i = 0; i < count; ++i) {
            TCard& card = table.Cards[used++];
            card.Table = &table;
            card.Code = int16_t(*p++);
            card.Above = above;
            card.Below = nullptr;
            if (above)
                above->Below = &card;
            else
                pile->Top = &card;
            above = &card;
        }
        pile->Count = count;
        if (pile->TurnLimit != NoTurnLimit) {
            std::copy(p, p + sizeof pile->Turns, reinterpret_cast<int8_t*>(&pile->Turns));
            p += sizeof pile->Turns;
        }
        pile->Dragged = nullptr;
        // The cards come from the store wherever they lay last: each is put at its place in
        // the pile, as the moves are tried where a press and a release find them.
        pile->Relay();
    }
    table.CardsUsed = used;
    if (Game.Keys.Dice)
        std::copy(p, p + sizeof table.Random, reinterpret_cast<int8_t*>(&table.Random));
    table.ActionUnderWay = false;
    table.ClearUndo();
}

int TSolver::CardsHome() const {
    int home = 0;
    for (size_t i = 0; i < Game.Piles.size(); ++i)
        if (Plan.Role[i] == TProgressPlan::TRole::Target) home += Game.Piles[i]->Count;
    return home;
}

void TSolver::Found(uint32_t node) {
    Answer.Outcome = TSolveOutcome::Solved;
    for (uint32_t n = node; Nodes[n].Parent != NoParent; n = Nodes[n].Parent)
        Answer.Moves.push_back(Nodes[n].Move);
    std::reverse(Answer.Moves.begin(), Answer.Moves.end());
}

bool TSolver::Run(size_t budget) {
    if (Answer.Outcome != TSolveOutcome::Running) return true;
    TTable& table = Game.Table;
    TTableEvents* events = table.Events;
    table.Events = nullptr;
    const std::vector<TRedoStep> redo = std::move(table.RedoSteps);
    for (size_t expanded = 0; expanded < budget; ++expanded) {
        if (Open.empty()) {
            Answer.Outcome = TSolveOutcome::Unsolvable;
            break;
        }
        const uint32_t node = Open.top().Node;
        Open.pop();
        Decode(node);
        const int home = Options.HomeMovesOnly ? CardsHome() : 0;
        ExpandMoves(Game, [&](const TMove& move, uint64_t key) {
            if (Answer.Outcome != TSolveOutcome::Running) return;
            // Only a move that brings cards home: more of them on the win's piles.
            if (Options.HomeMovesOnly && CardsHome() <= home) return;
            if (!Seen.insert(key).second) return;
            ++Answer.Positions;
            Encode(node, move);
            const uint32_t child = uint32_t(Nodes.size() - 1);
            if (GameWon(table)) {
                Found(child);
                return;
            }
            Open.push({Progress(Game, Plan), Serial++, child});
        });
        if (Answer.Outcome != TSolveOutcome::Running) break;
        const size_t bytes = Bytes.size() + Nodes.size() * NodeOverhead;
        if (Answer.Positions >= Options.MaxPositions || bytes >= Options.MaxBytes) {
            Answer.Outcome = TSolveOutcome::GaveUp;
            break;
        }
    }
    table.RestorePosition(*Start);
    table.RedoSteps = redo;
    table.Events = events;
    return Answer.Outcome != TSolveOutcome::Running;
}

TSolveResult Solve(TSearchGame& game, const TSolveOptions& options) {
    TSolver solver(game, options);
    while (!solver.Run(size_t(1) << 20)) {
    }
    return solver.Result();
}
