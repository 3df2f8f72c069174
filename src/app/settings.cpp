// The main window's settings: its set-up, which reads the saved placement and choices and
// applies them, falling back to what loads, and the one write of [SETUP] at exit.
#include "app/mainwindow.h"

#include "app/placement.h"
#include "app/program.h"
#include "app/userfiles.h"
#include "model/game.h"
#include "platform/profile.h"
#include "util/text.h"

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
    auto send = [this](int k) { SendCommand(this, UINT(k)); };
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
    Tell(Session.TakeNotices());

    StatusShown = ReadSetup("STATUS", "1") != "0";
    AskFirst = ReadSetup("ASK", "1") != "0";
    Animate = ReadSetup("ANIMATE", "1") != "0";
    CheckMenuItem(GetMenu(this), CM_ANIMATION,
                  MF_BYCOMMAND | (Animate ? MF_CHECKED : MF_UNCHECKED));
    ShowStatus(StatusShown);
    const int32_t back = util::TextToInt(ReadSetup("BACK", "500").c_str());
    send(back >= FirstBackCommand && back <= LastBackCommand ? back : FirstBackCommand);
}

// The settings go in one write, so that a copy killed during exit, or two copies exiting
// at once, leave them whole. A minimized window keeps the placement saved before.
void TMainWindow::SaveSettings() {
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
            Tell({"The settings cannot be written to " + SettingsFile + ": " +
                  WhyNotWritten(SettingsFile) + "."});
    }
}
