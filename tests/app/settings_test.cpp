// Start-up and shutdown: the saved settings, their order at exit, and the window placement.
#include "app_support.h"

#include "app/placement.h"

namespace app_test {
namespace {

using SettingsTest = AppTest;

// The keys of [SETUP] in the order they stand in the file.
std::vector<std::string> SetupKeys(const std::string& file) {
    return profile::ReadKeys("SETUP", 1024, file);
}

TEST_F(SettingsTest, ExitWritesTheAppliedChoicesThenThePlacementInThatOrder) {
    WriteStrip("strip.png");
    Start(std::string("[GAMES]\nITEM1=G,Solo\n[CARDS]\nITEM1=strip.png,&Strip\n[Solo]\n") +
          kTwoPiles);
    EXPECT_EQ(Window()->Title, "Davav - Solo");
    SetWindowPos(Window(), nullptr, 30, 40, 500, 400, SWP_NOZORDER);
    Exit();
    EXPECT_EQ(App->MainWindow, nullptr);
    EXPECT_EQ(SetupKeys(Dir.Path() + "davav.INI"),
              (std::vector<std::string>{"GAME", "CARD", "BACK", "POSITION"}));
    EXPECT_EQ(Setup("GAME"), "401");
    EXPECT_EQ(Setup("CARD"), "801");
    EXPECT_EQ(Setup("BACK"), "500");
    EXPECT_EQ(Setup("POSITION"), "30,40,500,400");
    EXPECT_EQ(App->MessageLoop(), 0); // the loop ends: the main window is gone
}

TEST_F(SettingsTest, SavedChoicesComeBackAndAGameThatIsGoneStaysChosen) {
    Start("[SETUP]\nGAME=405\nCARD=899\nBACK=507\nPOSITION=100,50\n[GAMES]\nITEM1=G,Solo\n");
    EXPECT_EQ(Window()->GameCommand, 405);
    EXPECT_EQ(Window()->CardSetCommand, 899);
    EXPECT_EQ(Window()->BackCommand, 507);
    EXPECT_EQ(Window()->Table.BackIndex, 72);
    EXPECT_EQ(Window()->Title, "Davav");
    EXPECT_EQ(Window()->Table.Piles, nullptr);
    Exit();
    EXPECT_EQ(Setup("GAME"), "405");
    EXPECT_EQ(Setup("CARD"), "899");
    EXPECT_EQ(Setup("BACK"), "507");
    // Only x and y were saved: the size is the one the system gave.
    EXPECT_EQ(Setup("POSITION"), "100,50," + std::to_string(headless::DefaultW) + "," +
                                     std::to_string(headless::DefaultH));
}

TEST_F(SettingsTest, ASavedValueOutsideItsRangeRunsNoCommand) {
    // 102 would close the program at every start, 901 open a dialog before the window.
    Start("[SETUP]\nGAME=102\nCARD=901\nBACK=nonsense\n[GAMES]\nITEM1=G,Solo\n");
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(RecordedDialogs().empty());
    EXPECT_EQ(Window()->GameCommand, 0);
    EXPECT_EQ(Window()->CardSetCommand, 0);
    EXPECT_EQ(Window()->BackCommand, 0);
    Exit();
    EXPECT_EQ(Setup("GAME"), "0");
    EXPECT_EQ(Setup("BACK"), "0");
}

TEST_F(SettingsTest, AMinimizedWindowKeepsThePlacementSavedBefore) {
    Start("[SETUP]\nPOSITION=10,20,300,200\n");
    ShowWindow(Window(), SW_SHOWMINIMIZED);
    EXPECT_TRUE(IsIconic(Window()));
    Exit();
    EXPECT_EQ(Setup("POSITION"), "10,20,300,200");
    EXPECT_EQ(Setup("GAME"), "401");
}

TEST_F(SettingsTest, AMaximizedWindowComesBackAsANormalOneAtTheOrigin) {
    headless::SetScreenSize(640, 480);
    Start("");
    ShowWindow(Window(), SW_SHOWMAXIMIZED);
    Exit();
    const std::string saved = Setup("POSITION");
    EXPECT_EQ(saved.substr(0, 3), "-4,"); // its edges lie outside the screen
    App.reset();
    Start("[SETUP]\nPOSITION=" + saved + "\n");
    RECT r;
    GetWindowRect(Window(), r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right - r.left, 648);
    EXPECT_FALSE(IsZoomed(Window()));
}

TEST_F(SettingsTest, PlacementIsClampedToTheScreen) {
    struct Row {
        const char* Value;
        bool WithSize;
        int X, Y, W, H;
    };
    // On a 640 x 480 screen; the window starts at (20, 20), 300 x 200.
    const Row rows[] = {
        {"100,50", true, 100, 50, 300, 200},
        {"100,50,10,10", true, 100, 50, 40, 20},
        {"700,50,200,100", true, 440, 50, 200, 100},
        {"0,0,800,600", true, -160, -120, 800, 600},
        {"-10,-10,800,600", true, 0, 0, 800, 600},
        {"100,50,10,10", false, 100, 50, 300, 200},
        {"500,400", false, 340, 280, 300, 200},
        {",x,300,200", true, 0, 0, 300, 200}, // present but empty or no number: 0
        {"5", true, 5, 20, 300, 200},
        {"", true, 20, 20, 300, 200}, // nothing saved: nothing changes
    };
    headless::SetScreenSize(640, 480);
    for (const Row& row : rows) {
        TWnd w(nullptr, "w");
        w.Create();
        SetWindowPos(&w, nullptr, 20, 20, 300, 200, SWP_NOZORDER);
        Dir.Write("p.INI", std::string("[S]\nK=") + row.Value + "\n");
        profile::FlushCache();
        ReadPlacement(&w, row.WithSize, "S", "K", Dir.Path() + "p.INI");
        RECT r;
        GetWindowRect(&w, r);
        EXPECT_EQ(r.left, row.X) << row.Value;
        EXPECT_EQ(r.top, row.Y) << row.Value;
        EXPECT_EQ(r.right - r.left, row.W) << row.Value;
        EXPECT_EQ(r.bottom - r.top, row.H) << row.Value;
    }
}

TEST_F(SettingsTest, HugePlacementValuesStillPullTheFarEdgesOntoTheScreen) {
    // x + w and y + h lie beyond the 32-bit range; the far edges still meet the screen's.
    headless::SetScreenSize(640, 480);
    Start("[SETUP]\nPOSITION=2000000000,2000000000,2000000000,2000000000\n");
    RECT r;
    GetWindowRect(Window(), r);
    EXPECT_EQ(r.right, 640);
    EXPECT_EQ(r.bottom, 480);
    EXPECT_LT(r.left, 0);
    EXPECT_LT(r.top, 0);
}

TEST_F(SettingsTest, ProgramPathsFollowTheExecutablesName) {
    SetProgramPaths("/opt/games/RIRU.EXE");
    EXPECT_EQ(ProgramDirectory(), "/opt/games/");
    EXPECT_EQ(DefinitionFile(), "/opt/games/RIRU.INI");
    SetProgramPaths("/usr/local/bin/davav");
    EXPECT_EQ(DefinitionFile(), "/usr/local/bin/davav.INI");
}

} // namespace
} // namespace app_test
