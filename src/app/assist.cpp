#include "app/assist.h"

#include "model/table.h"

void TSlicedSearch::Begin(TTable& table, TPurpose purpose, size_t positions) {
    End();
    Table = &table;
    For = purpose;
    Changes = table.Changes;
    Search = std::make_unique<TSearchGame>(table);
    TSolveOptions options;
    options.MaxPositions = positions;
    Solver = std::make_unique<TSolver>(*Search, options);
}

void TSlicedSearch::End() {
    Solver.reset();
    Search.reset();
    For = TPurpose::None;
    Done = false;
    Table = nullptr;
}

bool TSlicedSearch::Step(size_t budget) {
    if (!Running()) return Done;
    // The player went on: the search was for a position that is gone.
    if (Table->Changes != Changes || Table->ActionUnderWay) {
        End();
        return false;
    }
    Done = Solver->Run(budget);
    return true;
}

void TSeenPositions::Note(TTable& table) {
    if (!table.Piles || table.ActionUnderWay) return;
    TSearchGame game(table);
    Keys.insert(PositionKey(table, game.Keys));
}
