#include "app/mainwindow.h"

#include "app/placement.h"
#include "app/program.h"
#include "app/resources.h"
#include "app/userfiles.h"
#include "draw/cardset.h"
#include "draw/paint.h"
#include "model/game.h"
#include "platform/keys.h"
#include "platform/profile.h"
#include "play/keyboard.h"
#include "play/pilehelp.h"
#include "play/pointer.h"
#include "play/undo.h"
#include "search/solver.h"
#include "util/random.h"
#include "util/text.h"

#include <climits>
#include <cstring>

namespace {

const char* const ProgramCaption = "Davav";

// A time as minutes and seconds ("5:07"); "-" for none (below 0).
std::string ClockText(int seconds) {
    if (seconds < 0) return "-";
    return util::IntToText(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
           util::IntToText(seconds % 60);
}

int16_t PointX(LPARAM l) {
    return int16_t(LOWORD(l));
}
int16_t PointY(LPARAM l) {
    return int16_t(HIWORD(l));
}

// The text without its first '&'.
std::string WithoutFirstAmpersand(std::string text) {
    if (size_t amp = text.find('&'); amp != std::string::npos) text.erase(amp, 1);
    return text;
}

std::string ItemKey(int n) {
    return "ITEM" + util::IntToText(n);
}

// What the player must hear about their files (app/session.h), each text in a box of its own.
void Tell(HWND owner, const std::vector<std::string>& notices) {
    for (const std::string& text : notices) MessageBox(owner, text.c_str(), ProgramCaption, MB_OK);
}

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

// ---- The application ----

void TGameApp::InitMainWindow() {
    MainWindow = new TMainWindow(nullptr, ProgramCaption);
}

void TGameApp::InitInstance() {
    TApplication::InitInstance();
    HAccTable = LoadAccelerators(ProgramInstance(), "ACCELS");
}

// ---- Construction and destruction ----

TMainWindow::TMainWindow(TWnd* parent, const char* title)
    : TWnd(parent, title), Session(UserDataFolder()) {
    Attr.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    Table.Random.Seed(util::TimeOfDaySeed());
    DealNumbers.Seed(util::TimeOfDaySeed() ^ 0x5DEECE66Dull);
    Table.Events = this;
    Table.Functions = ProgramRuleFunctions();
    Respond(WM_COMMAND, &TMainWindow::WMCommand);
    Respond(WM_MEASUREITEM, &TMainWindow::WMMeasureItem);
    Respond(WM_DRAWITEM, &TMainWindow::WMDrawItem);
    Respond(WM_LBUTTONDOWN, &TMainWindow::WMLButtonDown);
    Respond(WM_MOUSEMOVE, &TMainWindow::WMMouseMove);
    Respond(WM_LBUTTONUP, &TMainWindow::WMLButtonUp);
    Respond(WM_RBUTTONDOWN, &TMainWindow::WMRButtonDown);
    Respond(WM_KEYDOWN, &TMainWindow::WMKeyDown);
    Respond(WM_KEYUP, &TMainWindow::WMKeyUp);
    Respond(WM_SIZE, &TMainWindow::WMSize);
    Respond(WM_DESTROY, &TMainWindow::WMDestroy);
    Respond(WM_TIMER, &TMainWindow::WMTimer);
}

TMainWindow::~TMainWindow() {
    // The settings go in one write, so that a copy killed during exit, or two copies
    // exiting at once, leave them whole. A minimized window keeps the placement saved
    // before.
    std::vector<std::pair<std::string, std::string>> setup = {
        {"GAME", util::IntToText(GameCommand)},
        {"CARD", util::IntToText(CardSetCommand)},
        {"BACK", util::IntToText(BackCommand)},
    };
    if (!IsIconic(this)) setup.emplace_back("POSITION", PlacementText(this));
    setup.emplace_back("STATUS", StatusShown ? "1" : "0");
    setup.emplace_back("ASK", AskFirst ? "1" : "0");
    setup.emplace_back("ANIMATE", Animate ? "1" : "0");
    if (!SettingsFile.empty()) {
        if (SettingsFile != DefinitionFile()) MakeFolder(UserConfigFolder());
        if (!profile::WriteStrings("SETUP", setup, SettingsFile))
            Tell(this, {"The settings cannot be written to " + SettingsFile + ": " +
                        WhyNotWritten(SettingsFile) + "."});
    }
    Session.KeepAtExit(Table);
    Tell(this, Session.TakeNotices());
    while (GameFileCount > 0) {
        --GameFileCount;
        GameFiles.pop_back();
    }
    // The window element goes now, while this object still answers WM_DESTROY (which
    // saves the placement after the three keys above); the table follows with the members.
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
    if (!pointerMove) DrawShownCells(Table);
    const TOverlays overlays = Overlays();
    Dirty.Flush(Table, this, &overlays);
}

void TMainWindow::ShowText(const std::string& caption, const std::string& text) {
    Flush();
    MessageBox(this, text.c_str(), caption.c_str(), 0);
}

void TMainWindow::Won() {
    PendingWin = true;
}

// Game > Finish: once the solver finds that moves onto the winning piles alone win the
// deal, they are made, as one player action that one undo takes back.
bool TMainWindow::Finish() {
    if (!Table.Piles || Session.Finished() || Table.DragPile) return false;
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

void TMainWindow::UpdateCommands() {
    HMENU bar = GetMenu(this);
    bool undoable = false;
    for (const TUndoRecord& r : Table.Journal) undoable = undoable || r.Destination;
    EnableMenuItem(bar, CM_UNDO, MF_BYCOMMAND | (undoable ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(bar, CM_REDO, MF_BYCOMMAND | (Table.RedoSteps.empty() ? MF_GRAYED : MF_ENABLED));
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
    Tell(this, Session.TakeNotices());
    Seen.Note(Table);
    if (Search.Purpose() == TSlicedSearch::TPurpose::Hint) Search.End();
    UpdateStatus();
    if (!PendingWin) {
        CheckNoMoves();
        return;
    }
    PendingWin = false;
    Session.Won(Table);
    Tell(this, Session.TakeNotices());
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

void TMainWindow::GetWindowClass(TWndClass& windowClass) {
    TWnd::GetWindowClass(windowClass);
    windowClass.Style = 0;
    windowClass.Icon = LoadIcon(ProgramInstance(), "ICON");
    windowClass.MenuName = "MENU";
    windowClass.Background = false;
}

// ---- Set-up and the Games menu ----

void TMainWindow::SetupWindow() {
    TWnd::SetupWindow();
    // A portable copy keeps the player's settings in its own definition file; an
    // installed one, whose folder the player may not write, in the player's own file.
    const std::string config = UserConfigFolder();
    UserFile = config.empty() ? "" : config + "davav.INI";
    SettingsFile = CanWriteFile(DefinitionFile()) || UserFile.empty() ? DefinitionFile() : UserFile;
    const std::string position = ReadSetup("POSITION", "");
    if (!position.empty()) {
        // The placement reader reads a key of a file; hand it the value found.
        profile::FlushCache();
        ReadPlacement(this, true, "SETUP", "POSITION",
                      SettingsFile != DefinitionFile() &&
                              !profile::ReadString("SETUP", "POSITION", "", 1, UserFile).empty()
                          ? UserFile
                          : DefinitionFile());
    }
    BuildGamesMenu();
    BuildCardSetMenu();
    ApplySavedChoices();
}

std::string TMainWindow::ReadSetup(const char* key, const char* def) const {
    // A value that is missing reads as this marker, which no saved value can be.
    const char* missing = "\x01";
    if (SettingsFile != DefinitionFile()) {
        const std::string value =
            profile::ReadString("SETUP", key, missing, ItemCapacity, SettingsFile);
        if (value != missing) return value;
    }
    return profile::ReadString("SETUP", key, def, ItemCapacity, DefinitionFile());
}

// A saved value outside its own range is not sent: it could name any command (Exit, a
// dialog) and would run at every start. A card set or game that does not load gives way
// to the first one that does, so that a bad value never leaves an empty table for every
// later start; what is shown is what is written back at exit.
void TMainWindow::ApplySavedChoices() {
    auto send = [this](int k) { SendMessage(this, WM_COMMAND, WPARAM(k), 0); };
    const int32_t card = util::TextToInt(ReadSetup("CARD", "800").c_str());
    bool shown = false;
    if (card >= CardSetCommandBase && card <= LastCardSetCommand) {
        send(card);
        shown = CardSetLoaded;
    }
    for (int k = DrawnCardSetCommand; !shown && k <= LastCardSetCommand; ++k) {
        if (GetMenuState(OptionsMenu(), UINT(k), MF_BYCOMMAND) == NoMenuItem) break;
        send(k);
        shown = CardSetLoaded;
    }

    const TStartOptions& start = StartOptions();
    int32_t game = util::TextToInt(ReadSetup("GAME", "401").c_str());
    if (!start.Game.empty()) {
        for (int k = FirstGameCommand; k; k = NextGameCommand(k))
            if (util::EqualNoCase(GameName(k), start.Game)) {
                game = k;
                break;
            }
    }
    bool loaded = false;
    if (IsGameCommand(game)) {
        send(game);
        loaded = GameSource != NoGameLoaded;
    }
    for (int k = FirstGameCommand; !loaded && k; k = NextGameCommand(k)) {
        if (GetMenuState(GetMenu(this), UINT(k), MF_BYCOMMAND) == NoMenuItem) break;
        send(k);
        loaded = GameSource != NoGameLoaded;
    }
    if (loaded && start.Deal > 0) {
        NewDeal(start.Deal);
    } else if (loaded && start.Game.empty() && Session.ResumeKept(Table)) {
        // The deal left unfinished at the last exit comes back.
        ShowCaption();
        InvalidateRect(this, nullptr, false);
    }
    Tell(this, Session.TakeNotices());

    StatusShown = ReadSetup("STATUS", "1") != "0";
    AskFirst = ReadSetup("ASK", "1") != "0";
    Animate = ReadSetup("ANIMATE", "1") != "0";
    CheckMenuItem(GetMenu(this), CM_ANIMATION,
                  MF_BYCOMMAND | (Animate ? MF_CHECKED : MF_UNCHECKED));
    ShowStatus(StatusShown);
    const int32_t back = util::TextToInt(ReadSetup("BACK", "500").c_str());
    send(back >= FirstBackCommand && back <= LastBackCommand ? back : FirstBackCommand);
}

void TMainWindow::BuildGamesMenu() {
    GameFiles = ReadGameFiles(DefinitionFile());
    GameFileCount = int16_t(GameFiles.size());
    HMENU games = GetSubMenu(GetMenu(this), GamesMenuPosition);
    if (!games) return;
    while (DeleteMenu(games, 0, MF_BYPOSITION)) {
    }
    int next = FirstGameCommand;
    AddGameItems(games, "GAMES", next);
    // The player's own games follow, read from the player's file the same way.
    FirstUserGameCommand = 0;
    if (!UserFile.empty() && UserFile != DefinitionFile() &&
        !profile::ReadString("GAMES", "ITEM1", "", ItemCapacity, UserFile).empty() && next) {
        AppendMenu(games, MF_SEPARATOR, 0, nullptr);
        FirstUserGameCommand = next;
        std::vector<std::string> reading;
        AddGameItemsFrom(games, "GAMES", next, reading, UserFile);
    }
    // The Game menu's own items, after the games.
    AppendMenu(games, MF_SEPARATOR, 0, nullptr);
    AppendMenu(games, MF_STRING, CM_DEMO, "&Demo");
    AppendMenu(games, MF_STRING, CM_FINISH, "F&inish");
    AppendMenu(games, MF_SEPARATOR, 0, nullptr);
    AppendMenu(games, MF_STRING, CM_CHOOSEDEAL, "Choose Dea&l\u2026");
    AppendMenu(games, MF_STRING, CM_STATISTICS, "S&tatistics\u2026");
}

void TMainWindow::AddGameItems(HMENU menu, const char* section, int& nextId) {
    std::vector<std::string> reading;
    AddGameItemsFrom(menu, section ? section : "", nextId, reading, DefinitionFile());
}

// ITEMn = kind "," text: G a game, S a submenu read from the section named like its text.
void TMainWindow::AddGameItemsFrom(HMENU menu, const std::string& section, int& nextId,
                                   std::vector<std::string>& reading, const std::string& file) {
    reading.push_back(section);
    for (int n = 1;; ++n) {
        const std::string value =
            profile::ReadString(section.c_str(), ItemKey(n).c_str(), "", ItemCapacity, file);
        const size_t comma = value.find(',');
        if (comma == std::string::npos || comma + 1 >= value.size()) break;
        const std::string text = value.substr(comma + 1);
        const char kind = util::UpperAscii(value[0]);
        if (kind == 'G') {
            // Once the ids are used up the items are left out.
            if (nextId) {
                AppendMenu(menu, MF_STRING, UINT(nextId), text.c_str());
                nextId = NextGameCommand(nextId);
            }
        } else if (kind == 'S') {
            HMENU popup = CreatePopupMenu();
            AppendMenu(menu, MF_POPUP, popup, text.c_str());
            const std::string inner = WithoutFirstAmpersand(text);
            // A section already being read would be read for ever: it is not entered again.
            bool cycle = false;
            for (const std::string& s : reading) cycle = cycle || util::EqualNoCase(s, inner);
            if (!cycle && int(reading.size()) < MaxGameMenuDepth)
                AddGameItemsFrom(popup, inner, nextId, reading, file);
        }
    }
    reading.pop_back();
}

// ---- The Options menu ----

HMENU TMainWindow::OptionsMenu() {
    return GetSubMenu(GetMenu(this), OptionsMenuPosition);
}

void TMainWindow::BuildCardSetMenu() {
    HMENU options = OptionsMenu();
    if (!options) return;
    while (DeleteMenu(options, 0, MF_BYPOSITION)) {
    }
    AppendMenu(options, MF_STRING, DrawnCardSetCommand, "Cards that &fit the window");
    // ITEMn gives the command 800 + n; beyond 99 the ids would reach the Help commands.
    for (int n = 1; n <= LastCardSetCommand - CardSetCommandBase; ++n) {
        const std::string value =
            profile::ReadString("CARDS", ItemKey(n).c_str(), "", ItemCapacity, DefinitionFile());
        const size_t comma = value.find(',');
        if (comma == std::string::npos || comma + 1 >= value.size()) break;
        AppendMenu(options, MF_STRING, UINT(CardSetCommandBase + n),
                   value.substr(comma + 1).c_str());
    }
    AppendMenu(options, MF_SEPARATOR, 0, nullptr);
    BuildBackMenu(false);
}

void TMainWindow::BuildBackMenu(bool replace) {
    HMENU options = OptionsMenu();
    if (!options) return;
    // The menu ends with the back entry, a separator, the status line and animation items.
    for (int i = 0; replace && i < 4; ++i)
        DeleteMenu(options, UINT(GetMenuItemCount(options) - 1), MF_BYPOSITION);
    if (Table.Pictures.Strip) {
        HMENU backs = CreatePopupMenu();
        AppendMenu(options, MF_POPUP, backs, "&Card back");
        for (int k = FirstBackCommand; k <= LastBackCommand; ++k)
            AppendMenu(backs, MF_OWNERDRAW | (k == FirstBackCommand ? 0 : MF_MENUBREAK), k,
                       nullptr);
        CheckMenuItem(backs, UINT(BackCommand), MF_BYCOMMAND | MF_CHECKED);
    } else {
        AppendMenu(options, MF_STRING | MF_GRAYED, FirstBackCommand, "&Card back");
    }
    AppendMenu(options, MF_SEPARATOR, 0, nullptr);
    AppendMenu(options, MF_STRING | (StatusShown ? MF_CHECKED : 0), CM_STATUSLINE, "&Status line");
    AppendMenu(options, MF_STRING | (Animate ? MF_CHECKED : 0), CM_ANIMATION, "&Animate cards");
}

void TMainWindow::WMMeasureItem(TMessage& message) {
    auto* item = static_cast<MEASUREITEMSTRUCT*>(message.Data);
    if (!item) return;
    item->itemWidth = UINT(Table.CardWidth + 4);
    item->itemHeight = UINT(Table.CardHeight + 4);
}

void TMainWindow::WMDrawItem(TMessage& message) {
    auto* item = static_cast<DRAWITEMSTRUCT*>(message.Data);
    if (!item || !item->hDC) return;
    const RECT& r = item->rcItem;
    const int16_t cw = Table.CardWidth, ch = Table.CardHeight;
    HDC memory = CreateCompatibleDC(item->hDC);
    if ((item->itemAction & ODA_DRAWENTIRE) && Table.Pictures.Strip) {
        const int cell = int(item->itemID) - BackCellOffset;
        DrawMissingCell(Table, cell);
        HGDIOBJ previous = SelectObject(memory, Table.Pictures.Strip);
        BitBlt(item->hDC, r.right - cw - 2, r.top + 2, cw, ch, memory, cell % StripColumns * cw,
               cell / StripColumns * ch, SRCCOPY);
        if (previous) SelectObject(memory, previous);
    }
    const DWORD size = GetMenuCheckMarkDimensions();
    const int16_t w = int16_t(LOWORD(size)), h = int16_t(HIWORD(size));
    HBITMAP check = nullptr;
    HBRUSH window = nullptr;
    if (item->itemState & ODS_CHECKED) {
        check = LoadSystemBitmap(OBM_CHECK);
        HGDIOBJ previous = SelectObject(memory, check);
        BitBlt(item->hDC, r.left, r.top, w, h, memory, 0, 0, SRCCOPY);
        if (previous) SelectObject(memory, previous);
    } else {
        window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        FillRect(item->hDC, RECT{r.left, r.top, int16_t(r.left + w), int16_t(r.top + h)}, window);
    }
    const RECT frame{int16_t(r.right - cw - 4), r.top, r.right, r.bottom};
    if (item->itemState & ODS_SELECTED) {
        FrameRect(item->hDC, frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    } else {
        if (!window) window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        FrameRect(item->hDC, frame, window);
    }
    DeleteDC(memory);
    if (check) DeleteObject(check);
    if (window) DeleteObject(window);
}

// ---- Commands ----

void TMainWindow::WMCommand(TMessage& message) {
    TWaitCursor wait;
    const int k = message.WParam;
    // A press in progress refers to cards that a command may move or destroy: it ends
    // first, as a refused drop would end it.
    CancelPress(Table);
    EndGlide();
    // A key during a demo only ends it, as a click does (an accelerator's command comes
    // with 1 in the high word); a command chosen from a menu ends it and is carried out.
    if (Demoing && HIWORD(message.LParam) == 1) {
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
        DefCommandProc(message);
        return;
    }
    // A command may have made, taken back or dealt anything: the Edit menu follows.
    if (k != CM_EXIT) {
        Flush();
        UpdateCommands();
    }
}

std::string TMainWindow::GameName(int k) {
    char text[ItemCapacity + 1];
    if (!GetMenuString(GetMenu(this), UINT(k), text, sizeof text, MF_BYCOMMAND)) return "";
    return WithoutFirstAmpersand(text);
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
    GameSource = FindGame(Table, mainFile, files, name.c_str());
    GameFile = GameSource == GameInMainFile ? mainFile
               : GameSource >= 0            ? GameFilePath(files[size_t(GameSource)])
                                            : "";
    if (GameSource != NoGameLoaded) {
        NewDeal(deal);
        // Cards that fit the window fit each game anew.
        if (CardSetCommand == DrawnCardSetCommand && CardSetLoaded) {
            FitDrawnCards(Table, Table.ClientWidth, Table.ClientHeight);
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

// ---- Hints and the demo ----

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
    if (!Demoing || DemoNext >= DemoMoves.size() || Table.DragPile) {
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

// ---- The status line ----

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

void TMainWindow::UpdateMinSize() {
    if (CardSetCommand == DrawnCardSetCommand || !Table.Piles) {
        SetMinClientSize(this, 0, 0);
        return;
    }
    int32_t w = 0, h = 0;
    Table.Extent(w, h);
    SetMinClientSize(this, int(w), int(h));
}

void TMainWindow::WMTimer(TMessage& message) {
    switch (message.WParam) {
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
            FitDrawnCards(Table, Table.ClientWidth, Table.ClientHeight);
            InvalidateRect(this, nullptr, false);
        }
        break;
    default:
        break;
    }
    Flush();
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
        CardSetLoaded = FitDrawnCards(Table, client.right, client.bottom);
        BuildBackMenu(true);
        InvalidateRect(this, nullptr, false);
        return CardSetLoaded;
    }
    const std::string value =
        profile::ReadString("CARDS", ItemKey(k % 100).c_str(), "", ItemCapacity, DefinitionFile());
    if (!value.empty()) {
        CardSetLoaded = LoadCardSet(Table, value.substr(0, value.find(',')).c_str());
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
    Table.BackIndex = int16_t(k - BackCellOffset);
    InvalidateRect(this, nullptr, false); // the paint draws the back if it is not drawn yet
}

// ---- Painting, size, destruction ----

void TMainWindow::Paint(HDC dc, const RECT& invalid) {
    Painted = true;
    DrawShownCells(Table);
    const TOverlays overlays = Overlays();
    PaintTable(Table, dc, invalid, &overlays);
}

TOverlays TMainWindow::Overlays() const {
    TOverlays overlays;
    overlays.Glide = &Glide;
    overlays.Hint = Marks;
    if (KeyActive) overlays.Focus = FocusRect();
    return overlays;
}

void TMainWindow::WMSize(TMessage& message) {
    // The deal's time stands still while the window is minimized.
    if (message.WParam == SIZE_MINIMIZED) {
        Session.Pause();
        return;
    }
    Session.Resume();
    UpdateStatus();
    const int16_t w = int16_t(LOWORD(message.LParam)), h = int16_t(HIWORD(message.LParam));
    if (CardSetCommand == DrawnCardSetCommand && CardSetLoaded && !Painted) {
        // Before the first frame nothing has been drawn: the cards fit the window at once.
        FitDrawnCards(Table, w, h);
        InvalidateRect(this, nullptr, false);
    } else if (CardSetCommand == DrawnCardSetCommand && CardSetLoaded) {
        // The piles follow at once at the card size they have; the cards are drawn anew
        // for the new size once the resize rests, not for every step of it.
        Table.Resize(w, h);
        InvalidateRect(this, nullptr, false);
        SetTimer(this, FitTimer, FitRest);
    } else if (Table.Resize(w, h)) {
        InvalidateRect(this, nullptr, false);
    }
}

void TMainWindow::WMDestroy(TMessage& message) {
    // The placement was written with the other settings, in one write.
    DefaultProcessing(message);
}

// ---- Mouse and keyboard ----

// A click or a key during a demo ends the demo and does nothing else.
void TMainWindow::WMLButtonDown(TMessage& message) {
    EndGlide();
    if (Demoing) {
        StopDemo();
        return;
    }
    ClearHint();
    MoveFocus({});
    SetCapture(this);
    PointerDown(Table, PointX(message.LParam), PointY(message.LParam));
    Flush();
}

void TMainWindow::WMMouseMove(TMessage& message) {
    const POINT at{PointX(message.LParam), PointY(message.LParam)};
    // The mouse takes over from keyboard play once it goes elsewhere than the keyboard put
    // the pointer.
    if (KeyActive && (at.x != KeyPoint.x || at.y != KeyPoint.y)) MoveFocus({});
    PointerMove(Table, at.x, at.y);
    Flush(true);
}

void TMainWindow::WMLButtonUp(TMessage& message) {
    BeforeAction();
    PointerUp(Table, PointX(message.LParam), PointY(message.LParam));
    ReleaseCapture();
    AfterAction();
}

void TMainWindow::WMRButtonDown(TMessage& message) {
    EndGlide();
    if (Demoing) {
        StopDemo();
        return;
    }
    if (GetCapture() || GameFile.empty()) return;
    ShowPileHelp(Table, GameFile, PointX(message.LParam), PointY(message.LParam));
}

// The point keyboard play works at: its own, once a key has moved it, else the pointer's.
// Keyboard play does not depend on the system pointer, which some desktops do not let a
// program move; where it can be moved, it is moved along.
void TMainWindow::WMKeyDown(TMessage& message) {
    EndGlide();
    if (Demoing) {
        StopDemo();
        return;
    }
    POINT p = KeyPoint;
    if (!KeyActive) {
        GetCursorPos(p);
        ScreenToClient(this, p);
    }
    switch (message.WParam) {
    case VK_SPACE:
        ClearHint();
        SetCapture(this);
        PointerDown(Table, p.x, p.y);
        Flush();
        break;
    case VK_F1:
        message.LParam = GetKeyState(VK_SHIFT) < 0 ? 0 : MAKELPARAM(p.x, p.y);
        WMRButtonDown(message);
        break;
    default: {
        MovePointerByKey(Table, message.WParam, p);
        // Shift or Ctrl held on its way to another key does not begin keyboard play.
        const bool modifier = message.WParam == VK_SHIFT || message.WParam == VK_CONTROL;
        if (KeyActive || !modifier) MoveFocus(p);
        // A held chain follows the keyboard's point, moved pointer or not.
        PointerMove(Table, p.x, p.y);
        POINT screen = p;
        ClientToScreen(this, screen);
        SetCursorPos(screen.x, screen.y);
        ShowCursor(true);
        Flush(true);
        break;
    }
    }
}

void TMainWindow::WMKeyUp(TMessage& message) {
    if (message.WParam != VK_SPACE) return;
    POINT p = KeyPoint;
    if (!KeyActive) {
        GetCursorPos(p);
        ScreenToClient(this, p);
    }
    ReleaseCapture();
    BeforeAction();
    PointerUp(Table, p.x, p.y);
    AfterAction();
    if (KeyActive) MoveFocus(p); // the cards under the point may have changed
}

// The card under the keyboard's point, or the base of the pile there, a little larger.
RECT TMainWindow::FocusRect() const {
    TPile* pile = PileAt(Table.Piles, KeyPoint.x, KeyPoint.y);
    RECT r{int16_t(KeyPoint.x - 4), int16_t(KeyPoint.y - 4), int16_t(KeyPoint.x + 4),
           int16_t(KeyPoint.y + 4)};
    if (pile) {
        const TCard* card = pile->Top ? pile->Top->HitCard(KeyPoint.x, KeyPoint.y) : nullptr;
        r = card ? RECT{card->X, card->Y, int16_t(card->X + card->Width),
                        int16_t(card->Y + card->Height)}
                 : RECT{pile->X, pile->Y, int16_t(pile->X + pile->Width),
                        int16_t(pile->Y + pile->Height)};
    }
    return {int16_t(r.left - 2), int16_t(r.top - 2), int16_t(r.right + 2), int16_t(r.bottom + 2)};
}

// Moves keyboard play's point, or ends keyboard play for the empty point.
void TMainWindow::MoveFocus(POINT to) {
    const bool active = to.x != 0 || to.y != 0;
    if (!active && !KeyActive) return;
    auto repaint = [this] {
        RECT r = FocusRect();
        r = {int16_t(r.left - FocusFrame), int16_t(r.top - FocusFrame),
             int16_t(r.right + FocusFrame), int16_t(r.bottom + FocusFrame)};
        InvalidateRect(this, &r, false);
    };
    if (KeyActive) repaint();
    KeyActive = active;
    KeyPoint = to;
    if (KeyActive) repaint();
}
