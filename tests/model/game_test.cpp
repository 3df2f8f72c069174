// Loading a game section into the table, and finding a chosen game across the main file
// and the further files of [GAMES] FILES.
#include "model/game.h"
#include "model/pile.h"
#include "model/table.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "support/fixtures.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using testing_support::TempDir;
using testing_support::TTestTable;

namespace {

class Game : public testing::Test {
  protected:
    void SetUp() override { SetProgramDirectory(dir.Path()); }
    // Writes a definition file into the program directory; returns its path.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir.Write(name, text);
        profile::FlushCache();
        return path;
    }
    // The pile keys of the table's list, head first, as letter and number.
    std::vector<std::string> PileNames() const {
        std::vector<std::string> names;
        for (TPile* p = table.Piles; p; p = p->Next)
            names.push_back(std::string(1, p->Letter) + std::to_string(p->Number));
        return names;
    }
    TempDir dir;
    TTestTable t; // no piles until a game is loaded
    TTable& table = t.T;
};

using Names = std::vector<std::string>;

TEST_F(Game, LoadGameBuildsPilesInReverseKeyOrderLaidOut) {
    const std::string file = Write("MAIN.INI", "[Other]\nZ1=0R0\n"
                                               "[Klon]\n"
                                               "HELP=Klon,Play it\n"
                                               "A1=0R0,D1,K?\n"
                                               "B1=10D0\n"
                                               "HELP_A=Stock,Click\n");
    table.DeckSize = 0;
    table.DeckLeft = 7;
    table.ActionUnderWay = true; // a press in progress
    ASSERT_TRUE(table.LoadGame(file, "KLON"));
    EXPECT_EQ(PileNames(), (Names{"B1", "A1"}));
    EXPECT_EQ(table.GameName, "KLON");
    EXPECT_EQ(table.DeckSize, 52);
    EXPECT_EQ(table.DeckLeft, 52);
    EXPECT_FALSE(table.ActionUnderWay);

    TPile& b1 = *table.Piles;
    TPile& a1 = *b1.Next;
    EXPECT_EQ(a1.DealSpec, "D1");
    EXPECT_EQ(a1.DropRule, "K?");
    // Laid out on the grid and measured against the client size before the first resize.
    EXPECT_EQ(a1.X, 7);
    EXPECT_EQ(b1.X, 85);
    EXPECT_EQ(a1.FanX, 17);
    EXPECT_EQ(a1.RoomX, 85 - 78 - 2);
    EXPECT_EQ(b1.RoomY, 480 - 105 - 2);
    EXPECT_EQ(b1.Top, nullptr);
}

TEST_F(Game, LoadGameClearsTheTableFirst) {
    const std::string file = Write("MAIN.INI", "[G]\nA1=0R0\n[H]\nDECKS=2\nHELP=x,y\n");
    ASSERT_TRUE(table.LoadGame(file, "G"));
    t.Lay("A1", "AH 2H 3H");
    for (int i = 0; i < 3; ++i) table.BeginUndoGroup(i == 0);

    // Only DECKS and HELP: no pile, so the section counts as missing.
    EXPECT_FALSE(table.LoadGame(file, "H"));
    EXPECT_EQ(table.Piles, nullptr);
    EXPECT_TRUE(table.Journal.empty());
    EXPECT_EQ(table.GameName, "H");

    ASSERT_TRUE(table.LoadGame(file, "G"));
    EXPECT_FALSE(table.LoadGame(file, "Missing"));
    EXPECT_EQ(table.Piles, nullptr);
    ASSERT_TRUE(table.LoadGame(file, "G"));
    EXPECT_FALSE(table.LoadGame(dir.Path() + "NONE.INI", "G"));
    EXPECT_EQ(table.Piles, nullptr);

    // Without a section name nothing changes.
    ASSERT_TRUE(table.LoadGame(file, "G"));
    TPile* piles = table.Piles;
    EXPECT_FALSE(table.LoadGame(file, nullptr));
    EXPECT_EQ(table.Piles, piles);
    EXPECT_EQ(table.GameName, "G");
}

