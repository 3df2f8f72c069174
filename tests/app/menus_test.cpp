// The Games and Options menus as the definition file builds them, and the commands that
// choose a game, a card set and a card back.
#include "app_support.h"

#include "platform/module.h"

#include <filesystem>

namespace app_test {
namespace {

using MenusTest = AppTest;

TEST_F(MenusTest, GamesMenuIsBuiltDepthFirstWithSubmenusAndSkippedEntries) {
    Start(std::string("[GAMES]\n"
                      "ITEM1=G,&Klondike\n"
                      "ITEM2=S,Mo&re\n"
                      "ITEM3=X,Skipped\n"
                      "ITEM4=g,&Aces && Kings\n"
                      "ITEM5=G\n" // no comma: the list ends here
                      "ITEM6=G,Unseen\n"
                      "[More]\n"
                      "ITEM1=G,Spider\n"
                      "ITEM2=s,Again\n"
                      "[Again]\n"
                      "ITEM1=S,&More\n" // leads back to a section being read
                      "ITEM2=G,Deep\n"
                      "[Spider]\n") +
          TwoPiles);
    HMENU games = Popup(GamesMenuPosition);
    ASSERT_EQ(GetMenuItemCount(games), 3 + GameMenuExtras);
    EXPECT_EQ(ItemText(401), "&Klondike");
    HMENU more = GetSubMenu(games, 1);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(GetMenuItemID(more, 0), 402u);
    EXPECT_EQ(ItemText(402), "Spider");
    // The cycle shows its entry but is not read again; the items after it go on.
    HMENU again = GetSubMenu(more, 1);
    ASSERT_EQ(GetMenuItemCount(again), 2);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(again, 0)), 0);
    EXPECT_EQ(ItemText(403), "Deep");
    EXPECT_EQ(ItemText(404), "&Aces && Kings");
    EXPECT_EQ(ItemText(405), "");

    // The default GAME (401) names Klondike, which has no section: the start falls back
    // to the first game that loads, Spider.
    EXPECT_EQ(Window()->Title, Titled("Spider"));
    EXPECT_EQ(Window()->GameSource, -1);
    EXPECT_TRUE(Checked(402));
    EXPECT_FALSE(Checked(401));

    // Klondike chosen from the menu still finds no game.
    Command(401);
    EXPECT_EQ(Window()->Title, "Davav");
    EXPECT_EQ(Window()->GameSource, -2);
    EXPECT_EQ(Window()->Table.Piles, nullptr);

    Command(402);
    EXPECT_EQ(Window()->Title, Titled("Spider"));
    EXPECT_EQ(Window()->GameSource, -1);
    EXPECT_TRUE(Checked(402));
    EXPECT_FALSE(Checked(401));
    ASSERT_NE(Window()->Table.Piles, nullptr);
    EXPECT_EQ(Window()->Table.FindPile('A', 1)->Count, 3);
}

// The first 99 games keep their ids; the games after them go on from 1001, clear of every
// other command, up to the last id of that range.
TEST_F(MenusTest, MoreThanNinetyNineGamesTakeIdsOfASecondRange) {
    std::string ini = "[GAMES]\n";
    for (int n = 1; n <= 1100; ++n)
        ini += "ITEM" + std::to_string(n) + "=G,Game " + std::to_string(n) + "\n";
    ini += "[Game 1000]\n" + std::string(TwoPiles);
    Start(ini);
    EXPECT_EQ(GetMenuItemCount(Popup(GamesMenuPosition)), 99 + 999 + GameMenuExtras);
    EXPECT_EQ(ItemText(499), "Game 99");
    // No game took a card back's id: the 100th game follows the 99th.
    EXPECT_EQ(GetMenuItemID(Popup(GamesMenuPosition), 99), 1001u);
    EXPECT_EQ(ItemText(1001), "Game 100");
    EXPECT_EQ(ItemText(1999), "Game 1098");
    Command(1901);
    EXPECT_EQ(Window()->Title, Titled("Game 1000"));
    EXPECT_EQ(Window()->GameCommand, 1901);
    Exit();
    EXPECT_EQ(Setup("GAME"), "1901");
}

TEST_F(MenusTest, AGameIsLookedForInTheMainFileThenInEachFilesEntry) {
    Dir.Write("A.INI", "[Other]\nA1=0.0,1,:,:\n");
    Dir.Write("B.INI", std::string("[Solo]\n") + TwoPiles + "HELP_A=Pile,Its text.\n");
    WriteStrip("strip.png");
    Start("[GAMES]\nFILES=A.INI,,B.INI\nITEM1=G,S&olo\n[CARDS]\nITEM1=strip.png,&Strip\n");
    EXPECT_EQ(Window()->GameFileCount, 3);
    EXPECT_EQ(Window()->GameSource, 2);
    EXPECT_EQ(Window()->Title, Titled("Solo"));
    // The instructions come from the file the game was found in.
    TPile* a = Window()->Table.FindPile('A', 1);
    ASSERT_NE(a, nullptr);
    Window()->WMRButtonDown(PointerAt(a->X + 1, a->Y + 1));
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].Caption, "Pile");
}

