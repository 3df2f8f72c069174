// Rules of the bundled games that a random deal seldom shows, played on positions laid out
// by hand on the bundled definitions: Spider's completed runs and its stock, Canfield's
// spaces.
#include "model/game.h"
#include "model/table.h"
#include "platform/profile.h"
#include "play/move.h"
#include "play/pointer.h"
#include "play/undo.h"
#include "support/table_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string BundledFile = std::string(DAVAV_SOURCE_DIR) + "/games/davav.INI";

bool LoadBundled(TTable& table, const std::string& game) {
    if (table.LoadGame(BundledFile, game.c_str())) return true;
    for (const std::string& file : ReadGameFiles(BundledFile))
        if (table.LoadGame(std::string(DAVAV_SOURCE_DIR) + "/games/" + file, game.c_str()))
            return true;
    return false;
}

class BundledGame : public ::testing::Test {
  protected:
    // Loads a bundled game, from the main file or a further one, with every pile empty,
    // ready for Lay.
    void Load(const char* game) { ASSERT_TRUE(LoadBundled(t.T, game)) << game; }

    // Where a player presses a pile's top card, or its base when it is empty.
    static POINT Top(const TPile* pile) {
        if (const TCard* c = pile->Top) return {int16_t(c->X + c->Width / 2), int16_t(c->Y + 10)};
        return {int16_t(pile->X + pile->Width / 2), int16_t(pile->Y + pile->Height / 2)};
    }

    void Drag(const char* from, const char* to) {
        const POINT a = Top(t.P(from));
        PointerDown(t.T, a.x, a.y);
        const POINT b = Top(t.P(to));
        PointerMove(t.T, b.x, b.y);
        PointerUp(t.T, b.x, b.y);
    }

    void Click(const char* pile) {
        const POINT a = Top(t.P(pile));
        PointerDown(t.T, a.x, a.y);
        PointerUp(t.T, a.x, a.y);
    }

    testing_support::TTestTable t;
};

constexpr const char* SpadesKingToTwo = "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S";

TEST_F(BundledGame, SpiderSendsARunOfOneSuitToTheFirstEmptyFoundation) {
    Load("Spider");
    t.Lay("T1", std::string("-5H ") + SpadesKingToTwo);
    t.Lay("T2", "9H AS");
    t.Lay("T3", SpadesKingToTwo);
    t.Lay("T4", "9H AS");
    const std::string laid = t.Dump();

    // The ace completes T1's run: all thirteen go to F1, king on top, and T1's face-down
    // five turns up.
    Drag("T2", "T1");
    EXPECT_EQ(t.Cards("F1"), "AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS");
    EXPECT_EQ(t.Cards("T1"), "5H");
    // The second run finds F1 taken and goes to F2.
    Drag("T4", "T3");
    EXPECT_EQ(t.P("F2")->Count, 13);
    EXPECT_EQ(t.Cards("T3"), "");

    // Each undo takes back one drag with the run it completed.
    EXPECT_TRUE(Undo(t.T));
    EXPECT_TRUE(Undo(t.T));
    EXPECT_EQ(t.Dump(), laid);
    EXPECT_FALSE(Undo(t.T));
}

TEST_F(BundledGame, SpiderRunOfMixedSuitsStays) {
    Load("Spider");
    t.Lay("T1", "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2H");
    t.Lay("T2", "AS");
    Drag("T2", "T1");
    EXPECT_EQ(t.P("T1")->Count, 13);
    EXPECT_EQ(t.P("F1")->Count, 0);
}

TEST_F(BundledGame, SpiderStockDealsOnlyWhenNoColumnIsEmpty) {
    Load("Spider");
    for (int i = 1; i <= 9; ++i) t.Lay("T" + std::to_string(i), "9H");
    t.Lay("S1", "-AC -2C -3C -4C -5C -6C -7C -8C -9C -TC -JC");
    // T10 is empty: the click does nothing.
    Click("S1");
    EXPECT_EQ(t.P("S1")->Count, 11);
    t.Lay("T10", "9H");
    // The top card goes to T1, the next to T2, and so on, each face up.
    Click("S1");
    EXPECT_EQ(t.Cards("S1"), "-AC");
    EXPECT_EQ(t.Cards("T1"), "9H JC");
    EXPECT_EQ(t.Cards("T10"), "9H 2C");
}

