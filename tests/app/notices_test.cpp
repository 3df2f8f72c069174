// The window tells the player, once, what became of their files: a kept deal that could not
// be resumed, settings that could not be written; and a placement too small to play in
// comes back as the smallest window and is kept so.
#include "app_support.h"

#include "app/placement.h"
#include "platform/headless.h"

#include <filesystem>
#include <sys/stat.h>

namespace app_test {
namespace {

using NoticesTest = AppTest;

const std::string Solo = std::string("[GAMES]\nITEM1=G,Solo\n[Solo]\n") + TwoPiles;

size_t BoxesSaying(const std::string& words) {
    size_t n = 0;
    for (const TShownBox& box : RecordedMessageBoxes())
        n += box.Text.find(words) != std::string::npos;
    return n;
}

TEST_F(NoticesTest, AKeptDealThatCannotBeResumedIsToldOnceAndMovedAside) {
    const std::string kept = "[Deal]\nVersion=1\nGame=Solo\nPiles=2\n";
    Dir.Write("data/davav/deal.ini", kept);
    Start(Solo);
    EXPECT_EQ(BoxesSaying("cannot be resumed: it was written by another version"), 1u);
    EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(testing_support::ReadFile(Dir.Path() + "data/davav/deal-refused.ini"), kept);
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() + "data/davav/deal.ini"));
    Exit();
    EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
}

TEST_F(NoticesTest, SettingsThatCannotBeWrittenAreToldAtExit) {
    // An installed copy keeps the settings in the player's file, where a folder stands.
    Dir.Write("davav.INI", Solo);
    chmod((Dir.Path() + "davav.INI").c_str(), 0444);
    ASSERT_TRUE(std::filesystem::create_directories(Dir.Path() + "config/davav/davav.INI"));
    SetProgramPaths(Dir.Path() + "davav");
    profile::FlushCache();
    App = std::make_unique<TGameApp>("Davav");
    App->InitInstance();
    PumpMessages();
    EXPECT_TRUE(RecordedMessageBoxes().empty());
    Command(CM_EXIT);
    EXPECT_EQ(BoxesSaying("The settings cannot be written"), 1u);
    EXPECT_EQ(BoxesSaying("a folder stands in its place"), 1u);
}

TEST_F(NoticesTest, APlacementTooSmallToPlayInGivesTheSmallestWindowAndIsKept) {
    headless::SetScreenSize(1024, 768);
    Start("[SETUP]\nPOSITION=10,10,0,0\n" + Solo);
    RECT r;
    GetWindowRect(Window(), r);
    EXPECT_EQ(r.right - r.left, MinPlacementWidth);
    EXPECT_EQ(r.bottom - r.top, MinPlacementHeight);
    Exit();
    EXPECT_EQ(Setup("POSITION"), "10,10,320,240");
}

} // namespace
} // namespace app_test
