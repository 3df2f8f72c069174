// The main window's commands: the command hook, and the deals, games, card sets and backs
// it chooses.
#include "app/mainwindow.h"

#include "app/program.h"
#include "app/userfiles.h"
#include "draw/cardset.h"
#include "model/game.h"
#include "platform/profile.h"
#include "play/pointer.h"
#include "play/undo.h"
#include "util/text.h"

#include <climits>

namespace {

// The hourglass for the time of one command; the previous cursor comes back at the end,
// whatever became of the window.
class TWaitCursor {
  public:
    TWaitCursor() : Previous(SetCursor(LoadCursor(0, IDC_WAIT))) {}
    ~TWaitCursor() { SetCursor(Previous); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

  private:
    HCURSOR Previous;
};

} // namespace

void TMainWindow::WMCommand(UINT id, TCommandSource source) {
    TWaitCursor wait;
    const int k = id;
    // A press in progress refers to cards that a command may move or destroy: it ends
    // first, as a refused drop would end it.
    CancelPress(Table, Press);
    EndGlide();
    // A key during a demo only ends it, as a click does; a command chosen from a menu ends
    // it and is carried out.
    if (Demoing && source == TCommandSource::Accelerator) {
        StopDemo();
        return;
    }
    // Any command ends a demo and takes a hint away.
    StopDemo();
    ClearHint();
    // A started deal is left only when the player agrees.
    const bool leaves = IsGameCommand(k) || k == CM_NEW || k == CM_REDEAL || k == CM_CHOOSEDEAL;
    if (leaves && !AskToLeave()) return;
    if (IsGameCommand(k)) {
        ChooseGame(k);
    } else if (k >= CardSetCommandBase && k <= LastCardSetCommand) {
        ChooseCardSet(k);
    } else if (k >= FirstBackCommand && k <= LastBackCommand) {
        ChooseBack(k);
    } else if (k == CM_NEW) {
        NewDeal(0);
    } else if (k == CM_REDEAL) {
        Redeal();
    } else if (k == CM_UNDO) {
        if (!Undo(Table)) MessageBeep(0);
    } else if (k == CM_REDO) {
        if (!Redo(Table)) MessageBeep(0);
    } else if (k == CM_FINISH) {
        if (!Finish()) MessageBeep(0);
    } else if (k == CM_HINT) {
        StartSearch(TSlicedSearch::TPurpose::Hint);
    } else if (k == CM_DEMO) {
        StartSearch(TSlicedSearch::TPurpose::Demo);
    } else if (k == CM_CHOOSEDEAL) {
        ChooseDeal();
    } else if (k == CM_STATISTICS) {
        ShowStatistics();
    } else if (k == CM_STATUSLINE) {
        ShowStatus(!StatusShown);
    } else if (k == CM_ANIMATION) {
        Animate = !Animate;
        CheckMenuItem(GetMenu(this), CM_ANIMATION,
                      MF_BYCOMMAND | (Animate ? MF_CHECKED : MF_UNCHECKED));
    } else if (k == CM_EXIT) {
        CloseWindow(); // this object is gone afterwards
    } else if (k == CM_INSTRUCTIONS || k == CM_ABOUT) {
        TInfoDialog dialog(this, k == CM_INSTRUCTIONS ? "HELP" : "ABOUT");
        dialog.Execute();
    } else {
        return;
    }
    // A command may have made, taken back or dealt anything: the Edit menu follows.
    if (k != CM_EXIT) {
        Flush();
        UpdateCommands();
    }
}

bool TMainWindow::ChooseGame(int k, int32_t deal) {
    HMENU bar = GetMenu(this);
    CheckMenuItem(bar, UINT(GameCommand), MF_BYCOMMAND | MF_UNCHECKED);
    GameCommand = int16_t(k);
    CheckMenuItem(bar, UINT(k), MF_BYCOMMAND | MF_CHECKED);
    const std::string name = GameName(k);
    // The player's own games are found in the player's file and the files it names,
    // beside it.
    const bool own = FirstUserGameCommand && k >= FirstUserGameCommand;
    std::vector<std::string> files = own ? ReadGameFiles(UserFile) : GameFiles;
    if (own)
        for (std::string& entry : files)
            if (!entry.empty() && entry[0] != '/') entry = UserConfigFolder() + entry;
    const std::string& mainFile = own ? UserFile : DefinitionFile();
    GameSource =
        FindGame(Table, mainFile, files, name.c_str(), View.ClientWidth, View.ClientHeight);
    GameFile = GameSource == GameInMainFile ? mainFile
               : GameSource >= 0            ? GameFilePath(files[size_t(GameSource)])
                                            : "";
    if (GameSource != NoGameLoaded) {
        NewDeal(deal);
        // Cards that fit the window fit each game anew.
        if (CardSetCommand == DrawnCardSetCommand && CardSetLoaded) {
            FitDrawnCards(View, Table, View.ClientWidth, View.ClientHeight);
            InvalidateRect(this, nullptr, false);
        }
    } else {
        Session.Begin("");
        ShowCaption();
        InvalidateRect(this, nullptr, false);
    }
    return GameSource != NoGameLoaded;
}

void TMainWindow::NewDeal(int32_t deal) {
    if (!Table.Piles) return;
    if (deal < 1) deal = 1 + DealNumbers.Below(INT32_MAX - 1);
    Table.ShuffleDeal(deal);
    Table.DealGame();
    Session.Begin(Table.GameName);
    DealShown();
    ShowCaption();
    InvalidateRect(this, nullptr, false);
}

void TMainWindow::Redeal() {
    if (!Table.Piles) return;
    Table.DealGame();
    Session.Begin(Table.GameName);
    DealShown();
    InvalidateRect(this, nullptr, false);
}

void TMainWindow::DealShown() {
    Search.End();
    StopDemo();
    ClearHint();
    Seen.Clear();
    Seen.Note(Table);
    CheckedChanges = -1;
    UpdateStatus();
    UpdateMinSize();
}

bool TMainWindow::AskToLeave() {
    if (!AskFirst || !Session.Started() || Session.Finished()) return true;
    TChoiceBox box;
    box.Caption = "Leave this deal?";
    box.Text = "This deal of " + Session.Game() +
               " is under way. Leave it for another? It counts as a deal lost.";
    box.Buttons = {"Leave it", "Keep playing"};
    box.Default = 1;
    box.CheckText = "Do not ask again";
    const TChoice choice = ChoiceBox(this, box);
    if (choice.Button != 0) return false;
    if (choice.Checked) AskFirst = false;
    return true;
}

// Game > Choose Deal: a deal by its number.
void TMainWindow::ChooseDeal() {
    if (!Table.Piles) {
        MessageBeep(0);
        return;
    }
    TNumberDialog dialog;
    dialog.Caption = "Choose Deal";
    dialog.Prompt = "The number of the deal of " + Table.GameName + " (1 to 2147483647):";
    dialog.Low = 1;
    dialog.High = INT32_MAX;
    dialog.Value = Table.DealNumber > 0 ? Table.DealNumber : 1;
    int32_t deal = 0;
    if (AskNumber(this, dialog, deal)) NewDeal(deal);
}

void TMainWindow::ShowCaption() {
    std::string caption = ProgramCaption;
    if (Table.Piles) {
        caption += " - " + Table.GameName;
        if (Table.DealNumber > 0) caption += ", deal " + util::IntToText(Table.DealNumber);
    }
    SetWindowText(this, caption.c_str());
}

bool TMainWindow::ChooseCardSet(int k) {
    HMENU bar = GetMenu(this);
    CheckMenuItem(bar, UINT(CardSetCommand), MF_BYCOMMAND | MF_UNCHECKED);
    CardSetCommand = int16_t(k);
    CheckMenuItem(bar, UINT(k), MF_BYCOMMAND | MF_CHECKED);
    CardSetLoaded = false;
    if (k == DrawnCardSetCommand) {
        RECT client{};
        GetClientRect(this, client);
        CardSetLoaded = FitDrawnCards(View, Table, client.right, client.bottom);
        BuildBackMenu(true);
        InvalidateRect(this, nullptr, false);
        return CardSetLoaded;
    }
    const std::string value =
        profile::ReadString("CARDS", ItemKey(k % 100).c_str(), "", ItemCapacity, DefinitionFile());
    if (!value.empty()) {
        CardSetLoaded = LoadCardSet(View, Table, value.substr(0, value.find(',')).c_str());
        BuildBackMenu(true);
    }
    InvalidateRect(this, nullptr, false);
    return CardSetLoaded;
}

void TMainWindow::ChooseBack(int k) {
    HMENU bar = GetMenu(this);
    CheckMenuItem(bar, UINT(BackCommand), MF_BYCOMMAND | MF_UNCHECKED);
    BackCommand = int16_t(k);
    CheckMenuItem(bar, UINT(k), MF_BYCOMMAND | MF_CHECKED);
    View.BackIndex = int16_t(k - BackCellOffset);
    InvalidateRect(this, nullptr, false); // the paint draws the back if it is not drawn yet
}
