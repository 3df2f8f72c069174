// The bundled set-up: every game of the bundled definition files, the main one and the
// further ones its FILES key names, is offered in the Games menu or its submenus, loads
// and is dealt with the bundled cards.
#include "app_support.h"
#include "model/game.h"

#include <filesystem>

namespace app_test {
namespace {

using BundledTest = AppTest;

constexpr int FirstClientWidth = 800, FirstClientHeight = 600;

TEST_F(BundledTest, EveryBundledGameIsOfferedAndDealt) {
    std::filesystem::create_directory_symlink(DAVAV_PROGRAM_DIR "cards", Dir.Path() + "cards");
    for (const auto& entry : std::filesystem::directory_iterator(DAVAV_SOURCE_DIR "/games")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".INI" && name != "davav.INI")
            Dir.Write(name, testing_support::ReadFile(entry.path().string()));
    }
    Start(testing_support::ReadFile(DAVAV_SOURCE_DIR "/games/davav.INI"));
    EXPECT_EQ(Window()->Table.CardWidth, 71);
    ASSERT_GE(GetMenuItemCount(Popup(GamesMenuPosition)), 6);
    // The games are numbered from the first command on, through the submenus.
    int games = 0;
    while (FirstGameCommand + games <= LastGameCommand &&
           !ItemText(UINT(FirstGameCommand + games)).empty())
        ++games;
    ASSERT_GE(games, 6);
    for (int k = FirstGameCommand; k < FirstGameCommand + games; ++k) {
        std::string name = ItemText(UINT(k));
        name.erase(name.find('&'), 1);
        Command(UINT(k));
        EXPECT_EQ(Window()->Title, "Davav - " + name);
        EXPECT_NE(Window()->GameSource, NoGameLoaded) << name;
        int cards = 0;
        for (TPile* p = Window()->Table.Piles; p; p = p->Next) cards += p->Count;
        EXPECT_EQ(cards, Window()->Table.DeckSize) << name;
        // Every pile lies inside the program's first window: the client area of 800 x 600
        // that the Qt backend gives it while no placement is saved.
        for (TPile* p = Window()->Table.Piles; p; p = p->Next) {
            EXPECT_LE(p->X + p->Width, FirstClientWidth)
                << name << " " << p->Letter << int(p->Number);
            EXPECT_LE(p->Y + p->Height, FirstClientHeight)
                << name << " " << p->Letter << int(p->Number);
        }
    }
}

} // namespace
} // namespace app_test