TEST_F(MenusTest, CardSetsEndAtTheFirstGapAndKeepCommasInTheirText) {
    WriteStrip("strip.png");
    Start("[SETUP]\nCARD=801\n[CARDS]\n"
          "ITEM1=strip.png,&Strip, the first\n"
          "ITEM2=missing.png,&Missing\n"
          "ITEM4=strip.png,&After the gap\n");
    HMENU options = Popup(OptionsMenuPosition);
    // The program's own cards, two sets, a separator, the card back entry, a separator and
    // the status line and animation items.
    ASSERT_EQ(GetMenuItemCount(options), 8);
    EXPECT_EQ(GetMenuItemID(options, 6), UINT(CM_STATUSLINE));
    EXPECT_EQ(GetMenuItemID(options, 7), UINT(CM_ANIMATION));
    EXPECT_EQ(GetMenuItemID(options, 0), UINT(DrawnCardSetCommand));
    EXPECT_EQ(ItemText(801), "&Strip, the first");
    EXPECT_EQ(ItemText(802), "&Missing");
    EXPECT_EQ(GetMenuState(options, 3, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_TRUE(Checked(801));
    EXPECT_EQ(Window()->Table.CardWidth, 10);
    EXPECT_EQ(Window()->Table.CardHeight, 14);

    // The saved set loaded: the back entry is the popup of nine backs in one row.
    HMENU backs = GetSubMenu(options, 4);
    ASSERT_NE(backs, nullptr);
    ASSERT_EQ(GetMenuItemCount(backs), 9);
    for (int i = 0; i < 9; ++i) {
        const UINT state = GetMenuState(backs, UINT(i), MF_BYPOSITION);
        EXPECT_EQ(GetMenuItemID(backs, i), UINT(500 + i));
        EXPECT_TRUE(state & MF_OWNERDRAW);
        EXPECT_EQ(bool(state & MF_MENUBREAK), i > 0) << i;
        EXPECT_EQ(bool(state & MF_CHECKED), i == 0) << i;
    }

    // A set that does not load keeps the pictures; the check mark moves all the same.
    Command(802);
    EXPECT_TRUE(Checked(802));
    EXPECT_FALSE(Checked(801));
    EXPECT_EQ(Window()->Table.CardWidth, 10);
    // A command without an ITEM leaves the menu as it is.
    Command(803);
    EXPECT_FALSE(Checked(802));
    EXPECT_EQ(Window()->CardSetCommand, 803);
    EXPECT_EQ(GetMenuItemCount(Popup(OptionsMenuPosition)), 8);
}

TEST_F(MenusTest, WithoutAStripTheCardBackEntryIsGrayed) {
    std::filesystem::create_directory_symlink(DAVAV_PROGRAM_DIR "cards", Dir.Path() + "cards");
    Start("[SETUP]\nCARD=801\n[CARDS]\nITEM1=cards/single,&Single\n");
    HMENU options = Popup(OptionsMenuPosition);
    ASSERT_EQ(GetMenuItemCount(options), 7); // two sets, the entry, status line, animation
    const UINT state = GetMenuState(options, 3, MF_BYPOSITION);
    EXPECT_TRUE(state & MF_GRAYED);
    EXPECT_FALSE(state & MF_POPUP);
    EXPECT_EQ(GetMenuItemID(options, 3), 500u);
    EXPECT_EQ(ItemText(500), "&Card back");
    EXPECT_EQ(GetMenuItemCount(Popup(GamesMenuPosition)), GameMenuExtras); // no game
    EXPECT_EQ(Window()->Title, "Davav");
}

TEST_F(MenusTest, ABackIsChosenAndDrawnFromItsStripCell) {
    WriteStrip("strip.png");
    Start("[SETUP]\nCARD=801\n[CARDS]\nITEM1=strip.png,&Strip\n");
    HMENU backs = GetSubMenu(Popup(OptionsMenuPosition), 3);
    ASSERT_NE(backs, nullptr);
    Command(503);
    EXPECT_EQ(Window()->BackCommand, 503);
    EXPECT_EQ(Window()->View.BackIndex, 68);
    EXPECT_TRUE(Checked(503));
    EXPECT_FALSE(Checked(500));

    const int check = GetMenuCheckMarkDimensions().Width;
    const uint32_t windowColour = PixelOf(GetSysColor(COLOR_WINDOW));
    HBITMAP item = RenderOwnerDrawnItem(Window(), backs, 3, false);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Width, check + 10 + 4);
    EXPECT_EQ(item->Height, 14 + 4);
    // The back picture lies two pixels in from the right and the top; the frame around it
    // is the window colour when not selected; the check mark is there.
    EXPECT_EQ(item->At(item->Width - 2 - 10, 2), CellPixel(68));
    EXPECT_EQ(item->At(item->Width - 3, 2 + 13), CellPixel(68));
    EXPECT_EQ(item->At(item->Width - 14, 0), windowColour);
    bool ink = false;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < check; ++x) ink = ink || item->At(x, y) != windowColour;
    EXPECT_TRUE(ink);
    DeleteObject(item);

    item = RenderOwnerDrawnItem(Window(), backs, 8, true);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->At(item->Width - 2 - 10, 2), CellPixel(73));
    EXPECT_EQ(item->At(item->Width - 14, 0), 0u); // selected: a black frame
    EXPECT_EQ(item->At(item->Width - 1, 17), 0u);
    EXPECT_EQ(item->At(2, 2), windowColour); // not checked: no mark
    DeleteObject(item);

    // The back stays chosen when the card set is loaded again.
    Command(801);
    backs = GetSubMenu(Popup(OptionsMenuPosition), 3);
    ASSERT_NE(backs, nullptr);
    EXPECT_TRUE(GetMenuState(backs, 3, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_EQ(Window()->View.BackIndex, 68);
}

TEST_F(MenusTest, EveryCommandShowsTheHourglassAndRestoresTheCursor) {
    Start(std::string("[GAMES]\nITEM1=G,Solo\n[Solo]\n") + TwoPiles);
    // The saved card set, game and back were three commands.
    const std::vector<int> three = {IDC_WAIT, IDC_ARROW, IDC_WAIT, IDC_ARROW, IDC_WAIT, IDC_ARROW};
    EXPECT_EQ(headless::CursorShapes(), three);
    headless::CursorShapes().clear();
    for (UINT id : {CM_NEW, CM_UNDO, CM_ABOUT, UINT(999)}) Command(id);
    // The About dialog shows the arrow while it is open, and the hourglass comes back
    // until its command ends.
    const int W = IDC_WAIT, A = IDC_ARROW;
    EXPECT_EQ(headless::CursorShapes(), (std::vector<int>{W, A, W, A, W, A, W, A, W, A}));
    EXPECT_EQ(headless::CurrentCursor(), LoadCursor(0, IDC_ARROW));
}

TEST_F(MenusTest, NewDealsAfreshAndRedealDealsTheSameCardsAgain) {
    Start(std::string("[GAMES]\nITEM1=G,Solo\n[Solo]\nA1=0.0,20,:,:\nB1=20.0,0,:,:\n"));
    TTable& t = Window()->Table;
    auto codes = [&] {
        std::vector<int> out;
        for (TCard* c = t.FindPile('A', 1)->Top; c; c = c->Below) out.push_back(c->Code);
        return out;
    };
    Command(CM_NEW);
    const std::vector<int> dealt = codes();
    ASSERT_EQ(dealt.size(), 20u);
    Command(CM_REDEAL);
    EXPECT_EQ(codes(), dealt);
}

TEST_F(MenusTest, HelpMenuOpensItsTwoDialogs) {
    Start("");
    Command(CM_INSTRUCTIONS);
    Command(CM_ABOUT);
    ASSERT_EQ(RecordedDialogs().size(), 2u);
    const TShownDialog& help = RecordedDialogs()[0];
    EXPECT_EQ(help.Name, "HELP");
    EXPECT_EQ(help.Caption, "Help");
    // How to play, undo, deal and choose games, by the menus' own names.
    ASSERT_EQ(help.Texts.size(), 8u);
    EXPECT_EQ(help.Texts[2].rfind("Choose a game from the Game menu", 0), 0u) << help.Texts[2];
    EXPECT_NE(help.Texts[3].find("Undo and Redo in the Edit menu"), std::string::npos);
    EXPECT_EQ(help.Texts[7], "OK");
    // The dialog runs inside its command, but the pointer over it is not the hourglass.
    EXPECT_EQ(help.CursorShape, IDC_ARROW);
    EXPECT_EQ(RecordedDialogs()[1].Caption, "About");
    // The About box says what the program is, its version and its licence.
    const std::vector<std::string> aboutTexts = RecordedDialogs()[1].Texts;
    ASSERT_EQ(aboutTexts.size(), 4u);
    EXPECT_EQ(aboutTexts[1], "Davav " DAVAV_VERSION);
    EXPECT_NE(aboutTexts[2].find("MIT licence"), std::string::npos);
    const TDialogTemplate* about = FindDialogTemplate("ABOUT");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->Style, 0x80C800C0u);
    EXPECT_EQ(about->X, 18);
    EXPECT_EQ(about->W, 181);
}

} // namespace
} // namespace app_test
