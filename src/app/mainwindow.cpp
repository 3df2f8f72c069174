// The main window's frame: the application object, the window's life, the table's events
// gathered and shown once a player action ends, what every action does before and after,
// painting, the client size and the timers. Its other jobs have files of their own:
// menus.cpp, commands.cpp, assistance.cpp, input.cpp, status.cpp and settings.cpp.
#include "app/mainwindow.h"

#include "app/program.h"
#include "app/userfiles.h"
#include "draw/cardset.h"
#include "draw/paint.h"
#include "util/random.h"

void TGameApp::InitMainWindow() {
    MainWindow = new TMainWindow(nullptr, ProgramCaption);
}

void TGameApp::InitInstance() {
    TApplication::InitInstance();
    HAccTable = LoadAccelerators(ProgramInstance(), "ACCELS");
}

TMainWindow::TMainWindow(TWnd* parent, const char* title)
    : TWnd(parent, title), Session(UserDataFolder()) {
    Table.Random.Seed(util::TimeOfDaySeed());
    DealNumbers.Seed(util::TimeOfDaySeed() ^ 0x5DEECE66Dull);
    Table.Events = this;
    Table.Functions = ProgramRuleFunctions();
}

TMainWindow::~TMainWindow() {
    SaveSettings();
    Session.KeepAtExit(Table);
    Tell(Session.TakeNotices());
    while (GameFileCount > 0) {
        --GameFileCount;
        GameFiles.pop_back();
    }
    // The window element goes now, while this object is whole; the placement was written
    // with the other settings above. The table follows with the members.
    Destroy();
    Table.Events = nullptr;
}

// What a player's action changes is gathered and shown once the action is over (Flush),
// so that an action that sets off thousands of automatic moves paints the window once.
void TMainWindow::RectsChanged(const RECT& a, const RECT& b) {
    Dirty.Add(a);
    Dirty.Add(b);
}

void TMainWindow::Flush(bool pointerMove) {
    if (Dirty.Empty()) return;
    if (!pointerMove) DrawShownCells(View, Table);
    const TOverlays overlays = Overlays();
    Dirty.Flush(Table, View, this, &overlays);
}

void TMainWindow::ShowText(const std::string& caption, const std::string& text) {
    Flush();
    MessageBox(this, text.c_str(), caption.c_str(), 0);
}

void TMainWindow::Won() {
    PendingWin = true;
}

// Notes where the cards are shown before an action whose moves glide (a release, the
// demo's move, Finish).
void TMainWindow::BeforeAction() {
    if (Animate) Glide.Note(Table);
}

// Ends a glide at once, the cards at their places: any input does, so that nothing the
// player does waits for a picture.
void TMainWindow::EndGlide() {
    if (!Glide.Active()) return;
    KillTimer(this, GlideTimer);
    Glide.Stop(Dirty);
    Flush();
}

void TMainWindow::AfterAction() {
    if (Glide.Start(Table, TimerClock(), Dirty)) {
        Glide.Advance(TimerClock(), Dirty);
        SetTimer(this, GlideTimer, GlideTick);
    }
    Flush();
    UpdateCommands();
    Session.Acted(Table);
    Tell(Session.TakeNotices());
    Seen.Note(Table);
    if (Search.Purpose() == TSlicedSearch::TPurpose::Hint) Search.End();
    UpdateStatus();
    if (!PendingWin) {
        CheckNoMoves();
        return;
    }
    PendingWin = false;
    ShowWon();
}

void TMainWindow::GetWindowClass(TWndClass& windowClass) {
    TWnd::GetWindowClass(windowClass);
    windowClass.Style = 0;
    windowClass.Icon = LoadIcon(ProgramInstance(), "ICON");
    windowClass.MenuName = "MENU";
    windowClass.Background = false;
}

void TMainWindow::Paint(HDC dc, const RECT& invalid) {
    Painted = true;
    DrawShownCells(View, Table);
    const TOverlays overlays = Overlays();
    PaintTable(Table, View, dc, invalid, &overlays);
}

TOverlays TMainWindow::Overlays() const {
    TOverlays overlays;
    overlays.Press = &Press;
    overlays.Glide = &Glide;
    overlays.Hint = Marks;
    if (KeyActive) overlays.Focus = FocusRect();
    return overlays;
}

void TMainWindow::WMSize(TSizeState state, int16_t w, int16_t h) {
    // The deal's time stands still while the window is minimized.
    if (state == TSizeState::Minimized) {
        Session.Pause();
        return;
    }
    Session.Resume();
    UpdateStatus();
    if (CardSetCommand == DrawnCardSetCommand && CardSetLoaded && !Painted) {
        // Before the first frame nothing has been drawn: the cards fit the window at once.
        FitDrawnCards(View, Table, w, h);
        InvalidateRect(this, nullptr, false);
    } else if (CardSetCommand == DrawnCardSetCommand && CardSetLoaded) {
        // The piles follow at once at the card size they have; the cards are drawn anew
        // for the new size once the resize rests, not for every step of it.
        ResizeView(View, Table, w, h);
        InvalidateRect(this, nullptr, false);
        SetTimer(this, FitTimer, FitRest);
    } else if (ResizeView(View, Table, w, h)) {
        InvalidateRect(this, nullptr, false);
    }
}

void TMainWindow::UpdateMinSize() {
    if (CardSetCommand == DrawnCardSetCommand || !Table.Piles) {
        SetMinClientSize(this, 0, 0);
        return;
    }
    int32_t w = 0, h = 0;
    Table.Extent(w, h);
    SetMinClientSize(this, int(w), int(h));
}

void TMainWindow::WMTimer(UINT id) {
    switch (id) {
    case SearchTimer:
        if (!Search.Step(SearchSlice)) {
            KillTimer(this, SearchTimer); // the table changed under it
        } else if (Search.Finished()) {
            SearchDone();
        }
        break;
    case DemoTimer:
        DemoStep();
        break;
    case HintTimer:
        ClearHint();
        break;
    case StatusTimer:
        UpdateStatus();
        break;
    case GlideTimer:
        if (!Glide.Advance(TimerClock(), Dirty)) KillTimer(this, GlideTimer);
        break;
    case FitTimer:
        KillTimer(this, FitTimer);
        if (CardSetCommand == DrawnCardSetCommand && CardSetLoaded) {
            FitDrawnCards(View, Table, View.ClientWidth, View.ClientHeight);
            InvalidateRect(this, nullptr, false);
        }
        break;
    default:
        break;
    }
    Flush();
}
