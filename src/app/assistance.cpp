// The main window's help with play, from the search: Finish, a hint, the demo, and the box
// that says when no move is left.
#include "app/mainwindow.h"

#include "play/undo.h"
#include "search/solver.h"

// Game > Finish: once the solver finds that moves onto the winning piles alone win the
// deal, they are made, as one player action that one undo takes back.
bool TMainWindow::Finish() {
    if (!Table.Piles || Session.Finished() || Press.Pile) return false;
    TSearchGame game(Table);
    TSolveOptions options;
    options.HomeMovesOnly = true;
    options.MaxPositions = FinishPositions;
    const TSolveResult result = Solve(game, options);
    if (result.Outcome != TSolveOutcome::Solved || result.Moves.empty()) return false;
    const size_t first = Table.Journal.size();
    BeforeAction();
    for (const TMove& move : result.Moves)
        if (!ApplyMove(game, move)) break;
    bool start = false;
    for (size_t i = first; i < Table.Journal.size(); ++i) {
        if (Table.Journal[i].GroupStart && start) Table.Journal[i].GroupStart = false;
        start = start || Table.Journal[i].GroupStart;
    }
    AfterAction();
    return true;
}

void TMainWindow::StartSearch(TSlicedSearch::TPurpose purpose) {
    if (!Table.Piles || Session.Finished()) {
        MessageBeep(0);
        return;
    }
    Search.Begin(Table, purpose,
                 purpose == TSlicedSearch::TPurpose::Hint ? HintPositions : DemoPositions);
    // The first slice at once: most hints need no more.
    Search.Step(SearchSlice);
    if (Search.Finished())
        SearchDone();
    else if (Search.Running())
        SetTimer(this, SearchTimer, SearchTick);
    UpdateStatus();
}

void TMainWindow::SearchDone() {
    KillTimer(this, SearchTimer);
    const TSolveResult result = Search.Result();
    const TSlicedSearch::TPurpose purpose = Search.Purpose();
    Search.End();
    UpdateStatus();
    Table.Assisted = true;
    if (purpose == TSlicedSearch::TPurpose::Hint) {
        if (result.Outcome == TSolveOutcome::Solved && !result.Moves.empty()) {
            ShowHint(result.Moves[0]);
            return;
        }
        // No win found in the short search: a legal move that leads somewhere new.
        TSearchGame game(Table);
        const std::optional<TMove> move = Hint(game, Seen.All(), 1);
        if (move)
            ShowHint(*move);
        else
            MessageBeep(0);
        return;
    }
    if (result.Outcome != TSolveOutcome::Solved) {
        MessageBox(this, "The demo finds no way to win this deal from here.", "Demo", MB_OK);
        return;
    }
    DemoMoves = result.Moves;
    DemoNext = 0;
    Demoing = true;
    SetTimer(this, DemoTimer, DemoPace);
}

void TMainWindow::ShowHint(const TMove& move) {
    ClearHint();
    TSearchGame game(Table);
    if (move.Pile < 0 || size_t(move.Pile) >= game.Piles.size()) return;
    const TPile* from = game.Piles[size_t(move.Pile)];
    const TCard* card = nullptr;
    if (move.Card > 0 && move.Card <= from->Count) {
        card = from->Top;
        for (int16_t i = from->Count; card && i > move.Card; --i) card = card->Below;
    }
    Marks.From = from;
    Marks.Card = card;
    Marks.To = move.Kind == TMove::TKind::Drag && move.Destination >= 0
                   ? game.Piles[size_t(move.Destination)]
                   : nullptr;
    const RECT r = HintMarksRect(Marks);
    InvalidateRect(this, &r, false);
    SetTimer(this, HintTimer, HintShown);
}

void TMainWindow::ClearHint() {
    if (!Marks.Any()) return;
    const RECT r = HintMarksRect(Marks);
    Marks = {};
    KillTimer(this, HintTimer);
    InvalidateRect(this, &r, false);
}

void TMainWindow::StopDemo() {
    if (!Demoing) return;
    Demoing = false;
    DemoMoves.clear();
    KillTimer(this, DemoTimer);
}

void TMainWindow::DemoStep() {
    if (!Demoing || DemoNext >= DemoMoves.size() || Press.Pile) {
        StopDemo();
        return;
    }
    TSearchGame game(Table);
    const TMove move = DemoMoves[DemoNext++];
    BeforeAction();
    if (!ApplyMove(game, move)) {
        StopDemo();
        return;
    }
    Table.Assisted = true;
    AfterAction();
    if (DemoNext >= DemoMoves.size()) StopDemo();
}

void TMainWindow::CheckNoMoves() {
    if (!Table.Piles || Session.Finished() || Table.Changes == CheckedChanges || Demoing) return;
    CheckedChanges = Table.Changes;
    TSearchGame game(Table);
    if (!LegalMoves(game).empty()) return;
    TChoiceBox box;
    box.Caption = "No more moves";
    box.Text = "No move is left in this deal.";
    box.Buttons = {"Undo", "New game", "Redeal", "Close"};
    box.Default = 1;
    const int button = ChoiceBox(this, box).Button;
    if (button == 0) {
        Undo(Table);
    } else if (button == 1) {
        NewDeal(0);
    } else if (button == 2) {
        Redeal();
    }
    Flush();
    UpdateCommands();
}
