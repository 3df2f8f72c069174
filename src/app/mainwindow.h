// The application object and the main window: its menus and commands, its help with play,
// its pointer and keyboard hooks, the deal's record it shows, and its saved settings.
#pragma once
#include "app/assist.h"
#include "app/commands.h"
#include "app/session.h"
#include "draw/glide.h"
#include "draw/paint.h"
#include "draw/view.h"
#include "model/table.h"
#include "platform/user.h"
#include "play/pointer.h"
#include "util/random.h"

#include <cstdint>
#include <string>
#include <vector>

// The caption of the main window, before the game's name.
constexpr const char* ProgramCaption = "Davav";
// Capacity of an ITEMn value and of a saved command.
constexpr int ItemCapacity = 80;
// The key of the nth item of a menu section: "ITEMn".
std::string ItemKey(int n);
// How deep submenus of the Games menu may nest.
constexpr int MaxGameMenuDepth = 16;
// The items the Game menu has after its games: Demo, Finish, Choose Deal and Statistics,
// with two separators.
constexpr int GameMenuExtras = 6;
// The positions the searches may meet: Finish's (moves home only), a demo's.
constexpr size_t FinishPositions = 20000;
constexpr size_t DemoPositions = 300000;
// A search in the window runs in slices of so many positions, one a timer tick.
constexpr size_t SearchSlice = 1500;
// The window's timers.
constexpr UINT SearchTimer = 1, DemoTimer = 2, HintTimer = 3, StatusTimer = 4, FitTimer = 5,
               GlideTimer = 6;
// Timings, in milliseconds: a search's ticks (a slice, then the events that came), a
// demo's pace, how long a hint is shown, the status line's clock, how long a resize must
// rest before the cards are drawn to fit, and the frames of a glide.
constexpr uint32_t SearchTick = MinTimerPeriod, DemoPace = 700, HintShown = 1500, StatusTick = 1000,
                   FitRest = 150, GlideTick = 15;

// The application object: its main-window hook makes the TMainWindow, and the accelerator
// table "ACCELS" is attached once that window exists.
class TGameApp : public TApplication {
  public:
    explicit TGameApp(const char* name) : TApplication(name) {}
    void InitMainWindow() override;
    void InitInstance() override;
};

// The dialog of the Help menu: a template and nothing more.
class TInfoDialog : public TDialog {
  public:
    using TDialog::TDialog;
};

// The main window, which shows its table and is the sink of the table's events. Its
// members are defined by job: the frame in mainwindow.cpp, and menus.cpp, commands.cpp,
// assistance.cpp, input.cpp, status.cpp and settings.cpp.
class TMainWindow : public TWnd, public TTableEvents {
  public:
    TMainWindow(TWnd* parent, const char* title);
    ~TMainWindow() override;

    // ---- The frame (mainwindow.cpp) ----
    void GetWindowClass(TWndClass& windowClass) override;
    void Paint(HDC dc, const RECT& invalid) override;
    void WMSize(TSizeState state, int16_t width, int16_t height) override;
    void WMTimer(UINT id) override;
    // The table's events: repaint what changed, show a text in a message box, note a win
    // (answered once the player's action has ended).
    void RectsChanged(const RECT& a, const RECT& b) override;
    void ShowText(const std::string& caption, const std::string& text) override;
    void Won() override;

    // ---- Menus (menus.cpp) ----
    // Reads [GAMES] FILES and rebuilds the Games menu from [GAMES].
    void BuildGamesMenu();
    // Appends the entries of one section to menu, numbering the games from nextId on.
    void AddGameItems(HMENU menu, const char* section, int& nextId);
    // Rebuilds the Options menu: the card sets of [CARDS], then the card back entry.
    void BuildCardSetMenu();
    // Appends (replace false) or renews (replace true) the card back entry and the status
    // line item that end the Options menu.
    void BuildBackMenu(bool replace);
    // The card backs' owner-drawn items: a card's size, and the back with its check mark.
    void WMMeasureItem(TMeasureItem& item) override;
    void WMDrawItem(const TDrawItem& item) override;

    // ---- Commands (commands.cpp) ----
    void WMCommand(UINT id, TCommandSource source) override;

    // ---- Pointer and keyboard (input.cpp) ----
    void WMLButtonDown(const TPointer& pointer) override;
    void WMMouseMove(const TPointer& pointer) override;
    void WMLButtonUp(const TPointer& pointer) override;
    void WMRButtonDown(const TPointer& pointer) override;
    void WMKeyDown(const TKey& key) override;
    void WMKeyUp(const TKey& key) override;

    // ---- Settings (settings.cpp) ----
    void SetupWindow() override;