TEST_F(BundledGame, CanfieldFillsASpaceFromTheReserveThenFromTheWaste) {
    Load("Canfield");
    t.Lay("F1", "5C");
    t.Lay("T1", "AH");
    t.Lay("T2", "2S");
    t.Lay("T3", "9D");
    t.Lay("T4", "4S");
    t.Lay("S1", "-7D -4H -3H");

    // The reserve is empty: the space stays open, and only the waste may fill it.
    Drag("T1", "T2");
    EXPECT_EQ(t.Cards("T2"), "2S AH");
    EXPECT_EQ(t.Cards("T1"), "");
    Drag("T3", "T1");
    EXPECT_EQ(t.Cards("T1"), "") << "a tableau card never goes into a space";
    Click("S1");
    EXPECT_EQ(t.Cards("W1"), "3H 4H 7D") << "three cards, the third on top";
    Drag("W1", "T1");
    EXPECT_EQ(t.Cards("T1"), "7D");

    // With cards in the reserve, a space is filled at once by its top card.
    t.Lay("R1", "QD QS");
    t.Lay("T3", "8C");
    Drag("T1", "T3");
    EXPECT_EQ(t.Cards("T3"), "9D 8C 7D");
    EXPECT_EQ(t.Cards("T1"), "QS");
    EXPECT_EQ(t.Cards("R1"), "QD");
    // One undo takes back the move and the refill together.
    EXPECT_TRUE(Undo(t.T));
    EXPECT_EQ(t.Cards("T1"), "7D");
    EXPECT_EQ(t.Cards("R1"), "QD QS");
}

TEST_F(BundledGame, SuperiorCanfieldSpaceTakesAnyCard) {
    Load("Superior Canfield");
    t.Lay("F1", "5C");
    t.Lay("T2", "9D");
    t.Lay("T3", "2S");
    t.Lay("R1", "KH");
    Drag("T2", "T1");
    EXPECT_EQ(t.Cards("T1"), "9D") << "a tableau card goes into a space";
    Drag("R1", "T2");
    EXPECT_EQ(t.Cards("T2"), "KH");
    Drag("T3", "T1");
    EXPECT_EQ(t.Cards("T1"), "9D") << "a black two does not go on the nine";
}

TEST_F(BundledGame, StrategyStockCardNeverGoesToAFoundation) {
    Load("Strategy");
    t.Lay("F1", "AH");
    t.Lay("S1", "2H");
    // Not even the last card of the stock: while it is held, the stock is not empty yet.
    Drag("S1", "F1");
    Click("S1");
    EXPECT_EQ(t.Cards("F1"), "AH");
    EXPECT_EQ(t.Cards("W1"), "2H") << "a click sends it to the first waste pile";
}

// Where each foundation of the games that build round the corner, or twice over, or to
// an hour, must stop: the laid cards, and whether one more card is taken.
TEST_F(BundledGame, FoundationsStopWhereTheirGameSays) {
    const std::string hearts = "AH 2H 3H 4H 5H 6H 7H 8H 9H TH JH QH KH";
    const std::string sixToAce = "6C 5H 4S 3D 2C AH";
    const struct {
        const char* game;
        const char* pile;
        std::string laid;
        const char *source, *offered;
        bool taken;
    } cases[] = {
        {"Double FreeCell", "F1", hearts, "T1", "AH", true},
        {"Double FreeCell", "F1", hearts + " " + hearts, "T1", "AH", false},
        {"Grandfather's Clock", "F1", "TH JH QH KH", "T1", "AH", true},
        {"Grandfather's Clock", "F1", "TH JH QH KH AH", "T1", "2H", false},
        {"Grandfather's Clock", "F12", "9C TC JC QC", "T1", "KC", false},
        {"Napoleon's Tomb", "F1", sixToAce, "W1", "6D", true},
        {"Napoleon's Tomb", "F1", sixToAce, "W1", "7D", false},
        {"Napoleon's Tomb", "F1", sixToAce + " " + sixToAce + " " + sixToAce + " " + sixToAce, "W1",
         "6D", false},
        {"Napoleon's Tomb", "G1", "7H 8S 9D TC JH QS KD", "W1", "AH", false},
        {"Sultan", "F1", "KC", "W1", "AC", true},
        {"Sultan", "F7", "KH " + hearts.substr(0, hearts.size() - 3), "W1", "KH", false},
        {"Sultan", "F2", hearts.substr(0, hearts.size() - 3), "W1", "KH", false},
        {"Sultan", "K1", "KH", "W1", "AH", false},
        {"Eagle Wing", "T1", "9D 8D", "W1", "7D", true},
        {"Eagle Wing", "T1", "9D 8D 7D", "W1", "6D", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + c.pile + ": " + c.laid + " + " + c.offered);
        Load(c.game);
        t.Lay(c.pile, c.laid);
        EXPECT_EQ(DropAccepted(*t.P(c.pile), t.Chain(c.offered), t.P(c.source)), c.taken);
    }
}

