// Move-rule checks as play makes them: a tableau drop rule, a foundation drop rule with a
// source list, a take rule, a condition over a run of piles and a rule-function call.
#include "model/card.h"
#include "model/pile.h"
#include "model/table.h"
#include "rules/marker.h"
#include "rules/moverule.h"
#include "rules/registry.h"

#include <benchmark/benchmark.h>

#include <initializer_list>

namespace {

TCard* Chain(TTable& table, std::initializer_list<int16_t> codes) {
    TCard* top = nullptr;
    for (int16_t code : codes) {
        TCard* c = table.NewCard(code, 0, 0);
        c->Below = top;
        if (top) top->Above = c;
        top = c;
    }
    return top;
}

// Codes: hearts 1..13, clubs 14..26, diamonds 27..39, spades 40..52.
struct TBenchTable {
    TRuleRegistry Functions;
    TTable Table;
    TPile* Tableau = nullptr;    // face-down cards under a black nine
    TPile* Foundation = nullptr; // hearts up to the four
    TPile* Waste = nullptr;
    TCard* Run = nullptr; // bottom of a detached run of five: 8H 7S 6D 5C 4H
    TCard* RunTop = nullptr;
    TCard* Five = nullptr; // a lone five of hearts

    TPile* Add(const char* key, std::initializer_list<int16_t> codes) {
        char value[] = "0 0";
        TPile* pile = TPile::Create(&Table, key, value);
        pile->Top = codes.size() ? Chain(Table, codes) : nullptr;
        Table.AddPile(pile);
        return pile;
    }

    TBenchTable() {
        Functions.AddBuiltins();
        Table.Functions = &Functions;
        Foundation = Add("F1", {1, 2, 3, 4});
        for (const char* key : {"F2", "F3", "F4"}) Add(key, {});
        Tableau = Add("T1", {-30, -17, 48});
        for (const char* key : {"T2", "T3", "T4", "T5", "T6", "T7"}) Add(key, {-1, 20});
        Waste = Add("W1", {33, 5});
        RunTop = Chain(Table, {8, 46, 32, 18, 4});
        Run = RunTop->ChainBottom();
        Five = Chain(Table, {5});
    }
};

void Check(benchmark::State& state, const char* rule, bool foundation, bool expected) {
    TBenchTable b;
    TPile* owner = foundation ? b.Foundation : b.Tableau;
    TCard* moving = foundation ? b.Five : b.Run;
    if (CheckMoveRule(*owner, rule, b.Waste, moving, owner->Top) != expected) {
        state.SkipWithError("unexpected answer");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckMoveRule(*owner, rule, b.Waste, moving, owner->Top));
    state.SetItemsProcessed(state.iterations());
}

void TableauDrop(benchmark::State& state) {
    Check(state, "!:XK|XX:or", false, true);
}
void TableauRunDrop(benchmark::State& state) {
    Check(state, "!:XK.|XX:or.", false, true);
}
void TableauRefused(benchmark::State& state) {
    Check(state, "!:XK|XX:OR", false, false);
}
void FoundationDrop(benchmark::State& state) {
    Check(state, "!:[W1T]XA!|XX:[W1T]UR!", true, true);
}
void DropWithConditions(benchmark::State& state) {
    Check(state, "XX:or.&T=XX&F1=XX", false, true);
}
void CallDrop(benchmark::State& state) {
    Check(state, "XX:X@NEXT(A23456789TJQKA)", true, true);
}

void TakeRule(benchmark::State& state) {
    TBenchTable b;
    TCard* moving = b.Tableau->Top;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CheckMoveRule(*b.Tableau, "XX:XX.", nullptr, moving, moving->Below));
    state.SetItemsProcessed(state.iterations());
}

void Marker(benchmark::State& state) {
    TBenchTable b;
    b.Tableau->DropRule = "XX:or|!:XK";
    for (auto _ : state) benchmark::DoNotOptimize(EmptyPileMarker(*b.Tableau));
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(TableauDrop);
BENCHMARK(TableauRunDrop);
BENCHMARK(TableauRefused);
BENCHMARK(FoundationDrop);
BENCHMARK(DropWithConditions);
BENCHMARK(CallDrop);
BENCHMARK(TakeRule);
BENCHMARK(Marker);
