// The deal the player is in, as the window keeps its record of it: whether its first move
// has been made (a deal counts as played from then on), the time it has run (stopped while
// the window is minimized and once the deal is won), its win, the statistics it counts
// toward, and the deal kept at exit and resumed at the next start.
#pragma once
#include "app/statistics.h"

#include <chrono>
#include <string>
#include <vector>

class TTable;

class TDealSession {
  public:
    // Statistics and the kept deal lie in folder (the user's data folder); "" keeps none,
    // which the player is told (there is no home folder to keep them in).
    explicit TDealSession(const std::string& folder);

    // A new deal of game is on the table; nothing of it counts yet. A deal left started and
    // unfinished before it counts as lost.
    void Begin(const std::string& game);
    // After every player action: the deal starts with its first move.
    void Acted(const TTable& table);
    // The deal has just been won (the table says so once).
    void Won(const TTable& table);
    // A started deal that was not won is given up: a loss in the statistics.
    void GiveUp();
    void Pause();
    void Resume();

    bool Started() const { return Running; }
    bool Finished() const { return Done; }
    int Seconds() const;
    const std::string& Game() const { return Name; }
    TStatistics& Statistics() { return Stats; }

    // At exit: a started, unfinished deal is kept. A deal kept there before (by another
    // copy of the program, or one not resumed because the player chose a game or a deal at
    // start) is moved aside first, with a notice; it is never written over.
    void KeepAtExit(const TTable& table);
    // At start, with the game of the kept deal loaded and dealt: puts the kept deal back
    // (true) and forgets it. A kept deal that cannot be resumed (of another game or
    // version, damaged, cut short, too long, or a table that cannot be) leaves the table
    // alone and is moved aside, never deleted, with a notice for the player.
    bool ResumeKept(TTable& table);

    // What the player should be told about their files since the last call (a kept deal
    // moved aside, statistics or a deal that could not be written), each kind once for the
    // session's life; empty for nothing. The window shows each text once.
    std::vector<std::string> TakeNotices();

  private:
    void Notice(const std::string& text);
    std::vector<std::string> Notices;
    bool ToldKeep = false;
    using TClock = std::chrono::steady_clock;
    std::string KeptFile;
    TStatistics Stats;
    std::string Name;
    bool Running = false, Done = false, Paused = false;
    TClock::duration Elapsed{};
    TClock::time_point Since{};
};