TEST_F(BundledGame, EagleWingTrunkFillsSpacesAndShowsItsLastCard) {
    Load("Eagle Wing");
    t.Lay("F1", "8C");
    t.Lay("T1", "8H");
    t.Lay("T2", "6H");
    t.Lay("R1", "-5H -9H");
    // 8H starts a foundation; the trunk fills the space face up, and its last card turns
    // up, to be played like any other.
    Click("T1");
    EXPECT_EQ(t.Cards("F2"), "8H");
    EXPECT_EQ(t.Cards("T1"), "9H");
    EXPECT_EQ(t.Cards("R1"), "5H");
    Drag("R1", "T2");
    EXPECT_EQ(t.Cards("T2"), "6H 5H");
    // With the trunk empty, a space stays open and takes any card.
    Drag("T1", "F2");
    EXPECT_EQ(t.Cards("T1"), "");
    t.Lay("W1", "QS");
    Drag("W1", "T1");
    EXPECT_EQ(t.Cards("T1"), "QS");
}

TEST_F(BundledGame, FoundationCardsAreOutOfPlayWhereTheBooksSaySo) {
    // Each game's column takes the foundation's two from anywhere else.
    const struct {
        const char *game, *three;
    } cases[] = {
        {"Yukon", "3S"},     {"Russian Solitaire", "3H"},   {"Alaska", "3H"},
        {"Moosehide", "3S"}, {"Australian Patience", "3H"}, {"Westcliff", "3S"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        Load(c.game);
        t.Lay("F1", "AH 2H");
        t.Lay("T1", c.three);
        t.Lay("T2", "2H");
        Drag("F1", "T1");
        Click("F1");
        EXPECT_EQ(t.Cards("F1"), "AH 2H");
        Drag("T2", "T1");
        EXPECT_EQ(t.Cards("T1"), std::string(c.three) + " 2H") << "the column takes a two";
    }
}

// The game sections of the Games menu, submenus included.
void MenuGames(const std::string& section, std::vector<std::string>& games) {
    for (int n = 1;; ++n) {
        const std::string item = profile::ReadString(
            section.c_str(), ("ITEM" + std::to_string(n)).c_str(), "", 80, BundledFile);
        const size_t comma = item.find(',');
        if (comma == std::string::npos || comma + 1 == item.size()) break;
        std::string name = item.substr(comma + 1);
        if (const size_t amp = name.find('&'); amp != std::string::npos) name.erase(amp, 1);
        if (item[0] == 'G' || item[0] == 'g') games.push_back(name);
        if (item[0] == 'S' || item[0] == 's') MenuGames(name, games);
    }
}

// In a game of two decks or more, a foundation built round the corner (a king, then an
// ace) would take the other deck's card of its starting rank once complete. Each empty
// foundation of every such game, beside the cards the deal gives the others, is built by
// the first card it takes, as long as it takes one; it must stop at thirteen. (Spider's
// foundations take nothing from a player.)
TEST(BundledGames, NoFoundationOfSeveralDecksHoldsMoreThanThirteenCards) {
    std::vector<std::string> games;
    MenuGames("GAMES", games);
    int built = 0;
    for (const std::string& game : games) {
        testing_support::TTestTable t;
        ASSERT_TRUE(LoadBundled(t.T, game)) << game;
        if (t.T.DeckSize <= 52) continue;
        // The foundations as dealt (a dealt card may fix the starting rank), on a table
        // whose card store holds nothing else.
        t.T.ShuffleDeal(1);
        t.T.DealGame();
        std::vector<std::pair<std::string, std::string>> dealt;
        for (TPile* p = t.T.Piles; p; p = p->Next) {
            const std::string name = std::string(1, p->Letter) + std::to_string(p->Number);
            if (p->Letter == 'F' && p->Top) dealt.emplace_back(name, t.Cards(name));
        }
        ASSERT_TRUE(LoadBundled(t.T, game));
        for (const auto& [name, cards] : dealt) t.Lay(name, cards);
        TPile* source = nullptr; // a pile that is no foundation, for the drops to come from
        for (TPile* p = t.T.Piles; p; p = p->Next)
            if (p->Letter != 'F') source = p;
        std::vector<TCard*> offered; // one card of each code, detached
        for (int16_t code = 1; code <= 52; ++code) offered.push_back(t.Chain(CardText(code)));
        for (TPile* f = t.T.Piles; f; f = f->Next) {
            if (f->Letter != 'F' || f->Top) continue;
            for (int placed = 0;; ++placed) {
                size_t taken = 0;
                while (taken < offered.size() && !DropAccepted(*f, offered[taken], source)) ++taken;
                if (taken == offered.size()) break;
                ASSERT_LT(placed, 13) << game << ": F" << int(f->Number) << " "
                                      << t.Cards("F" + std::to_string(f->Number));
                f->Attach(offered[taken]);
                offered[taken] = t.Chain(CardText(int16_t(taken + 1)));
                if (placed == 12) ++built;
            }
        }
    }
    // Every foundation of the Forty Thieves family alone is built to thirteen.
    EXPECT_GT(built, 100);
}

} // namespace
