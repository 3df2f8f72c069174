// What the main window tells of the deal's record: the status line (deal, moves, time), the
// box for a won deal, and the statistics of every game played.
#include "app/mainwindow.h"

#include "util/text.h"

namespace {

// A time as minutes and seconds ("5:07"); "-" for none (below 0).
std::string ClockText(int seconds) {
    if (seconds < 0) return "-";
    return util::IntToText(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
           util::IntToText(seconds % 60);
}

} // namespace

void TMainWindow::ShowStatus(bool shown) {
    StatusShown = shown;
    ShowStatusLine(this, shown);
    CheckMenuItem(GetMenu(this), CM_STATUSLINE, MF_BYCOMMAND | (shown ? MF_CHECKED : MF_UNCHECKED));
    UpdateStatus();
}

void TMainWindow::UpdateStatus() {
    if (!StatusShown) return;
    std::string text;
    if (Table.Piles) {
        // A demo's search may take a few seconds: the player sees that it is under way.
        const bool searching =
            Search.Running() && Search.Purpose() == TSlicedSearch::TPurpose::Demo;
        text = (searching              ? std::string("Looking for a way to win\u2026")
                : Table.DealNumber > 0 ? "Deal " + util::IntToText(Table.DealNumber)
                                       : std::string()) +
               "\tMoves " + util::IntToText(Table.Moves) + "    Time " +
               ClockText(Session.Seconds());
    }
    SetStatusText(this, text.c_str());
    // The clock ticks only while a deal is under way and seen.
    if (Session.Started() && !Session.Finished() && !IsIconic(this))
        SetTimer(this, StatusTimer, StatusTick);
    else
        KillTimer(this, StatusTimer);
}

// The box that tells a won deal, with the game's record; it offers a new deal.
void TMainWindow::ShowWon() {
    Session.Won(Table);
    Tell(Session.TakeNotices());
    const TGameRecord r = Session.Statistics().Read(Session.Game());
    std::string text = "You have won this deal of " + Session.Game() + " in " +
                       util::IntToText(Table.Moves) + " moves and " + ClockText(Session.Seconds()) +
                       " minutes" + (Table.Assisted ? ", with help" : ", without help") + ".";
    if (r.Played > 0)
        text += "\n\nDeals played: " + util::IntToText(r.Played) +
                ", won: " + util::IntToText(r.Won) + " (" + util::IntToText(r.WonClean) +
                " without help)\nWinning streak: " + util::IntToText(r.Streak) +
                ", best: " + util::IntToText(r.BestStreak);
    TChoiceBox box;
    box.Caption = "Won";
    box.Text = text;
    box.Buttons = {"New deal", "Close"};
    box.Default = 0;
    if (ChoiceBox(this, box).Button == 0) NewDeal(0);
}

// Game > Statistics: every game played, and a reset of one game or all.
void TMainWindow::ShowStatistics() {
    TStatistics& stats = Session.Statistics();
    for (int selected = -1;;) {
        TTableDialog dialog;
        dialog.Caption = "Statistics";
        dialog.Columns = {"Game",   "Played",      "Won",       "Without help",
                          "Streak", "Best streak", "Best time", "Fewest moves"};
        dialog.RightAligned = {false, true, true, true, true, true, true, true};
        const std::vector<std::string> games = stats.Games();
        for (const std::string& game : games) {
            const TGameRecord r = stats.Read(game);
            dialog.Rows.push_back({game, util::IntToText(r.Played), util::IntToText(r.Won),
                                   util::IntToText(r.WonClean), util::IntToText(r.Streak),
                                   util::IntToText(r.BestStreak), ClockText(r.BestSeconds),
                                   r.FewestMoves < 0 ? "-" : util::IntToText(r.FewestMoves)});
            if (selected < 0 && game == Session.Game()) selected = int(dialog.Rows.size()) - 1;
        }
        if (games.empty()) dialog.Text = "No deal has been played yet.";
        dialog.Selected = selected;
        dialog.Buttons = {"Reset game", "Reset all", "Close"};
        dialog.Default = 2;
        const TTableChoice choice = ShowTableDialog(this, dialog);
        selected = choice.Row;
        if (choice.Button == 0 && choice.Row >= 0 && size_t(choice.Row) < games.size())
            stats.Reset(games[size_t(choice.Row)]);
        else if (choice.Button == 1)
            stats.ResetAll();
        else
            return;
    }
}

void TMainWindow::Tell(const std::vector<std::string>& notices) {
    for (const std::string& text : notices) MessageBox(this, text.c_str(), ProgramCaption, MB_OK);
}
