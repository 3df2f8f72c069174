// Feeds arbitrary texts to the reader of a kept deal (model/saved.h) on a table of a small
// Klondike of three passes, dealt and played. The input holds one "key=value" per line. A
// text the reader refuses must leave the table exactly as it was; one it takes must give
// a table that passes the model's integrity check, that is written again as it was read
// and read back, and that undoes to its first entry keeping the check at every step.
#include "integrity_check.h"
#include "model/notation.h"
#include "model/pile.h"
#include "model/saved.h"
#include "model/table.h"
#include "play/pointer.h"
#include "play/undo.h"
#include "rules/registry.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__);                 \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// Klondike with three passes through the stock, its piles as a game section gives them.
const char* const Game[] = {
    "F1=30.0,,!:XA!|XX:UR!,XX:XX!,,XX",
    "F2=40.0,,!:XA!|XX:UR!,XX:XX!,,XX",
    "T1=0D10,1,!:XK|XX:or.,:XX!|:XXor.",
    "T2=10D10,-1+1,!:XK|XX:or.,:XX!|:XXor.",
    "T3=20D10,-2+1,!:XK|XX:or.,:XX!|:XXor.",
    "S1=0.0R2,-20,,,,:>+3W1|!:<-99W1",
    "W1=10R0V3,,,:XX!",
};

struct TFixture {
    TRuleRegistry Functions;
    TTable Table;
    TPosition Played; // the table as each input finds it

    TFixture() {
        Functions.AddBuiltins();
        Table.Functions = &Functions;
        Table.SetCardSize(71, 96);
        Table.GameName = "Fuzz";
        Table.DeckSize = 52;
        for (const char* line : Game) {
            std::string text = line;
            const size_t eq = text.find('=');
            TPile* pile = TPile::Create(&Table, text.substr(0, eq).c_str(), text.data() + eq + 1);
            Table.AddPile(pile);
        }
        Table.Piles->Layout();
        Table.Piles->MeasureRoom(Table.ClientWidth, Table.ClientHeight);
        Table.ShuffleDeal(7);
        Table.DealGame();
        // Through the stock twice, so that turn-overs lie in the journal.
        TPile& stock = *Table.FindPile('S', 1);
        for (int i = 0; i < 40 && stock.Turns < 2; ++i) ClickPile(stock, stock.Top);
        CheckTable(Table, "as played");
        Table.SavePosition(Played);
    }
};

TFixture& Fixture() {
    static TFixture* fixture = new TFixture; // lives for the whole run
    return *fixture;
}

std::map<std::string, std::string> Lines(const char* text, size_t size) {
    std::map<std::string, std::string> values;
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && text[end] != '\n') ++end;
        size_t equals = start;
        while (equals < end && text[equals] != '=') ++equals;
        const size_t valueStart = equals < end ? equals + 1 : end;
        values.emplace(std::string(text + start, equals - start),
                       std::string(text + valueStart, end - valueStart));
        start = end + 1;
    }
    return values;
}

bool Load(TTable& table, const std::map<std::string, std::string>& values) {
    return LoadDeal(table, [&](const std::string& key) {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TFixture& f = Fixture();
    TTable& table = f.Table;
    const std::map<std::string, std::string> values =
        Lines(reinterpret_cast<const char*>(data), size);
    const std::string before = DumpPiles(table);
    const size_t journal = table.Journal.size();
    if (!Load(table, values)) {
        CHECK(DumpPiles(table) == before);
        CHECK(table.Journal.size() == journal);
        CheckTable(table, "after a refused text");
        return 0;
    }
    CheckTable(table, "as read");
    // Written again it reads back, and is written the same once more.
    const TSavedValues written = SaveDeal(table);
    const std::map<std::string, std::string> again(written.begin(), written.end());
    CHECK(table.RestorePosition(f.Played));
    CHECK(Load(table, again));
    const TSavedValues rewritten = SaveDeal(table);
    CHECK(rewritten == written);
    while (Undo(table)) CheckTable(table, "after an undo");
    CHECK(table.RestorePosition(f.Played));
    table.RedoSteps.clear();
    return 0;
}