    TTable Table;
    // The card set the table is shown with, the back chosen and the client size the table
    // is laid out for.
    TView View;
    // The press of the pointer or of Space in progress on the table, if any.
    TPress Press;
    int16_t GameCommand = 0;
    int16_t CardSetCommand = 0;
    int16_t BackCommand = 0;
    std::vector<std::string> GameFiles; // the [GAMES] FILES entries, in their order
    int16_t GameFileCount = 0;
    int16_t GameSource = -1; // -1 main file, 0.. a GameFiles entry, -2 no game

    // Where the player's [SETUP] is kept: the program's own definition file when it may be
    // written (a portable copy), else the per-user file.
    std::string SettingsFile;
    // The player's own definition file (in the user's config folder), whose [GAMES] join
    // the Games menu after the program's; "" without a home folder.
    std::string UserFile;
    // The ids from this one on name the player's own games (0: there are none).
    int FirstUserGameCommand = 0;
    // The definition file the current game was found in ("" for none).
    std::string GameFile;
    // The record of the deal on the table: first move, time, win, statistics.
    TDealSession Session;

  private:
    // ---- The frame ----
    // After every player action: the deal's record, and a win it made.
    void AfterAction();
    // Notes where the cards are shown before an action whose moves glide.
    void BeforeAction();
    void EndGlide();
    // Shows what the table's changes since the last time left to show, first drawing the
    // faces of the program's own cards shown for the first time; after a mere pointer move
    // no new face can show, and that look is left out.
    void Flush(bool pointerMove = false);
    // What is drawn over the table: the press, the glide, the hint and the focus frame.
    TOverlays Overlays() const;
    // The least client size: none with cards that fit, the table's size with fixed ones.
    void UpdateMinSize();

    // ---- Menus ----
    void AddGameItemsFrom(HMENU menu, const std::string& section, int& nextId,
                          std::vector<std::string>& reading, const std::string& file);
    std::string GameName(int k);
    // The Options menu on the menu bar.
    HMENU OptionsMenu();
    // Undo and Redo greyed while there is nothing to take back or give back.
    void UpdateCommands();

    // ---- Commands ----
    bool ChooseGame(int k, int32_t deal = 0);
    bool ChooseCardSet(int k);
    void ChooseBack(int k);
    // Deals anew: deal number deal (0: a fresh number), or the same deal again.
    void NewDeal(int32_t deal);
    void Redeal();
    // After every new deal: what belonged to the last one goes.
    void DealShown();
    // Whether the deal on the table may be left for another: a started, unfinished one is
    // lost then, and the player is asked first (unless they said not to ask again).
    bool AskToLeave();
    void ChooseDeal();
    void ShowCaption();

    // ---- Help with play (assistance.cpp) ----
    bool Finish();
    void StartSearch(TSlicedSearch::TPurpose purpose);
    void SearchDone();
    void ShowHint(const TMove& move);
    void ClearHint();
    void StopDemo();
    void DemoStep();
    // After an action that changed the table: when no legal move is left, says so and
    // offers Undo, a new deal and a redeal.
    void CheckNoMoves();

    // ---- Keyboard play (input.cpp) ----
    // The frame keyboard play draws around the card or pile under its point.
    RECT FocusRect() const;
    void MoveFocus(POINT to);

    // ---- The deal's record (status.cpp) ----
    void UpdateStatus();
    void ShowStatus(bool shown);
    void ShowWon();
    void ShowStatistics();
    // What the player must hear about their files (app/session.h), each text in a box of
    // its own.
    void Tell(const std::vector<std::string>& notices);

    // ---- Settings ----
    // The saved choice of key, from the settings file, else the program's file, else def.
    std::string ReadSetup(const char* key, const char* def) const;
    // Applies the saved choices at start, falling back to the first card set and game that
    // load when a saved one does not.
    void ApplySavedChoices();
    void SaveSettings();

    util::TRandom DealNumbers; // fresh deal numbers
    bool PendingWin = false;
    bool CardSetLoaded = false; // the last card-set command loaded its pictures
    bool Painted = false;       // the window has painted its first frame
    TDirtyRects Dirty;          // what the current action changed, shown when it ends
    TSlicedSearch Search;       // a hint's or a demo's search, run in slices
    TSeenPositions Seen;        // the positions of this deal, for the hints
    THintMarks Marks;           // the hint shown, if any
    std::vector<TMove> DemoMoves;
    size_t DemoNext = 0;
    bool Demoing = false;
    bool StatusShown = true; // [SETUP] STATUS
    bool AskFirst = true;    // [SETUP] ASK: ask before a started deal is left
    bool Animate = true;     // [SETUP] ANIMATE: moved cards glide to their places
    TGlide Glide;
    int32_t CheckedChanges = -1; // the table's changes when no-more-moves was last looked at
    // Keyboard play's own point: it does not need the system pointer, which some desktops
    // do not let programs move.
    POINT KeyPoint{};
    bool KeyActive = false;
};