TEST_F(Game, DeckSizeFromDecks) {
    struct Case {
        const char* lines;
        int16_t deckSize;
    } cases[] = {
        {"", 52},           {"DECKS=0\n", 52},        {"DECKS=1\n", 52},
        {"DECKS=2\n", 104}, {"DECKS=3 decks\n", 156}, {"DECKS=4\n", 208},
        {"DECKS=9\n", 208}, {"DECKS=65535\n", 208},   {"DECKS=x3\n", 52},
        {"DECKS=\n", 52},   {"DECKS= 2\n", 104}, // blanks around a value are not part of it
        {"decks=3\n", 156}, {"DeCkS=2\n", 104},       {"DECKS=3\nDECKS=2\n", 156},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const std::string file =
            Write("D" + std::to_string(n++) + ".INI", std::string("[G]\n") + c.lines + "A1=0R0\n");
        ASSERT_TRUE(table.LoadGame(file, "G"));
        EXPECT_EQ(table.DeckSize, c.deckSize);
        EXPECT_EQ(table.DeckLeft, 52);
        EXPECT_EQ(PileNames(), (Names{"A1"}));
    }
}

TEST_F(Game, OnlyPileKeysMakePiles) {
    const std::string file = Write("MAIN.INI", "[G]\n"
                                               "A0=0R0\n"
                                               "A256=0R0\n"
                                               "HELP=t,x\n"
                                               "HELP_A=t,x\n"
                                               "Ab3=0R0\n"
                                               "A1B2=0D0\n"
                                               "A\n"
                                               "B5\n"
                                               "C7=\n"
                                               "D8=,D1\n"
                                               "\x01\x02=0R0\n"
                                               "=0R0\n"
                                               "x9=1R0,,,,,,,,\n");
    ASSERT_TRUE(table.LoadGame(file, "G"));
    EXPECT_EQ(PileNames(), (Names{"x9", "A1", "A3"}));
}

TEST_F(Game, ValuesAreCutToTheirCapacity) {
    const std::string deal(2000, 'd');
    const std::string file = Write("MAIN.INI", "[G]\nA1=0R0," + deal + ",K?\n");
    ASSERT_TRUE(table.LoadGame(file, "G"));
    EXPECT_EQ(table.Piles->DealSpec.size(), 1024u - 4u);
    EXPECT_EQ(table.Piles->DropRule, "");
}

TEST_F(Game, ALongSectionIsReadOnlyAsFarAsItsKeyListFits) {
    // 10,000 keys A1 .. A10000; the key list holds A1 .. A9 (2 + 1 characters each),
    // A10 .. A99 (4) and then 127 keys of 5 characters: 226 keys in 1024 characters.
    std::string text = "[G]\n";
    for (int i = 1; i <= 10000; ++i) text += "A" + std::to_string(i) + "=0.0\n";
    const std::string file = Write("MAIN.INI", text);
    ASSERT_TRUE(table.LoadGame(file, "G"));
    const Names names = PileNames();
    ASSERT_EQ(names.size(), 226u);
    EXPECT_EQ(names.front(), "A226");
    EXPECT_EQ(names.back(), "A1");
}

TEST_F(Game, RandomBytesGiveNoBrokenPile) {
    std::mt19937 random(12345);
    const char alphabet[] = "[]=,\n\r;AZaz09 .DRLUMI_\x01\xff";
    for (int round = 0; round < 20; ++round) {
        std::string text = round % 2 ? "[G]\n" : "";
        for (int i = 0; i < 20000; ++i) {
            const unsigned r = random();
            text += (r & 1) ? char(r >> 8) : alphabet[(r >> 8) % (sizeof alphabet - 1)];
        }
        const std::string file = Write("R" + std::to_string(round) + ".INI", text);
        for (const char* section : {"G", "A", "", "Z=z"}) {
            table.LoadGame(file, section);
            for (TPile* p = table.Piles; p; p = p->Next) {
                EXPECT_FALSE(p->LayoutSpec.empty());
                EXPECT_NE(p->Number, 0);
                EXPECT_EQ(p->Width, 71);
            }
        }
    }
}

TEST(GameFiles, SplitAtEveryComma) {
    struct Case {
        const char* value;
        Names files;
    } cases[] = {
        {"", {}},
        {"A.INI", {"A.INI"}},
        {"A.INI,B.INI", {"A.INI", "B.INI"}},
        {"A.INI,,B.INI", {"A.INI", "", "B.INI"}},
        {",B.INI", {"", "B.INI"}},
        {"A.INI,", {"A.INI"}},
        {",", {""}},
        {",,", {"", ""}},
    };
    TempDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string file = dir.Write("M" + std::to_string(n++) + ".INI",
                                           std::string("[GAMES]\nFILES=") + c.value + "\n");
        profile::FlushCache();
        EXPECT_EQ(ReadGameFiles(file), c.files);
    }
    EXPECT_EQ(ReadGameFiles(dir.Path() + "MISSING.INI"), Names{});
}

