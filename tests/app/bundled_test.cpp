// The bundled set-up: every game of the bundled definition files, the main one and the
// further ones its FILES key names, is offered in the Games menu or its submenus, loads
// and is dealt with the bundled cards.
#include "app_support.h"
#include "model/game.h"

#include <filesystem>

namespace app_test {
namespace {

using BundledTest = AppTest;

TEST_F(BundledTest, EveryBundledGameIsOfferedAndDealt) {
    std::filesystem::create_directory_symlink(DAVAV_PROGRAM_DIR "cards", Dir.Path() + "cards");
    for (const auto& entry : std::filesystem::directory_iterator(DAVAV_SOURCE_DIR "/games")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".INI" && name != "davav.INI")
            Dir.Write(name, testing_support::ReadFile(entry.path().string()));
    }
    Start(testing_support::ReadFile(DAVAV_SOURCE_DIR "/games/davav.INI"));
    // The program's own cards, drawn to fit the window, are the first choice.
    EXPECT_EQ(Window()->CardSetCommand, DrawnCardSetCommand);
    RECT client{};
    GetClientRect(Window(), client);
    ASSERT_GE(GetMenuItemCount(Popup(GamesMenuPosition)), 6);
    // The games are numbered from the first command on, through the submenus.
    std::vector<int> commands;
    for (int k = FirstGameCommand; k && !ItemText(UINT(k)).empty(); k = NextGameCommand(k))
        commands.push_back(k);
    ASSERT_GE(commands.size(), 100u);
    for (int k : commands) {
        std::string name = ItemText(UINT(k));
        name.erase(name.find('&'), 1);
        Command(UINT(k));
        EXPECT_EQ(Window()->Title, Titled(name));
        EXPECT_NE(Window()->GameSource, NoGameLoaded) << name;
        int cards = 0;
        for (TPile* p = Window()->Table.Piles; p; p = p->Next) cards += p->Count;
        EXPECT_EQ(cards, Window()->Table.DeckSize) << name;
        // Every pile lies inside the window that the system gives the program, at a card
        // size that reads.
        EXPECT_GE(Window()->Table.CardWidth, 40) << name;
        for (TPile* p = Window()->Table.Piles; p; p = p->Next) {
            EXPECT_GE(p->X, 0) << name << " " << p->Letter << int(p->Number);
            EXPECT_LE(p->X + p->Width, client.right) << name << " " << p->Letter << int(p->Number);
            EXPECT_LE(p->Y + p->Height, client.bottom)
                << name << " " << p->Letter << int(p->Number);
        }
    }
}

} // namespace
} // namespace app_test
