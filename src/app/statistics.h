// The player's record of every game: deals played and won, wins without help (no undo,
// no hint, no demo), the current and the best winning streak, the best time and the
// fewest moves of a win. Kept in a statistics file of the user's data folder, one section
// a game. Each change is one read, change and atomic write through the profile service
// under a lock that every copy of the program takes (profile::TUpdateLock), so that two
// copies playing at once both count every deal, and a write never loses the other games'
// records. A damaged file, or one written by a newer version, is read as far as it makes
// sense and never stops the program: a value that is no number counts as none, keys this
// version does not know are kept as they are. A file larger than MaxStatisticsFile is no
// file this program wrote: it is not read but moved aside, and a new one started.
#pragma once
#include <string>
#include <vector>

constexpr long MaxStatisticsFile = 1L << 20;

struct TGameRecord {
    int Played = 0, Won = 0, WonClean = 0;
    int Streak = 0, BestStreak = 0;
    int BestSeconds = -1, FewestMoves = -1; // -1: no win yet
};

class TStatistics {
  public:
    explicit TStatistics(std::string file) : File(std::move(file)) {}

    TGameRecord Read(const std::string& game) const;
    // The games that have a record, in the order they stand in the file.
    std::vector<std::string> Games() const;

    // Each change below is false when it could not be written; the record is then as it
    // was. Counts stop at the largest number they hold.
    // A deal of game has had its first move.
    bool DealStarted(const std::string& game);
    // A started deal was won, in seconds and moves, clean when no help was used.
    bool DealWon(const std::string& game, int seconds, int moves, bool clean);
    // A started deal was left unfinished (a new deal, a redeal, another game): a loss.
    bool DealLost(const std::string& game);
    // Forgets one game's record, or every game's.
    bool Reset(const std::string& game);
    bool ResetAll();

    const std::string& Path() const { return File; }
    // What the player should be told about the file since the last call (a file moved
    // aside, a write that failed), each kind once for the object's life; "" for nothing.
    std::string TakeNotice();

  private:
    template <class Change> bool Update(const std::string& game, Change change);
    bool TooLarge() const;
    void Notice(bool& told, const std::string& text);
    std::string File;
    std::string Pending;
    bool ToldMoved = false, ToldWrite = false;
};
