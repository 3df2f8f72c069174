// Random play on a large table: four decks on 98 piles, with move rules, automatic
// refills, turn-overs and a stock. One action is a press and a release (a click, a drag to
// a pile, or a drag to nowhere), with every move and automatic action it sets off.
#include "draw/cardset.h"
#include "draw/paint.h"
#include "draw/view.h"
#include "model/position.h"
#include "model/table.h"
#include "platform/user.h"
#include "play/pointer.h"
#include "play/undo.h"
#include "util/random.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int ActionsPerRound = 10000;

// Sixteen foundations, sixty tableau piles of three cards, twenty one-card cells, a stock
// and a waste. A tableau pile turns up a face-down top card and refills itself from the
// waste when emptied; the waste sends an ace to an empty foundation by itself.
std::string LargeGame() {
    std::string text = "[Large]\nDECKS=4\n";
    for (int i = 1; i <= 16; ++i)
        text += "F" + std::to_string(i) + "=" + std::to_string((i - 1) * 10) +
                ".0,,!:XA!|XX:UR!,XX:XX!\n";
    for (int i = 1; i <= 60; ++i) {
        const std::string name = "T" + std::to_string(i);
        text += name + "=" + std::to_string((i - 1) % 15 * 10) + "D" +
                std::to_string(10 + (i - 1) / 15 * 20) + ",-2+1,!:XK|XX:or.,:XX!|:XXor.,YY:>+" +
                name + "|!:<+W1\n";
    }
    for (int i = 1; i <= 20; ++i)
        text +=
            "R" + std::to_string(i) + "=" + std::to_string((i - 1) * 10) + ".90M1,,!:XX!,:XX!\n";
    text += "S1=0.100,-99,,,,:>+W1|!:<-999W1\n";
    std::string aces;
    for (int i = 1; i <= 16; ++i)
        aces += std::string(i > 1 ? "|" : "") + "XA&F" + std::to_string(i) + "=!:>F" +
                std::to_string(i);
    text += "W1=10.100,,,:XX!," + aces + "\n";
    return text;
}

POINT PressPoint(const TCard* card) {
    POINT point{int16_t(card->X + card->Width / 2), int16_t(card->Y + card->Height / 2)};
    if (const TCard* above = card->Above) {
        if (card->X < above->X)
            point.x = int16_t((card->X + above->X) / 2);
        else if (card->Y < above->Y)
            point.y = int16_t((card->Y + above->Y) / 2);
    }
    return point;
}

POINT PointOn(const TPile* pile, std::mt19937& random) {
    if (!pile->Top)
        return {int16_t(pile->X + pile->Width / 2), int16_t(pile->Y + pile->Height / 2)};
    const TCard* card = pile->Top;
    if (random() % 2)
        for (unsigned down = random() % unsigned(pile->Count); down > 0 && card->Below; --down)
            card = card->Below;
    return PressPoint(card);
}

// state.range(0): 0 plays on a table without a window, 1 on one shown in a window with the
// bundled card set, so that every move also repaints what it changed.
void RandomPlay(benchmark::State& state) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("davav_bench_play_" + std::to_string(getpid()) + ".INI"))
                                 .string();
    std::ofstream(file) << LargeGame();
    TTable table;
    table.SetCardSize(71, 96);
    TWnd window;
    TView view;
    TPress press;
    TRepainter repainter(table, view, &window, &press);
    if (state.range(0)) {
        if (!LoadCardSet(view, table, DAVAV_PROGRAM_DIR "cards/classic.png")) {
            state.SkipWithError("no card set");
            return;
        }
        window.SetClientSize(1600, 1200);
        table.Events = &repainter;
    }
    if (!table.LoadGame(file, "Large", 1600, 1200)) {
        state.SkipWithError("the game did not load");
        return;
    }
    std::filesystem::remove(file);
    std::vector<TPile*> piles;
    for (TPile* pile = table.Piles; pile; pile = pile->Next) piles.push_back(pile);
    table.Random.Seed(1);
    std::mt19937 random(1);
    double moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        table.ShuffleDeck();
        table.DealGame();
        state.ResumeTiming();
        for (int action = 0; action < ActionsPerRound; ++action) {
            const POINT from = PointOn(piles[random() % piles.size()], random);
            PointerDown(table, press, from.x, from.y);
            if (random() % 2) {
                PointerUp(table, press, from.x, from.y);
                continue;
            }
            const POINT to = PointOn(piles[random() % piles.size()], random);
            PointerMove(table, press, to.x, to.y);
            PointerUp(table, press, to.x, to.y);
        }
        // Every complete journal entry is one move made, by the player or by an action.
        state.PauseTiming();
        for (const TUndoRecord& record : table.Journal)
            if (record.Destination) ++moves;
        state.ResumeTiming();
    }
    // Seconds per action, which the report shows in its own units.
    state.counters["per_action"] =
        benchmark::Counter(double(state.iterations()) * ActionsPerRound,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["moves_per_action"] = moves / (double(state.iterations()) * ActionsPerRound);
}

