// Dragging a chain of five cards in 200 pointer steps across a table dealt from four
// decks and from one deck, with the classic card size and a 1024 x 768 window. Each step
// is one PointerMove: the chain follows the pointer and RepaintRects shows its old and new
// rectangles through the off-screen bitmap. The counter "step" is the time per step.
#include "draw/cardset.h"
#include "draw/paint.h"
#include "draw/view.h"
#include "model/table.h"
#include "platform/user.h"
#include "play/pointer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int16_t ClientW = 1024, ClientH = 768;
constexpr int Steps = 200;
constexpr int Chain = 5;

// Thirteen tableau columns of five face-down and nine face-up cards fanned downward
// under a row of thirteen squared piles of two cards: 208 cards. The one-deck game has
// seven columns of two face-down and five face-up cards and three squared piles.
std::string Definitions() {
    std::string text = "[Four]\nDECKS=4\n";
    for (int i = 0; i < 13; ++i) {
        const std::string x = std::to_string(i * 10);
        text += "S" + std::to_string(i + 1) + "=" + x + ".0,2,,:XX\n";
        text += "T" + std::to_string(i + 1) + "=" + x + "D12,-5+9,XX:,:XX\n";
    }
    text += "[One]\nDECKS=1\n";
    for (int i = 0; i < 3; ++i)
        text += "S" + std::to_string(i + 1) + "=" + std::to_string(i * 10) + ".0,1,,:XX\n";
    for (int i = 0; i < 7; ++i)
        text += "T" + std::to_string(i + 1) + "=" + std::to_string(i * 10) + "D12,-2+5,XX:,:XX\n";
    return text;
}

class DefinitionFile {
  public:
    DefinitionFile() {
        std::string dir = (std::filesystem::temp_directory_path() / "davav-drag-XXXXXX").string();
        if (mkdtemp(dir.data()) == nullptr) std::abort();
        dir_ = dir;
        path_ = dir + "/DRAG.INI";
        std::ofstream(path_, std::ios::binary) << Definitions();
    }
    ~DefinitionFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& Path() const { return path_; }

  private:
    std::string dir_, path_;
};

void Drag(benchmark::State& state, const char* game) {
    static DefinitionFile file;
    TWnd window;
    window.SetClientSize(ClientW, ClientH);
    TTable table;
    TView view;
    TPress press;
    TRepainter repainter(table, view, &window, &press);
    table.Events = &repainter;
    const std::string cards = std::string(DAVAV_PROGRAM_DIR) + "cards/classic.png";
    if (!LoadCardSet(view, table, cards.c_str())) {
        state.SkipWithError("the classic card set is missing");
        return;
    }
    if (!table.LoadGame(file.Path(), game, ClientW, ClientH) || !table.ShuffleDeck() ||
        !table.DealGame()) {
        state.SkipWithError("the game did not load");
        return;
    }
    TPile* source = table.FindPile('T', 1);
    TCard* grabbed = source ? source->Top : nullptr;
    for (int i = 1; i < Chain && grabbed; ++i) grabbed = grabbed->Below;
    if (!grabbed) {
        state.SkipWithError("no chain to drag");
        return;
    }
    // Press on the grabbed card's visible strip, then sweep right and down over the
    // other columns.
    const int16_t x0 = int16_t(grabbed->X + 10), y0 = int16_t(grabbed->Y + 5);
    for (auto _ : state) {
        state.PauseTiming();
        if (!PointerDown(table, press, x0, y0)) {
            state.SkipWithError("the press took nothing");
            return;
        }
        state.ResumeTiming();
        for (int i = 1; i <= Steps; ++i)
            PointerMove(table, press, int16_t(x0 + i * 4), int16_t(y0 + i));
        state.PauseTiming();
        // Released back over its own pile, the chain goes home.
        PointerMove(table, press, x0, y0);
        PointerUp(table, press, x0, y0);
        while (table.PopUndo()) {
        }
        state.ResumeTiming();
    }
    state.counters["step"] = benchmark::Counter(
        double(Steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DragFourDecks(benchmark::State& state) {
    Drag(state, "Four");
}
void BM_DragOneDeck(benchmark::State& state) {
    Drag(state, "One");
}

BENCHMARK(BM_DragFourDecks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragOneDeck)->Unit(benchmark::kMicrosecond);

} // namespace
