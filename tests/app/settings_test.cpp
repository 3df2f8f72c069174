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
          TwoPiles);
    EXPECT_EQ(Window()->Title, Titled("Solo"));
    SetWindowPos(Window(), nullptr, 30, 40, 500, 400, SWP_NOZORDER);
    Exit();
    EXPECT_EQ(App->MainWindow, nullptr);
    EXPECT_EQ(
        SetupKeys(Dir.Path() + "davav.INI"),
        (std::vector<std::string>{"GAME", "CARD", "BACK", "POSITION", "STATUS", "ASK", "ANIMATE"}));
    EXPECT_EQ(Setup("GAME"), "401");
    EXPECT_EQ(Setup("CARD"), "800"); // the program's own cards, first by default
    EXPECT_EQ(Setup("BACK"), "500");
    EXPECT_EQ(Setup("POSITION"), "30,40,500,400");
    EXPECT_EQ(Setup("STATUS"), "1");  // the status line shows
    EXPECT_EQ(Setup("ASK"), "1");     // leaving a deal under way is asked about
    EXPECT_EQ(App->MessageLoop(), 0); // the loop ends: the main window is gone
}

TEST_F(SettingsTest, SavedChoicesComeBack) {
    WriteStrip("strip.png");
    Start(std::string("[SETUP]\nGAME=402\nCARD=802\nBACK=507\nPOSITION=100,50\n[GAMES]\n") +
          "ITEM1=G,Solo\nITEM2=G,Duo\n[CARDS]\nITEM1=x.png,X\nITEM2=strip.png,Strip\n[Duo]\n" +
          TwoPiles);
    EXPECT_EQ(Window()->GameCommand, 402);
    EXPECT_EQ(Window()->CardSetCommand, 802);
    EXPECT_EQ(Window()->BackCommand, 507);
    EXPECT_EQ(Window()->Table.BackIndex, 72);
    EXPECT_EQ(Window()->Title, Titled("Duo"));
    Exit();
    EXPECT_EQ(Setup("GAME"), "402");
    EXPECT_EQ(Setup("CARD"), "802");
    EXPECT_EQ(Setup("BACK"), "507");
    // Only x and y were saved: the size is the one the system gave.
    EXPECT_EQ(Setup("POSITION"), "100,50," + std::to_string(headless::DefaultW) + "," +
                                     std::to_string(headless::DefaultH));
}

// A saved value that names another command, none, or a game or card set that no longer
// loads gives way to the first game and card set that load, so that one bad value never
// leaves every later start with an empty table; and what is shown is written back.
TEST_F(SettingsTest, ABadSavedValueFallsBackToTheFirstGameAndCardSetThatLoad) {
    WriteStrip("strip.png");
    const std::string games = std::string("[GAMES]\nITEM1=G,Gone\nITEM2=G,Solo\n[CARDS]\n") +
                              "ITEM1=missing.png,A\nITEM2=strip.png,B\n[Solo]\n" + TwoPiles;
    struct Row {
        const char* setup;
    } rows[] = {
        // 102 would close the program at every start, 901 open a dialog before the window.
        {"GAME=102\nCARD=901\nBACK=nonsense\n"},
        {"GAME=401\nCARD=801\nBACK=509\n"}, // a game and a card set that do not load
        {"GAME=2147483647\nCARD=x\nBACK=-3\n"},
        {"GAME=450\nCARD=899\nBACK=499\n"}, // ids no item has
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.setup);
        App.reset();
        Start("[SETUP]\n" + std::string(row.setup) + games);
        ASSERT_NE(Window(), nullptr);
        EXPECT_TRUE(RecordedDialogs().empty());
        EXPECT_EQ(Window()->GameCommand, 402);
        EXPECT_EQ(Window()->Title, Titled("Solo"));
        // The first card set that loads is the program's own.
        EXPECT_EQ(Window()->CardSetCommand, DrawnCardSetCommand);
        EXPECT_NE(Window()->Table.Pictures.Strip, nullptr);
        EXPECT_EQ(Window()->BackCommand, 500);
        Exit();
        EXPECT_EQ(Setup("GAME"), "402");
        EXPECT_EQ(Setup("CARD"), "800");
        EXPECT_EQ(Setup("BACK"), "500");
    }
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
    EXPECT_EQ(r.right - r.left, 640); // no larger than the screen
    EXPECT_FALSE(IsZoomed(Window()));
}

TEST_F(SettingsTest, PlacementIsClampedToTheScreen) {
    struct Row {
        const char* Value;
        bool WithSize;
        int X, Y, W, H;
    };
    // On a 640 x 480 screen; the window starts at (20, 20), 400 x 300. A window always
    // lies on the screen whole: it is never larger than the screen, nor smaller than the
    // smallest window to play in (320 x 240).
    const Row rows[] = {
        {"100,50", true, 100, 50, 400, 300},
        {"100,50,10,10", true, 100, 50, 320, 240},
        {"10,10,0,0", true, 10, 10, 320, 240},
        {"500,400,10,10", true, 320, 240, 320, 240},
        {"700,50,200,100", true, 320, 50, 320, 240},
        {"700,50,350,250", true, 290, 50, 350, 250},
        {"0,0,800,600", true, 0, 0, 640, 480},
        {"-10,-10,800,600", true, 0, 0, 640, 480},
        {"0,-238,600,400", true, 0, 0, 600, 400}, // the menu bar off the screen
        {"100,50,10,10", false, 100, 50, 400, 300},
        {"500,400", false, 240, 180, 400, 300},
        {",x,350,250", true, 0, 0, 350, 250}, // present but empty or no number: 0
        {"5", true, 5, 20, 400, 300},
        {"", true, 20, 20, 400, 300}, // nothing saved: nothing changes
    };
    headless::SetScreenSize(640, 480);
    for (const Row& row : rows) {
        TWnd w(nullptr, "w");
        w.Create();
        SetWindowPos(&w, nullptr, 20, 20, 400, 300, SWP_NOZORDER);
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

TEST_F(SettingsTest, HugePlacementValuesGiveAWindowThatFitsTheScreen) {
    // x + w and y + h lie beyond the 32-bit range: the window is the screen, no larger.
    headless::SetScreenSize(640, 480);
    Start("[SETUP]\nPOSITION=2147483647,2147483647,2147483647,2147483647\n");
    RECT r;
    GetWindowRect(Window(), r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 640);
    EXPECT_EQ(r.bottom, 480);
    Exit();
    EXPECT_EQ(Setup("POSITION"), "0,0,640,480");
}

} // namespace
} // namespace app_test
