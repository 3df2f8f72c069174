// Drawing the card strip at run time against loading the bundled one: the whole 13 x 6
// strip drawn at the classic card size (71 x 96), at twice it and larger, on one thread
// and on four, beside the decoding of the bundled classic.png (923 x 576) by the
// platform's image loader, which is what start-up does when it takes the bundled strip.
// BM_DrawStartCells draws what a table needs first: the faces, the markers and one back
// (all cells but the eight other backs).
#include "cards/cardart.h"
#include "model/cells.h"
#include "platform/module.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_DrawCardStrip(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1)), threads = int(state.range(2));
    TBitmap strip(w * StripColumns, h * StripRows);
    for (auto _ : state) {
        if (!cards::DrawCardStrip(strip, w, h, threads)) state.SkipWithError("not drawn");
        benchmark::DoNotOptimize(strip.Pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["Mpixel/s"] = benchmark::Counter(double(strip.Pixels.size()) / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DrawCardStrip)
    ->ArgNames({"w", "h", "threads"})
    ->Args({71, 96, 1})
    ->Args({71, 96, 4})
    ->Args({142, 192, 1})
    ->Args({142, 192, 4})
    ->Args({300, 406, 1})
    ->Args({300, 406, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DrawStartCells(benchmark::State& state) {
    const int w = 71, h = 96, threads = int(state.range(0));
    std::vector<int> cells;
    for (int cell = 0; cell < CellCount; ++cell)
        if (cell <= FirstBackCell || cell >= FirstBackCell + BackCount) cells.push_back(cell);
    TBitmap strip(w * StripColumns, h * StripRows);
    for (auto _ : state) {
        if (!cards::DrawCardCells(strip, w, h, cells, threads)) state.SkipWithError("not drawn");
        benchmark::DoNotOptimize(strip.Pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawStartCells)
    ->ArgNames({"threads"})
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LoadClassicPng(benchmark::State& state) {
    const std::string path = std::string(DAVAV_PROGRAM_DIR) + "cards/classic.png";
    for (auto _ : state) {
        HBITMAP strip = LoadImageFile(path);
        if (!strip) {
            state.SkipWithError("classic.png not loaded");
            break;
        }
        benchmark::DoNotOptimize(strip->Pixels.data());
        DeleteObject(strip);
    }
}
BENCHMARK(BM_LoadClassicPng)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
