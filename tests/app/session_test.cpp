// The deal kept at exit: resumed with its turn-overs, or, when it cannot be, moved aside
// (never deleted, never resumed half or impossible) and the player told once; never
// written over; and what cannot be written is said once.
#include "app/session.h"
#include "model/journal.h"
#include "model/notation.h"
#include "model/table.h"
#include "platform/profile.h"
#include "play/pointer.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

const std::string Games = std::string(DAVAV_SOURCE_DIR) + "/games/klondike.INI";
const char* const Game = "Klondike (Three Passes)";

struct TDealt {
    TTable Table;
    explicit TDealt(int32_t deal = 7) {
        Table.SetCardSize(71, 96);
        EXPECT_TRUE(Table.LoadGame(Games, Game));
        Table.ShuffleDeal(deal);
        Table.DealGame();
    }
    TPile& Stock() { return *Table.FindPile('S', 1); }
};

// The kept deals of a folder (its statistics aside).
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("deal"))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A deal of Klondike (Three Passes) played through both of its passes, kept at exit in dir.
std::string KeepPlayedDeal(const TempDir& dir, TDealt& played) {
    TDealSession session(dir.Path());
    session.Begin(Game);
    TPile& stock = played.Stock();
    for (int i = 0; i < 100 && stock.Turns < 2; ++i) ClickPile(stock, stock.Top);
    EXPECT_EQ(stock.Turns, 2);
    session.Acted(played.Table);
    session.KeepAtExit(played.Table);
    profile::FlushCache();
    return ReadFile(dir.Path() + "deal.ini");
}

TEST(KeptDeal, ComesBackWithItsTurnOversAndIsThenForgotten) {
    TempDir dir;
    TDealt played;
    KeepPlayedDeal(dir, played);
    TDealt resumed(3);
    TDealSession session(dir.Path());
    ASSERT_TRUE(session.ResumeKept(resumed.Table));
    EXPECT_TRUE(session.Started());
    EXPECT_EQ(DumpPiles(resumed.Table), DumpPiles(played.Table));
    EXPECT_EQ(resumed.Stock().Turns, 2);
    EXPECT_TRUE(session.TakeNotices().empty());
    EXPECT_TRUE(Entries(dir.Path()).empty());
}

// Each kept file that cannot be resumed leaves the table as dealt, is moved aside whole
// (a second one beside the first, not over it), and is told once.
TEST(KeptDeal, OneThatCannotBeResumedIsMovedAsideAndToldOnce) {
    TempDir source;
    TDealt played;
    const std::string good = KeepPlayedDeal(source, played);
    // The kept text with one key's value replaced.
    auto replaced = [](const std::string& text, const std::string& key, const std::string& value) {
        const size_t at = text.find("\n" + key + "=") + 1;
        const size_t end = text.find('\n', at);
        return text.substr(0, at) + key + "=" + value + text.substr(end);
    };
    std::string journal;
    for (size_t i = 0; i <= MaxJournalEntries; ++i) journal += i ? " 1 2 0 1 0 0" : "1 2 0 1 1 0";
    std::string kings, deck;
    for (int i = 0; i < played.Table.CardsUsed; ++i) kings += i ? " 13" : "13";
    for (int i = 0; i < MaxDeckSlots; ++i) deck += i ? " 13" : "13";
    const struct {
        const char* why;
        std::string text;
        const char* reason;
    } rows[] = {
        {"another version", replaced(good, "Version", "1"), "another version"},
        {"another game", replaced(good, "Game", "Klondike"), "another game"},
        {"cut short", good.substr(0, good.size() / 2), "damaged"},
        {"a journal past the bound", replaced(good, "Journal", journal), "Journal"},
        {"fifty-two kings", replaced(replaced(good, "Deck", deck), "Cards", kings),
         "cannot be: the deck is no deck"},
        {"one code, the deck whole", replaced(good, "Cards", kings), "cannot be: the table holds"},
        {"a card on two piles", replaced(good, "Pile3", "0"), "two piles"},
        {"not a kept deal at all", "hello\n", "no version"},
        {"larger than any kept deal", std::string(9 << 20, 'x'), "larger than any"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TempDir dir;
        const std::string& text = row.text;
        dir.Write("deal.ini", text);
        dir.Write("deal-refused.ini", "an earlier one\n");
        TDealt table(5);
        const std::string dealt = DumpPiles(table.Table);
        TDealSession session(dir.Path());
        EXPECT_FALSE(session.ResumeKept(table.Table));
        EXPECT_FALSE(session.Started());
        EXPECT_EQ(DumpPiles(table.Table), dealt);
        EXPECT_EQ(Entries(dir.Path()),
                  (std::vector<std::string>{"deal-refused-2.ini", "deal-refused.ini"}));
        EXPECT_EQ(ReadFile(dir.Path() + "deal-refused-2.ini"), text);
        EXPECT_EQ(ReadFile(dir.Path() + "deal-refused.ini"), "an earlier one\n");
        const std::vector<std::string> notices = session.TakeNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find(row.reason), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find("deal-refused-2.ini"), std::string::npos) << notices[0];
        EXPECT_TRUE(session.TakeNotices().empty());
    }
}

