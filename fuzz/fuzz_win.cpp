// Feeds arbitrary texts to the reader of a game's WIN key (rules/win.h), on a small table
// dealt from a whole deck, with a chain held from one pile, and once more with every card
// on the foundations. A text of more than 15 bytes lies in a buffer of its own of exactly
// its length plus the terminating zero, so that a read past its end is caught. Reading a
// text never changes the table: it must keep passing the model's integrity check.
#include "integrity_check.h"
#include "model/pile.h"
#include "model/table.h"
#include "play/move.h"
#include "rules/registry.h"
#include "rules/win.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct TFixture {
    TRuleRegistry Functions;
    TTable Table;
    TPile* Stock = nullptr;
    TPile* Foundation = nullptr;

    TPile* Add(const char* key, const char* layout, const char* deal) {
        std::string value = std::string(layout) + "," + deal;
        TPile* pile = TPile::Create(&Table, key, value.data());
        Table.AddPile(pile);
        return pile;
    }

    TFixture() {
        Functions.AddBuiltins();
        Table.Functions = &Functions;
        Table.SetCardSize(71, 96);
        Table.GameName = "Win";
        Table.DeckSize = 52;
        // Keys in section order, as LoadGame puts them in front.
        Foundation = Add("F1", "30.0", "HA");
        Add("F2", "40.0", "");
        Add("T1", "0D10", "-2+1");
        Add("T2", "10D10", "3");
        Add("W1", "20.0", "");
        Stock = Add("S1", "0.0", "-20");
        Add("f1", "50.0", "1");
        Table.Piles->Layout();
        Table.Piles->MeasureRoom(Table.ClientWidth, Table.ClientHeight);
        Table.ShuffleDeal(3);
        Table.DealGame();
        CheckTable(Table, "as dealt");
    }
};

TFixture& Fixture() {
    static TFixture* fixture = new TFixture; // lives for the whole run
    return *fixture;
}

// Whether the text wins, read first as the table lies and then with the stock's top card
// held by a press.
void Read(TTable& table, TPile& stock) {
    (void)GameWon(table);
    table.DragPile = &stock;
    stock.Grabbed = stock.Top;
    stock.Dragged = TakeChain(stock, stock.Top, false);
    (void)GameWon(table);
    MoveChain(stock, stock.Dragged, &stock, false);
    stock.Dragged = stock.Grabbed = nullptr;
    table.DragPile = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TFixture& f = Fixture();
    TTable& table = f.Table;
    table.WinRule.assign(reinterpret_cast<const char*>(data), size);
    table.WinRule.shrink_to_fit();
    Read(table, *f.Stock);
    CheckTable(table, "after reading the text");
    // Every card on F1: the letters of the foundations win, conditions on empty piles hold.
    for (TPile* p = table.Piles; p; p = p->Next)
        if (p != f.Foundation && p->Top)
            MoveChain(*f.Foundation, TakeChain(*p, p->Top->ChainBottom(), false), p, false);
    (void)GameWon(table);
    CheckTable(table, "with every card on a foundation");
    table.ClearUndo();
    table.DealGame();
    table.WinRule.clear();
    return 0;
}