// Saving and restoring a position of the same large table after a hundred random actions:
// the pair is what a search pays to try a move and come back.
void SaveAndRestore(benchmark::State& state) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("davav_bench_position_" + std::to_string(getpid()) + ".INI"))
                                 .string();
    std::ofstream(file) << LargeGame();
    TTable table;
    table.SetCardSize(71, 96);
    const bool loaded = table.LoadGame(file, "Large", 1600, 1200);
    std::filesystem::remove(file);
    if (!loaded) {
        state.SkipWithError("the game did not load");
        return;
    }
    std::vector<TPile*> piles;
    for (TPile* pile = table.Piles; pile; pile = pile->Next) piles.push_back(pile);
    table.Random.Seed(1);
    table.ShuffleDeck();
    table.DealGame();
    std::mt19937 random(1);
    TPress press;
    for (int action = 0; action < 100; ++action) {
        const POINT from = PointOn(piles[random() % piles.size()], random);
        const POINT to = PointOn(piles[random() % piles.size()], random);
        PointerDown(table, press, from.x, from.y);
        PointerMove(table, press, to.x, to.y);
        PointerUp(table, press, to.x, to.y);
    }
    TPosition position;
    for (auto _ : state) {
        table.SavePosition(position);
        if (!table.RestorePosition(position)) {
            state.SkipWithError("the position was refused");
            return;
        }
    }
    state.counters["piles"] = double(piles.size());
    state.counters["cards"] = double(table.CardsUsed);
    state.counters["journal"] = double(table.Journal.size());
}

// A definition whose actions push two cards back and forth until the engine's bounds stop
// them (20,000 moves), clicked in a window: with every move painted at once (arg 0), and
// with the action's rectangles gathered and painted once at its end (arg 1), as the
// program's window does.
struct TGathered : TTableEvents {
    TDirtyRects Dirty;
    void RectsChanged(const RECT& a, const RECT& b) override {
        Dirty.Add(a);
        Dirty.Add(b);
    }
};

void RunawayClick(benchmark::State& state) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("davav_bench_runaway_" + std::to_string(getpid()) + ".INI"))
                                 .string();
    std::ofstream(file) << "[Runaway]\nA1=0.0,2,,,:>B1,:>B1\nB1=20.0,,,,:>A1\n";
    TTable table;
    TView view;
    if (!LoadCardSet(view, table, DAVAV_PROGRAM_DIR "cards/classic.png")) {
        state.SkipWithError("no card set");
        return;
    }
    TWnd window;
    window.SetClientSize(640, 480);
    const bool loaded = table.LoadGame(file, "Runaway");
    std::filesystem::remove(file);
    if (!loaded) {
        state.SkipWithError("the game did not load");
        return;
    }
    TPress press;
    TRepainter now(table, view, &window, &press);
    TGathered gathered;
    const bool gather = state.range(0) == 1;
    table.Events = gather ? static_cast<TTableEvents*>(&gathered) : &now;
    table.ShuffleDeck();
    table.DealGame();
    TPile* a = table.FindPile('A', 1);
    double moves = 0;
    for (auto _ : state) {
        const POINT at = PressPoint(a->Top);
        PointerDown(table, press, at.x, at.y);
        PointerUp(table, press, at.x, at.y);
        if (gather) gathered.Dirty.Flush(table, view, &window);
        moves += double(table.ActionMoves);
        state.PauseTiming();
        table.DealGame();
        state.ResumeTiming();
    }
    state.counters["moves"] = moves / double(state.iterations());
    table.Events = nullptr;
}

} // namespace

BENCHMARK(RunawayClick)->ArgName("gathered")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveAndRestore)->Unit(benchmark::kMicrosecond);
BENCHMARK(RandomPlay)->ArgName("painted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
