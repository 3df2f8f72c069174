// The player's record: counted through deals won clean, won with help and abandoned, kept
// across a restart, and a damaged or newer file read as far as it makes sense.
#include "app/statistics.h"
#include "platform/profile.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

void ExpectRecord(const TGameRecord& r, int played, int won, int clean, int streak, int best,
                  int seconds, int moves) {
    EXPECT_EQ(r.Played, played);
    EXPECT_EQ(r.Won, won);
    EXPECT_EQ(r.WonClean, clean);
    EXPECT_EQ(r.Streak, streak);
    EXPECT_EQ(r.BestStreak, best);
    EXPECT_EQ(r.BestSeconds, seconds);
    EXPECT_EQ(r.FewestMoves, moves);
}

TEST(Statistics, CountsDealsWinsHelpAndStreaksAndKeepsThem) {
    TempDir dir;
    // The folder need not be there yet: a fresh account has none.
    const std::string file = dir.Path() + "share/davav/statistics.ini";
    {
        TStatistics stats(file);
        ExpectRecord(stats.Read("Klondike"), 0, 0, 0, 0, 0, -1, -1);
        stats.DealStarted("Klondike");
        stats.DealWon("Klondike", 300, 120, true); // clean
        stats.DealStarted("Klondike");
        stats.DealWon("Klondike", 200, 150, false); // with undo
        stats.DealStarted("Klondike");
        stats.DealLost("Klondike"); // abandoned for a new deal
        stats.DealStarted("Golf");
    }
    profile::FlushCache();
    TStatistics again(file);
    ExpectRecord(again.Read("Klondike"), 3, 2, 1, 0, 2, 200, 120);
    ExpectRecord(again.Read("Golf"), 1, 0, 0, 0, 0, -1, -1);
    EXPECT_EQ(again.Games(), (std::vector<std::string>{"Klondike", "Golf"}));

    again.Reset("Golf");
    ExpectRecord(again.Read("Golf"), 0, 0, 0, 0, 0, -1, -1);
    ExpectRecord(again.Read("Klondike"), 3, 2, 1, 0, 2, 200, 120);
    again.ResetAll();
    ExpectRecord(again.Read("Klondike"), 0, 0, 0, 0, 0, -1, -1);
}

TEST(Statistics, ReadsADamagedOrNewerFileAsFarAsItMakesSense) {
    TempDir dir;
    const std::string file =
        dir.Write("statistics.ini", "garbage line\n"
                                    "[Statistics]\nVersion=7\n"
                                    "[Game Klondike]\nPlayed=x\nWon=5\nWonClean=9\nStreak=-3\n"
                                    "BestSeconds=99999999999\nFewestMoves=80\nFuture=keep me\n"
                                    "[Game Golf]\nPlayed=4\nWon=1\nBestStreak=1\n"
                                    "[Game Spider\nPlayed=2\n");
    TStatistics stats(file);
    // More wins than deals cannot be: the deals are at least the wins, clean wins at most.
    ExpectRecord(stats.Read("Klondike"), 5, 5, 5, 0, 0, -1, 80);
    ExpectRecord(stats.Read("Spider"), 2, 0, 0, 0, 0, -1, -1);
    // A write of one game keeps the others' records, and the keys it does not know.
    ASSERT_TRUE(stats.DealStarted("Klondike"));
    ExpectRecord(stats.Read("Golf"), 4, 1, 0, 0, 1, -1, -1);
    EXPECT_NE(ReadFile(file).find("Future=keep me"), std::string::npos);
    ExpectRecord(stats.Read("Klondike"), 6, 5, 5, 0, 0, -1, 80);
}

// Two copies of the program winning at the same time: every win of each is counted.
TEST(Statistics, TwoProcessesCountingWinsCountThemAll) {
    TempDir dir;
    const std::string file = dir.Path() + "statistics.ini";
    constexpr int Wins = 200;
    pid_t children[2];
    for (pid_t& child : children) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TStatistics stats(file);
            bool ok = true;
            for (int i = 0; i < Wins; ++i)
                ok = stats.DealStarted("Klondike") && stats.DealWon("Klondike", 60, 90, true) && ok;
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    profile::FlushCache();
    ExpectRecord(TStatistics(file).Read("Klondike"), 2 * Wins, 2 * Wins, 2 * Wins, 2 * Wins,
                 2 * Wins, 60, 90);
}

// A file far larger than any statistics this program writes is not read (a won deal does
// not wait on it) but moved aside whole, and the statistics begin afresh; the player is
// told once.
TEST(Statistics, AHugeFileIsMovedAsideUnreadAndToldOnce) {
    TempDir dir;
    const std::string file = dir.Path() + "statistics.ini";
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    constexpr off_t Huge = 200L << 20;
    ASSERT_EQ(ftruncate(fd, Huge), 0); // sparse: nothing to write, 200 MB to read
    close(fd);
    TStatistics stats(file);
    ExpectRecord(stats.Read("Klondike"), 0, 0, 0, 0, 0, -1, -1);
    const long parses = profile::ParseCount();
    ASSERT_TRUE(stats.DealStarted("Klondike"));
    ASSERT_TRUE(stats.DealWon("Klondike", 30, 40, true));
    EXPECT_LE(profile::ParseCount() - parses, 20); // the small new file's parses only
    struct stat moved {};
    ASSERT_EQ(stat((dir.Path() + "statistics-too-large.ini").c_str(), &moved), 0);
    EXPECT_EQ(moved.st_size, Huge);
    ExpectRecord(stats.Read("Klondike"), 1, 1, 1, 1, 1, 30, 40);
    const std::string notice = stats.TakeNotice();
    EXPECT_NE(notice.find("statistics-too-large.ini"), std::string::npos) << notice;
    EXPECT_EQ(stats.TakeNotice(), "");
}

// Counts at the largest number they hold stay there.
TEST(Statistics, CountsStopAtTheirLargestNumber) {
    TempDir dir;
    const std::string file = dir.Write("statistics.ini", "[Game Golf]\nPlayed=2147483647\n"
                                                         "Won=2147483647\nWonClean=2147483647\n"
                                                         "Streak=2147483647\n");
    TStatistics stats(file);
    ASSERT_TRUE(stats.DealStarted("Golf"));
    ASSERT_TRUE(stats.DealWon("Golf", 5, 6, true));
    ExpectRecord(stats.Read("Golf"), INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 5, 6);
}

} // namespace
