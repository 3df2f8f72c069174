// The solver's speed: positions met per second on Klondike and FreeCell, deal by deal
// over a fixed set of deals of the bundled games, each search bounded so that every deal
// costs about the same. The counter "positions" is the rate.
#include "model/table.h"
#include "rules/registry.h"
#include "search/solver.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr size_t Bound = 20000;
constexpr int32_t Deals = 5;

void Solve(benchmark::State& state, const char* game) {
    const std::string file = std::string(DAVAV_SOURCE_DIR) + "/games/davav.INI";
    TRuleRegistry functions;
    functions.AddBuiltins();
    TTable table;
    table.Functions = &functions;
    table.SetCardSize(71, 96);
    if (!table.LoadGame(file, game)) {
        state.SkipWithError("the game did not load");
        return;
    }
    TSearchGame search(table);
    TSolveOptions options;
    options.MaxPositions = Bound;
    double positions = 0;
    for (auto _ : state) {
        for (int32_t deal = 1; deal <= Deals; ++deal) {
            state.PauseTiming();
            table.ShuffleDeal(deal);
            table.DealGame();
            state.ResumeTiming();
            positions += double(Solve(search, options).Positions);
        }
    }
    state.counters["positions"] = benchmark::Counter(positions, benchmark::Counter::kIsRate);
}

void BM_SolveKlondike(benchmark::State& state) {
    Solve(state, "Klondike");
}
void BM_SolveFreeCell(benchmark::State& state) {
    Solve(state, "FreeCell");
}

BENCHMARK(BM_SolveKlondike)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveFreeCell)->Unit(benchmark::kMillisecond);

} // namespace
