// A deal kept as text and put back: the same position, journal and turn-overs, also at the
// journal's bound; a damaged, foreign or impossible text refused whole.
#include "model/integrity.h"
#include "model/notation.h"
#include "model/saved.h"
#include "model/table.h"
#include "play/pointer.h"
#include "play/undo.h"
#include "support/fixtures.h"
#include "support/random_play.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <sstream>

namespace {

using testing_support::BundledFile;
using testing_support::KeyOrder;
using testing_support::RandomAction;
using testing_support::TempDir;

// Where the n-th blank of a text stands (counted from 0); its length when there is none.
size_t Nth(const std::string& text, int n) {
    size_t at = text.find(' ');
    while (n-- > 0 && at != std::string::npos) at = text.find(' ', at + 1);
    return at == std::string::npos ? text.size() : at;
}

using TValues = std::map<std::string, std::string>;

TValues AsMap(const TSavedValues& values) {
    return {values.begin(), values.end()};
}

const std::string KlondikeFile = std::string(DAVAV_SOURCE_DIR) + "/games/klondike.INI";

struct TDeal {
    TTable Table;
    explicit TDeal(const char* game, int32_t deal = 7, const std::string& file = BundledFile()) {
        Table.SetCardSize(71, 96);
        EXPECT_TRUE(Table.LoadGame(file, game));
        Table.ShuffleDeal(deal);
        Table.DealGame();
    }
    bool Load(const TValues& values, std::string* refusal = nullptr) {
        return LoadDeal(
            Table,
            [&](const std::string& key) {
                auto it = values.find(key);
                return it == values.end() ? std::string() : it->second;
            },
            refusal);
    }
    TPile& P(char letter, int number) { return *Table.FindPile(letter, uint8_t(number)); }
};

// Klondike (Three Passes): the stock clicked through until both of its turn-overs are used
// (a click on the empty stock turns the waste over), with a few other actions between.
void UseEveryPass(TDeal& d) {
    TPile& stock = d.P('S', 1);
    std::mt19937 random(5);
    const auto piles = KeyOrder(d.Table);
    for (int i = 0; i < 200 && stock.Turns < stock.TurnLimit; ++i) {
        ClickPile(stock, stock.Top);
        if (i % 7 == 0) RandomAction(d.Table, piles, random);
    }
    ASSERT_EQ(stock.Turns, 2);
}

TEST(SavedDeal, ComesBackWithItsJournal) {
    for (const char* game : {"Klondike", "Spider", "Canfield"}) {
        SCOPED_TRACE(game);
        TDeal played(game);
        std::mt19937 random(3);
        const auto piles = KeyOrder(played.Table);
        for (int i = 0; i < 200; ++i) RandomAction(played.Table, piles, random);
        const auto saved = AsMap(SaveDeal(played.Table));

        TDeal resumed(game, 99);
        ASSERT_TRUE(resumed.Load(saved));
        EXPECT_EQ(DumpPiles(resumed.Table), DumpPiles(played.Table));
        EXPECT_EQ(resumed.Table.Moves, played.Table.Moves);
        EXPECT_EQ(resumed.Table.DealNumber, 7);
        // Undo takes both back the same way, to the same deal.
        while (Undo(played.Table)) ASSERT_TRUE(Undo(resumed.Table));
        EXPECT_FALSE(Undo(resumed.Table));
        EXPECT_EQ(DumpPiles(resumed.Table), DumpPiles(played.Table));
        // The cards are laid out: each lies where its pile puts it.
        for (const TPile* p = resumed.Table.Piles; p; p = p->Next) {
            if (p->Top) {
                EXPECT_EQ(p->Top->ChainBottom()->X, p->X);
            }
        }
    }
}

// A deal quit on its last pass comes back with no pass to spare, and an undo of a turn-over
// still gives the turn back.
TEST(SavedDeal, KeepsTheStockTurnOversAndTheirUndo) {
    TDeal played("Klondike (Three Passes)", 7, KlondikeFile);
    UseEveryPass(played);
    TDeal resumed("Klondike (Three Passes)", 3, KlondikeFile);
    ASSERT_TRUE(resumed.Load(AsMap(SaveDeal(played.Table))));
    TPile& stock = resumed.P('S', 1);
    EXPECT_EQ(stock.Turns, 2);

    // Undone to before the last turn-over, both tables have a pass again, alike.
    while (played.P('S', 1).Turns == 2) {
        ASSERT_TRUE(Undo(played.Table));
        ASSERT_TRUE(Undo(resumed.Table));
    }
    EXPECT_EQ(stock.Turns, 1);
    EXPECT_EQ(DumpPiles(resumed.Table), DumpPiles(played.Table));

    // Played out again, the stock stops at its limit: the empty stock turns nothing over.
    ASSERT_TRUE(Redo(resumed.Table));
    while (stock.Top) ClickPile(stock, stock.Top);
    const std::string before = DumpPiles(resumed.Table);
    EXPECT_FALSE(ClickPile(stock, nullptr));
    EXPECT_EQ(DumpPiles(resumed.Table), before);
    EXPECT_EQ(stock.Turns, 2);
}

// A game whose two piles send a card back and forth: each drag journals hundreds of moves,
// so the journal passes its bound by the group of the last action.
TEST(SavedDeal, AJournalPastItsBoundIsWrittenAsTheTableKeepsItAndReadBack) {
    TempDir dir;
    const std::string file = dir.Write("loop.INI", "[Loop]\n"
                                                   "A1=0.0,1,:XX,:XX,XX:>B1\n"
                                                   "B1=20.0,,:XX,:XX,XX:>A1\n");
    TDeal played("Loop", 1, file);
    TPile& a = played.P('A', 1);
    TPile& b = played.P('B', 1);
    for (int drags = 0; drags < 2000 && played.Table.Journal.size() <= MaxJournalEntries; ++drags)
        a.Top ? DragCards(a, a.Top, b) : DragCards(b, b.Top, a);
    ASSERT_GT(played.Table.Journal.size(), MaxJournalEntries);

    const TSavedValues values = SaveDeal(played.Table);
    TDeal resumed("Loop", 2, file);
    std::string refusal;
    ASSERT_TRUE(resumed.Load(AsMap(values), &refusal)) << refusal;
    const std::vector<TUndoRecord>& kept = resumed.Table.Journal;
    const std::vector<TUndoRecord>& all = played.Table.Journal;
    ASSERT_LE(kept.size(), MaxJournalEntries);
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(kept.front().GroupStart);
    // The newest entries, those the table itself would keep at its next action.
    const size_t skipped = all.size() - kept.size();
    EXPECT_TRUE(skipped == 0 || all[skipped].GroupStart);
    for (size_t i = 0; i < kept.size(); i += 997) {
        EXPECT_EQ(kept[i].Source->Letter, all[skipped + i].Source->Letter);
        EXPECT_EQ(kept[i].GroupStart, all[skipped + i].GroupStart);
    }
    // Its longest value fits what a reader of the values takes.
    for (const auto& [key, value] : values) EXPECT_LE(value.size(), MaxSavedValue) << key;
    EXPECT_TRUE(Undo(resumed.Table));
    EXPECT_EQ(DumpPiles(resumed.Table), [&] {
        Undo(played.Table);
        return DumpPiles(played.Table);
    }());
}

// Each text is refused whole and leaves the table as it was: damaged, foreign, cut short,
// or a table that cannot be (cards not the game's, a card on two piles or on none, a deck
// that is no deck, turn-overs past their limit).
TEST(SavedDeal, RefusesDamagedForeignOrImpossibleTextWhole) {
    TDeal played("Klondike (Three Passes)", 7, KlondikeFile);
    UseEveryPass(played);
    const TValues saved = AsMap(SaveDeal(played.Table));
    // The n-th number of a value replaced by text.
    auto with = [&](const std::string& key, size_t n, const std::string& text) {
        std::istringstream in(saved.at(key));
        std::string out, word;
        for (size_t i = 0; in >> word; ++i) out += (i ? " " : "") + (i == n ? text : word);
        return out;
    };
    auto times = [](const std::string& word, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += (i ? " " : "") + word;
        return out;
    };
    const int cards = int(played.Table.CardsUsed);
    const std::string pile6 = saved.at("Pile6");
    std::istringstream codes(saved.at("Cards"));
    std::string first, second;
    codes >> first >> second;
    struct Row {
        const char* why;
        std::function<void(TValues&)> damage;
        const char* reason; // a piece of the refusal
    } rows[] = {
        {"another version", [](TValues& v) { v["Version"] = "1"; }, "another version"},
        {"no version", [](TValues& v) { v.erase("Version"); }, "no version"},
        {"another game", [](TValues& v) { v["Game"] = "Spider"; }, "another game"},
        {"another number of piles", [](TValues& v) { v["Piles"] = "12"; }, "number of piles"},
        {"a card code out of range", [&](TValues& v) { v["Cards"] += " 60"; }, "Cards"},
        {"not a number", [](TValues& v) { v["Deck"] = "x"; }, "Deck"},
        {"a value cut short", [&](TValues& v) { v["Deck"] = v["Deck"].substr(0, 100); }, "Deck"},
        {"a card on two piles", [](TValues& v) { v["Pile2"] = v["Pile1"]; }, "two piles"},
        {"a card that does not exist", [](TValues& v) { v["Pile0"] = "250"; }, "Pile0"},
        {"a blank at the end", [](TValues& v) { v["Pile0"] += " "; }, "Pile0"},
        {"a journal entry cut short", [](TValues& v) { v["Journal"] += " 1 2 3"; }, "Journal"},
        {"a journal pile out of range", [](TValues& v) { v["Journal"] = "40 1 0 1 1 0"; },
         "Journal"},
        {"a journal of the old width", [](TValues& v) { v["Journal"] = "7 8 0 1 1"; }, "Journal"},
        {"dice that never roll", [](TValues& v) { v["Dice"] = "0 0 0 0"; }, "Dice"},
        {"a flag that is no flag", [](TValues& v) { v["Won"] = "yes"; }, "Won"},
        {"no turn-overs", [](TValues& v) { v.erase("Turns"); }, "Turns"},
        {"a move count past 32 bits", [](TValues& v) { v["Moves"] = "2147483648"; }, "Moves"},
        // Tables that cannot be.
        {"every card one code",
         [&](TValues& v) {
             v["Cards"] = times("13", cards);
             v["Deck"] = times("13", MaxDeckSlots);
         },
         "cannot be: the deck is no deck"},
        {"every card one code, the deck whole",
         [&](TValues& v) { v["Cards"] = times("13", cards); }, "cannot be: the table holds"},
        {"a card changed into another", [&](TValues& v) { v["Cards"] = with("Cards", 0, second); },
         "the deck dealt it 1"},
        {"a card on no pile", [&](TValues& v) { v["Pile6"] = pile6.substr(0, pile6.rfind(' ')); },
         "lies on no pile"},
        {"cards the deck never dealt",
         [&](TValues& v) { v["DeckLeft"] = std::to_string(played.Table.DeckSize); },
         "the deck dealt it 0"},
        {"turn-overs past the limit", [&](TValues& v) { v["Turns"] = with("Turns", 1, "3"); },
         "turned over 3 times"},
        {"turn-overs given back that were never made",
         [&](TValues& v) { v["Turns"] = with("Turns", 1, "0"); }, "gives back"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TValues damaged = saved;
        row.damage(damaged);
        TDeal other("Klondike (Three Passes)", 5, KlondikeFile);
        UseEveryPass(other);
        const std::string before = DumpPiles(other.Table);
        const size_t journal = other.Table.Journal.size();
        std::string refusal;
        EXPECT_FALSE(other.Load(damaged, &refusal));
        EXPECT_NE(refusal.find(row.reason), std::string::npos) << refusal;
        EXPECT_EQ(DumpPiles(other.Table), before);
        EXPECT_EQ(other.Table.Journal.size(), journal);
        EXPECT_EQ(other.P('S', 1).Turns, 2);
        EXPECT_TRUE(CheckIntegrity(other.Table).empty());
    }
    TDeal empty("Klondike", 5);
    EXPECT_FALSE(empty.Load({}));
}

TEST(SavedDeal, RefusesMoreCardsThanAPileMayHold) {
    TempDir dir;
    const std::string file = dir.Write("cell.INI", "[Cell]\nC1=0.0M1,1\nT1=20.0,4\n");
    TDeal played("Cell", 1, file);
    TValues saved = AsMap(SaveDeal(played.Table));
    // Piles in list order: T1 first, then C1.
    saved["Pile1"] += " " + saved["Pile0"];
    saved["Pile0"] = "";
    TDeal other("Cell", 2, file);
    std::string refusal;
    EXPECT_FALSE(other.Load(saved, &refusal));
    EXPECT_NE(refusal.find("Pile1 holds more cards than the pile may"), std::string::npos)
        << refusal;
}

// A click that gathers A1 onto R1, which shuffles it, and uses R1's one turn: the kept deal
// holds the shuffle with the order and dice it replaced, so that undo after it is put back
// reaches the deal. A damaged shuffle is refused whole.
TEST(SavedDeal, KeepsTheShufflesOfItsJournal) {
    const std::vector<std::string> lines = {"R1=0.0R1,,,,,!:<9A1", "A1=10.0,4,,,!&R1=XX:*R1"};
    testing_support::TTestTable played(lines);
    played.T.ShuffleDeck();
    played.T.DealGame();
    const std::string dealt = played.Cards("A1");
    ASSERT_TRUE(ClickPile(*played.P("R1"), nullptr));
    ASSERT_EQ(played.P("R1")->Turns, 1);
    const auto saved = AsMap(SaveDeal(played.T));
    // Each journal entry's kind is its sixth number.
    const std::string journal = saved.at("Journal");
    std::string kinds;
    for (int entry = 0; Nth(journal, entry * 6 + 4) < journal.size(); ++entry)
        kinds += journal.substr(Nth(journal, entry * 6 + 4) + 1, 1);
    ASSERT_EQ(kinds, "000021") << "four pulls, the shuffle, the turn-over";
    std::string refusal;
    auto load = [&](TTable& table, const TValues& values) {
        return LoadDeal(
            table,
            [&](const std::string& key) {
                auto it = values.find(key);
                return it == values.end() ? std::string() : it->second;
            },
            &refusal);
    };

    testing_support::TTestTable resumed(lines);
    resumed.T.ShuffleDeal(2);
    resumed.T.DealGame();
    ASSERT_TRUE(load(resumed.T, saved)) << refusal;
    EXPECT_EQ(resumed.Dump(), played.Dump());
    EXPECT_EQ(resumed.P("R1")->Turns, 1);
    ASSERT_TRUE(Undo(resumed.T));
    EXPECT_EQ(resumed.Cards("A1"), dealt);
    EXPECT_EQ(resumed.P("R1")->Turns, 0);
    EXPECT_EQ(resumed.T.Random, played.T.Journal[4].Dice) << "the dice before the shuffle";

    // Shuffles holds the four dice words, the number of cards, then the cards, top first.
    const std::string shuffles = saved.at("Shuffles");
    const std::string noDice = "0 0 0 0" + shuffles.substr(Nth(shuffles, 3));
    const std::string topTwice =
        shuffles.substr(0, Nth(shuffles, 5)) + " " +
        shuffles.substr(Nth(shuffles, 4) + 1, Nth(shuffles, 5) - Nth(shuffles, 4) - 1) +
        shuffles.substr(Nth(shuffles, 6));
    const std::string lastKindThree = journal.substr(0, journal.size() - 1) + "3";
    struct Row {
        const char* why;
        const char* key;
        std::string value;
    } rows[] = {
        {"a kind that is none", "Journal", lastKindThree},
        {"a shuffle entry without its order", "Shuffles", ""},
        {"a shuffle whose dice never roll", "Shuffles", noDice},
        {"a shuffle with a card twice", "Shuffles", topTwice},
        {"a shuffle cut short", "Shuffles", shuffles.substr(0, Nth(shuffles, 6))},
        {"a shuffle no entry names", "Shuffles", shuffles + " 1 1 1 1 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        auto damaged = saved;
        damaged[row.key] = row.value;
        testing_support::TTestTable other(lines);
        other.T.ShuffleDeal(2);
        other.T.DealGame();
        const std::string before = other.Dump();
        EXPECT_FALSE(load(other.T, damaged));
        EXPECT_EQ(other.Dump(), before);
    }
}

} // namespace