TEST(GameFiles, LimitsOfTheList) {
    TempDir dir;
    // 40 names of 3 characters: more than 32 entries, within 256 characters.
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += (i ? "," : "") + std::string("F") + char('A' + i % 26) + char('0' + i / 26);
    profile::FlushCache();
    const Names files = ReadGameFiles(dir.Write("MANY.INI", "[GAMES]\nFILES=" + many + "\n"));
    ASSERT_EQ(files.size(), 32u);
    EXPECT_EQ(files[0], "FA0");
    EXPECT_EQ(files[31], "FF1");

    // 30 names of 10 characters: the value is cut at 256 characters, inside the 24th.
    std::string longer;
    for (int i = 0; i < 30; ++i)
        longer += (i ? "," : "") + std::string("NAME") + char('A' + i) + "X.INI";
    profile::FlushCache();
    const Names cut = ReadGameFiles(dir.Write("LONG.INI", "[GAMES]\nFILES=" + longer + "\n"));
    ASSERT_EQ(cut.size(), 24u);
    EXPECT_EQ(cut[22], "NAMEWX.INI");
    EXPECT_EQ(cut[23], "NAM");
}

TEST_F(Game, GameFilePathIsRelativeToTheProgramDirectory) {
    EXPECT_EQ(GameFilePath(""), "");
    EXPECT_EQ(GameFilePath("MORE.INI"), dir.Path() + "MORE.INI");
}

TEST_F(Game, FindGameSearchesMainFileThenEntriesInOrder) {
    const std::string main = Write("MAIN.INI", "[GAMES]\nFILES=A.INI,,B.INI,C.INI\n"
                                               "[Main]\nM1=0R0\n"
                                               "[Both]\nM1=0R0\n"
                                               "[Empty]\nDECKS=2\nHELP=t,x\n");
    Write("A.INI", "[Both]\nA1=0R0\n[InA]\nA1=0R0\n[InAB]\nA1=0R0\n[Empty]\nA1=0R0\n");
    Write("B.INI", "[InB]\nB1=0R0\n[InAB]\nB1=0R0\n");
    Write("C.INI", "[InC]\nC1=0R0\n");
    const Names files = ReadGameFiles(main);
    ASSERT_EQ(files, (Names{"A.INI", "", "B.INI", "C.INI"}));

    struct Case {
        const char* section;
        int16_t source;
        Names piles;
    } cases[] = {
        {"Main", -1, {"M1"}}, {"Both", -1, {"M1"}}, {"InA", 0, {"A1"}},
        {"Empty", 0, {"A1"}}, {"InAB", 0, {"A1"}},  {"InB", 2, {"B1"}},
        {"InC", 3, {"C1"}},   {"Nowhere", -2, {}},  {"main", -1, {"M1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        ASSERT_TRUE(table.LoadGame(main, "Main")); // a game from before
        EXPECT_EQ(FindGame(table, main, files, c.section), c.source);
        EXPECT_EQ(PileNames(), c.piles);
        EXPECT_EQ(table.Piles ? table.Piles->Top : nullptr, nullptr); // not dealt
    }
    EXPECT_EQ(FindGame(table, main, {}, "InA"), -2);
    ASSERT_TRUE(table.LoadGame(main, "Main"));
    EXPECT_EQ(FindGame(table, main, files, nullptr), -2);
}

TEST_F(Game, FindGameLooksAtTheFirst32EntriesOnly) {
    std::string list;
    for (int i = 1; i <= 40; ++i) {
        const std::string name = "F" + std::to_string(i);
        list += (i > 1 ? "," : "") + name;
        Write(name, "[G" + std::to_string(i) + "]\nA1=0R0\n");
    }
    const std::string main = Write("MAIN.INI", "[GAMES]\nFILES=" + list + "\n");
    const Names files = ReadGameFiles(main);
    ASSERT_EQ(files.size(), 32u);
    EXPECT_EQ(FindGame(table, main, files, "G1"), 0);
    EXPECT_EQ(FindGame(table, main, files, "G32"), 31);
    EXPECT_EQ(FindGame(table, main, files, "G33"), -2);
    EXPECT_EQ(table.Piles, nullptr);

    // A longer list handed in is still searched only as far as 32 entries.
    Names all;
    for (int i = 1; i <= 40; ++i) all.push_back("F" + std::to_string(i));
    EXPECT_EQ(FindGame(table, main, all, "G33"), -2);
}

} // namespace