// A deal kept at exit never goes over one kept before that this copy did not resume
// (another copy's, or one passed over for a game chosen at start).
TEST(KeptDeal, IsNeverWrittenOverAnotherKeptDeal) {
    TempDir dir;
    TDealt first;
    const std::string kept = KeepPlayedDeal(dir, first);
    TDealt second(9);
    TDealSession session(dir.Path());
    session.Begin(Game);
    ClickPile(second.Stock(), second.Stock().Top);
    session.Acted(second.Table);
    session.KeepAtExit(second.Table);
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"deal-earlier.ini", "deal.ini"}));
    EXPECT_EQ(ReadFile(dir.Path() + "deal-earlier.ini"), kept);
    const std::vector<std::string> notices = session.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("deal-earlier.ini"), std::string::npos);
}

// The largest move count a kept deal holds resumes, and a further move keeps it there.
TEST(KeptDeal, TheLargestMoveCountStaysThere) {
    TempDir dir;
    TDealt played;
    const std::string good = KeepPlayedDeal(dir, played);
    const size_t at = good.find("\nMoves=") + 1;
    dir.Write("deal.ini",
              good.substr(0, at) + "Moves=2147483647" + good.substr(good.find('\n', at)));
    profile::FlushCache();
    TDealt resumed(2);
    TDealSession session(dir.Path());
    ASSERT_TRUE(session.ResumeKept(resumed.Table));
    EXPECT_EQ(resumed.Table.Moves, INT32_MAX);
    TPile& stock = resumed.Stock();
    ASSERT_NE(stock.Top, nullptr);
    ASSERT_TRUE(ClickPile(stock, stock.Top));
    EXPECT_EQ(resumed.Table.Moves, INT32_MAX);
}

// Statistics that cannot be written (a folder in the file's place, a read-only file) are
// told once, not at every deal.
TEST(KeptDeal, StatisticsThatCannotBeWrittenAreToldOnce) {
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder in its place" : "read-only");
        TempDir dir;
        if (folder) {
            ASSERT_EQ(mkdir((dir.Path() + "statistics.ini").c_str(), 0700), 0);
        } else {
            dir.Write("statistics.ini", "[Statistics]\nVersion=1\n");
            chmod((dir.Path() + "statistics.ini").c_str(), 0444);
        }
        profile::FlushCache();
        TDealt table;
        TDealSession session(dir.Path());
        std::vector<std::string> notices;
        for (int deal = 0; deal < 3; ++deal) {
            session.Begin(Game);
            ClickPile(table.Stock(), table.Stock().Top);
            session.Acted(table.Table);
            for (const std::string& text : session.TakeNotices()) notices.push_back(text);
        }
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find(folder ? "a folder stands in its place" : "read-only"),
                  std::string::npos)
            << notices[0];
    }
}

} // namespace
